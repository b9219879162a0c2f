#include "ui/qt_bevel_panel.h"

#include <utility>

#include <qdrawutil.h>
#include <QFontMetrics>
#include <QPainter>

#include "ui/form_layout.h"
#include "ui/qt_accelerator_text.h"
#include "ui/qt_accessibility.h"

namespace quillmere::ui {

BevelPanel::BevelPanel(QWidget* parent, Edge edge, Bevel bevel, QPalette::ColorRole fill)
    : QWidget(parent), edge_(edge), bevel_(bevel), fill_(fill) {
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

void BevelPanel::SetBounds(const QRect& bounds) {
    setGeometry(bounds);
    if (client_ != this) {
        client_->setGeometry(rect().adjusted(layout::kPanel1EdgeWidth, layout::kPanel1EdgeWidth,
                                             -layout::kPanel1EdgeWidth, -layout::kPanel1EdgeWidth));
    }
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect area = rect();
    painter.fillRect(area, palette().color(fill_));
    if (edge_ == Edge::Sunken) {
        qDrawWinPanel(&painter, area, palette(), true);
        area.adjust(layout::kPanel1EdgeWidth, layout::kPanel1EdgeWidth, -layout::kPanel1EdgeWidth,
                    -layout::kPanel1EdgeWidth);
    }
    qDrawShadePanel(&painter, area, palette(), bevel_ == Bevel::Lowered, 1);
    area.adjust(1, 1, -1, -1);

    if (caption_.isEmpty() || area.isEmpty()) {
        return;
    }
    // One line of text height, centred vertically; further lines fall
    // outside the clip.
    const int lineHeight = QFontMetrics(font()).height();
    const QRect line(area.left(), area.top() + (area.height() - lineHeight) / 2, area.width(),
                     lineHeight);
    painter.setClipRect(area);
    painter.setPen(captionColor_);
    DrawAcceleratorText(painter, line, caption_, lineHeight);
}

}  // namespace quillmere::ui
