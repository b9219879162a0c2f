#include "ui/qt_speed_button.h"

#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>

namespace quillmere::ui {

SpeedButton::SpeedButton(QWidget* parent, const QString& caption, int tag, FormModel& model)
    : QToolButton(parent), Tag(tag), model_(&model) {
    setText(caption);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
}

std::optional<int> SpeedButton::TagAt(const QPointF& position) const {
    if (rect().contains(position.toPoint())) {
        return Tag;
    }
    return std::nullopt;
}

void SpeedButton::Feed(PointerEvent event, std::optional<int> over) {
    if (model_ != nullptr) {
        model_->Pointer(event, over);
    }
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const bool pushed = isDown();
    painter.fillRect(rect(), colours.color(QPalette::Button));
    // A button that stays down shows a lighter, dithered face, unless the
    // pointer holds it.
    if (isChecked() && !pushed) {
        painter.fillRect(rect(), QBrush(colours.color(QPalette::Light), Qt::Dense4Pattern));
    }
    qDrawWinButton(&painter, rect(), colours, pushed || isChecked());
    QRect text = rect();
    if (pushed || isChecked()) {
        text.translate(1, 1);
    }
    painter.setPen(colours.color(QPalette::ButtonText));
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, this->text());
}

void SpeedButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Feed(PointerEvent::Down, TagAt(event->position()));
    }
}

void SpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Feed(PointerEvent::SecondClick, TagAt(event->position()));
    }
}

void SpeedButton::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        Feed(PointerEvent::Move, TagAt(event->position()));
    }
}

void SpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Feed(PointerEvent::Up, TagAt(event->position()));
    }
}

bool SpeedButton::event(QEvent* event) {
    // A press cannot end over a hidden button or one behind a modal window.
    if (event->type() == QEvent::Hide || event->type() == QEvent::WindowBlocked) {
        Feed(PointerEvent::CaptureLost, std::nullopt);
    }
    return QToolButton::event(event);
}

}  // namespace quillmere::ui
