/*
 * Converts between the form's device pixels and Qt's logical ones, using the widget's current
 * pixel ratio.
 */
#include "ui/qt_device_pixels.h"

#include <cmath>

#include <QWidget>

namespace quillmere::ui {

int DeviceDpi(const QWidget& widget) {
    return DpiOfPixelRatio(widget.devicePixelRatioF());
}

QRect EnclosingLogicalRect(const LayoutBounds& device, qreal pixelRatio) {
    // Edges are rounded outwards, not the size: at ratio 1.5, left 10 and width 5 become edges 6
    // and 10, so width 4.
    const auto down = [pixelRatio](int edge) {
        return static_cast<int>(std::floor(edge / pixelRatio));
    };
    const auto up = [pixelRatio](int edge) {
        return static_cast<int>(std::ceil(edge / pixelRatio));
    };
    const int left = down(device.Left);
    const int top = down(device.Top);
    return {left, top, up(device.Left + device.Width) - left, up(device.Top + device.Height) - top};
}

QTransform FormDevicePixelsTo(const QWidget& widget) {
    const qreal ratio = widget.devicePixelRatioF();
    const QPoint offset = widget.mapTo(widget.window(), QPoint(0, 0));
    // Scaling applies first, as the offset is in logical pixels. At ratio 2, device x 30 in a
    // widget at x 10 becomes 15, then 5.
    return QTransform::fromScale(1 / ratio, 1 / ratio) *
           QTransform::fromTranslate(-offset.x(), -offset.y());
}

QRect ToQRect(const LayoutBounds& bounds) {
    return {bounds.Left, bounds.Top, bounds.Width, bounds.Height};
}

}  // namespace quillmere::ui
