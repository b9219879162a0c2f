#include "ui/qt_picture.h"

#include <QPainter>

namespace quillmere::ui {

void Picture::SetPixmap(const QPixmap& pixmap) {
    pixmap_ = pixmap;
    if (!pixmap_.isNull()) {
        resize(pixmap_.deviceIndependentSize().toSize());
    }
    update();
}

void Picture::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(rect(), pixmap_);
}

}  // namespace quillmere::ui
