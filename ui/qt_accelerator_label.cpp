#include "ui/qt_accelerator_label.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>

#include "ui/form_layout.h"
#include "ui/qt_accelerator_text.h"

namespace quillmere::ui {

AcceleratorLabel::AcceleratorLabel(QWidget* parent) : QWidget(parent) {
    FitHeightToCaption();
}

void AcceleratorLabel::SetCaption(const QString& caption) {
    caption_ = caption;
    FitHeightToCaption();
    update();
}

int AcceleratorLabel::LineHeight() const {
    return std::max(layout::kLabelLineHeight, fontMetrics().height());
}

void AcceleratorLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setPen(palette().color(foregroundRole()));
    DrawAcceleratorText(painter, rect(), caption_, LineHeight());
}

void AcceleratorLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        FitHeightToCaption();
    }
    QWidget::changeEvent(event);
}

void AcceleratorLabel::FitHeightToCaption() {
    const auto lines = static_cast<int>(SplitLines(caption_).size());
    resize(width(), lines * LineHeight());
}

}  // namespace quillmere::ui
