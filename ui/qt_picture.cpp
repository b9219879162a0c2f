/*
 * Draws a pixmap stretched to the form's device pixels without blending colours. Place and
 * paintEvent both derive the rectangle from DeviceBounds, so the widget's bounds enclose what is
 * painted. Stretched keeps its last result along with the DPI it was made for, and paintEvent asks
 * for the current DPI each time.
 */
#include "ui/qt_picture.h"

#include <vector>

#include <QPainter>

#include "ui/model/form_layout.h"
#include "ui/qt_device_pixels.h"

namespace quillmere::ui {

void Picture::SetPixmap(const QPixmap& pixmap) {
    pixmap_ = pixmap;
    // Marks the kept image as stale; otherwise a new pixmap at an unchanged DPI would still show
    // the old picture.
    stretchedDpi_ = 0;
    if (!pixmap_.isNull()) {
        resize(pixmap_.deviceIndependentSize().toSize());
    }
    update();
}

void Picture::Place(const QPoint& designedTopLeft) {
    designed_ = designedTopLeft;
    const int dpi = DeviceDpi(*this);
    setGeometry(EnclosingLogicalRect(DeviceBounds(dpi), devicePixelRatioF()));
    update();
}

LayoutBounds Picture::DeviceBounds(int dpi) const {
    // A null pixmap has no size of its own, so the widget's present size stands in.
    const QSize size = pixmap_.isNull() ? this->size() : pixmap_.deviceIndependentSize().toSize();
    return ScaleToDpi(LayoutBounds{designed_.x(), designed_.y(), size.width(), size.height()}, dpi);
}

const QImage& Picture::Stretched(int dpi) {
    if (dpi == stretchedDpi_) {
        return stretched_;
    }
    // The copying below reads each pixel as a 32-bit QRgb, so the source must be in a 32-bit
    // format whatever the pixmap held.
    const QImage source = pixmap_.toImage().convertToFormat(QImage::Format_RGB32);
    // Each entry is the source column for one output column: entries 0, 0, 1 would draw the first
    // column twice and the second once. The rows work the same way.
    const std::vector<int> columns = StretchedPixels(designed_.x(), source.width(), dpi);
    const std::vector<int> rows = StretchedPixels(designed_.y(), source.height(), dpi);
    stretched_ = QImage(static_cast<int>(columns.size()), static_cast<int>(rows.size()),
                        QImage::Format_RGB32);
    for (int y = 0; y < stretched_.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(rows[y]));
        auto* to = reinterpret_cast<QRgb*>(stretched_.scanLine(y));
        for (int x = 0; x < stretched_.width(); ++x) {
            to[x] = from[columns[x]];
        }
    }
    stretchedDpi_ = dpi;
    return stretched_;
}

void Picture::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const int dpi = DeviceDpi(*this);
    // By the layout's edges in device pixels, not by Qt's scaling of the
    // logical ones, which would let the pictured screen drift from ImRef.
    const LayoutBounds bounds = DeviceBounds(dpi);
    // The transform divides by the pixel ratio that Qt multiplies back in, so each pixel of the
    // stretched image lands on one device pixel.
    painter.setWorldTransform(FormDevicePixelsTo(*this));
    painter.drawImage(QPoint(bounds.Left, bounds.Top), Stretched(dpi));
}

}  // namespace quillmere::ui
