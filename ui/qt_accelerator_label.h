#pragma once

#include <QString>
#include <QWidget>

namespace quillmere::ui {

// A one-colour text label drawn on its parent's surface, one line every
// LineHeight pixels; the form stacks the labels by their line counts. What
// is too wide is cut at the right edge.
class AcceleratorLabel : public QWidget {
  public:
    explicit AcceleratorLabel(QWidget* parent);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // The designed line is 14 pixels; a fallback font that is taller gets
    // its own height so that lines never overlap.
    int LineHeight() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString caption_;
};

}  // namespace quillmere::ui
