#pragma once

#include <QString>
#include <QWidget>

namespace quillmere::ui {

// A one-colour text label drawn on its parent's surface, one line every
// line height the form gives it; the form stacks the labels by their line
// counts. What is too wide is cut at the right edge.
class AcceleratorLabel : public QWidget {
  public:
    explicit AcceleratorLabel(QWidget* parent);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    void SetLineHeight(int pixels);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString caption_;
    int lineHeight_ = 0;
};

}  // namespace quillmere::ui
