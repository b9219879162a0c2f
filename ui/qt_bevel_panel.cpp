/*
 * Paints a filled, bevelled panel with a caption, in the widget's logical pixels or, once
 * SetDeviceFace has been called, in the form's device pixels. The setters store values and ask for
 * a repaint; paintEvent picks the mode, and both modes end in PaintFace. SetBounds insets the
 * client area by the edge width stored at that moment, so SetWidths has to come before it.
 */
#include "ui/qt_bevel_panel.h"

#include <utility>

#include <qdrawutil.h>
#include <QFontMetrics>
#include <QPainter>

#include "ui/qt_accelerator_text.h"
#include "ui/qt_accessibility.h"
#include "ui/qt_device_pixels.h"

namespace quillmere::ui {

BevelPanel::BevelPanel(QWidget* parent, Edge edge, Bevel bevel, QPalette::ColorRole fill)
    : QWidget(parent), edge_(edge), bevel_(bevel), fill_(fill) {
    // Without an edge client_ keeps its default, the panel itself, so ClientArea() is never null.
    if (edge_ == Edge::Sunken) {
        client_ = new QWidget(this);
    }
}

void BevelPanel::SetCaption(const QString& caption) {
    const QString before = std::exchange(caption_, caption);
    update();
    NotifyCaptionChange(this, before, caption_);
}

void BevelPanel::SetCaptionColor(const QColor& color) {
    captionColor_ = color;
    update();
}

void BevelPanel::SetWidths(int edgeWidth, int bevelWidth) {
    edgeWidth_ = edgeWidth;
    bevelWidth_ = bevelWidth;
    update();
}

void BevelPanel::SetBounds(const QRect& bounds) {
    setGeometry(bounds);
    // When client_ is the panel itself, this call would move and shrink the panel. With an edge of
    // 2, a 100x50 panel gets a 96x46 client area at 2, 2.
    if (client_ != this) {
        client_->setGeometry(rect().adjusted(edgeWidth_, edgeWidth_, -edgeWidth_, -edgeWidth_));
    }
}

void BevelPanel::SetDeviceFace(const LayoutBounds& face, int bevelWidth, const LayoutBounds& clip) {
    deviceFace_ = face;
    deviceBevelWidth_ = bevelWidth;
    deviceClip_ = clip;
    update();
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Nothing resets deviceFace_, so the panel stays in device mode after the first SetDeviceFace;
    // the sunken edge is drawn only in logical mode.
    if (!deviceFace_) {
        QRect area = rect();
        if (edge_ == Edge::Sunken) {
            painter.fillRect(area, palette().color(fill_));
            qDrawWinPanel(&painter, area, palette(), true);
            area.adjust(edgeWidth_, edgeWidth_, -edgeWidth_, -edgeWidth_);
        }
        PaintFace(painter, area, bevelWidth_, font());
        return;
    }
    // The transform comes before the clip, because setClipRect reads its rectangle in the
    // painter's current coordinates.
    painter.setWorldTransform(FormDevicePixelsTo(*this));
    painter.setClipRect(ToQRect(deviceClip_));
    QFont deviceFont = font();
    // The transform shrinks whatever is drawn, so the font is enlarged to device pixels first. The
    // panel's font must be set by pixel size: pixelSize() is -1 for one set in points.
    deviceFont.setPixelSize(ScaleToDpi(font().pixelSize(), DeviceDpi(*this)));
    PaintFace(painter, ToQRect(*deviceFace_), deviceBevelWidth_, deviceFont);
}

void BevelPanel::PaintFace(QPainter& painter, QRect area, int bevelWidth,
                           const QFont& captionFont) {
    painter.fillRect(area, palette().color(fill_));
    qDrawShadePanel(&painter, area, palette(), bevel_ == Bevel::Lowered, bevelWidth);
    area.adjust(bevelWidth, bevelWidth, -bevelWidth, -bevelWidth);

    // A face no wider or higher than its two bevels leaves no room: 4 pixels with a bevel of 2
    // leave 0.
    if (caption_.isEmpty() || area.isEmpty()) {
        return;
    }
    // One line of text height, centred vertically; further lines fall
    // outside the clip.
    const int lineHeight = QFontMetrics(captionFont).height();
    const QRect line(area.left(), area.top() + (area.height() - lineHeight) / 2, area.width(),
                     lineHeight);
    // Intersecting keeps the device clip set in paintEvent; replacing it would let the caption
    // paint outside that clip.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setFont(captionFont);
    painter.setPen(captionColor_);
    DrawAcceleratorText(painter, line, caption_, lineHeight);
}

}  // namespace quillmere::ui
