#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "ui/model/form_layout.h"

namespace quillmere::ui {

// An image control that takes its picture's own size and stretches the
// picture by its edges, pixel by pixel, as the layout scales: on a scaled
// desktop the drawing keeps its sharp edges and exact colours, and its
// pictured screen lies exactly under ImRef in device pixels.
class Picture : public QWidget {
  public:
    explicit Picture(QWidget* parent) : QWidget(parent) {}

    const QPixmap& Pixmap() const { return pixmap_; }
    // A null picture keeps the control's bounds and draws nothing.
    void SetPixmap(const QPixmap& pixmap);

    // Places the picture at its designed top-left in the form's client
    // pixels, scaled to the form's device pixels.
    void Place(const QPoint& designedTopLeft);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The picture stretched for the DPI, made again when the DPI changes.
    const QImage& Stretched(int dpi);
    LayoutBounds DeviceBounds(int dpi) const;

    QPixmap pixmap_;
    QPoint designed_;
    QImage stretched_;
    int stretchedDpi_ = 0;
};

}  // namespace quillmere::ui
