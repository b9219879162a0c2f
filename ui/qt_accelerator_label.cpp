/*
 * Paints a caption through DrawAcceleratorText and tells screen readers when it changes. Until
 * SetLineHeight is called the height is 0, so the lines of a longer caption fall on one another.
 */
#include "ui/qt_accelerator_label.h"

#include <utility>

#include <QPainter>

#include "ui/qt_accelerator_text.h"
#include "ui/qt_accessibility.h"

namespace quillmere::ui {

AcceleratorLabel::AcceleratorLabel(QWidget* parent) : QWidget(parent) {}

void AcceleratorLabel::SetCaption(const QString& caption) {
    // The new caption is stored before the notice goes out, so a reader asking back gets the new
    // text.
    const QString before = std::exchange(caption_, caption);
    update();
    NotifyCaptionChange(this, before, caption_);
}

void AcceleratorLabel::SetLineHeight(int pixels) {
    if (std::exchange(lineHeight_, pixels) != pixels) {
        update();
    }
}

void AcceleratorLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setPen(palette().color(foregroundRole()));
    DrawAcceleratorText(painter, rect(), caption_, lineHeight_);
}

}  // namespace quillmere::ui
