#pragma once

#include <QRect>
#include <QTransform>

#include "ui/model/form_layout.h"

class QWidget;

namespace quillmere::ui {

// Qt places widgets in logical pixels, while the layout, the picture and the
// miniature are exact in device pixels, which a fractional scale cannot
// always reach from whole logical pixels. Such components take the logical
// rectangle that encloses their device rectangle and paint exactly their
// device pixels inside it, in the coordinates of the form's device pixels;
// the rim left unpainted shows what lies beneath.

// The DPI of the form's device pixels.
int DeviceDpi(const QWidget& widget);

// The smallest logical rectangle that covers the device rectangle.
QRect EnclosingLogicalRect(const LayoutBounds& device, qreal pixelRatio);

// Maps the form's device pixels to the widget's own logical coordinates:
// set as a painter's world transform, it lets the widget paint in the
// form's device pixels.
QTransform FormDevicePixelsTo(const QWidget& widget);

QRect ToQRect(const LayoutBounds& bounds);

}  // namespace quillmere::ui
