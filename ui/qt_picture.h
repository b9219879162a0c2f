#pragma once

#include <QPixmap>
#include <QWidget>

namespace quillmere::ui {

// An image control that takes its picture's own size and stretches the
// picture over its bounds pixel by pixel, so that on a scaled desktop the
// drawing keeps its sharp edges and exact colours.
class Picture : public QWidget {
  public:
    explicit Picture(QWidget* parent) : QWidget(parent) {}

    const QPixmap& Pixmap() const { return pixmap_; }
    // A null picture keeps the control's bounds and draws nothing.
    void SetPixmap(const QPixmap& pixmap);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap pixmap_;
};

}  // namespace quillmere::ui
