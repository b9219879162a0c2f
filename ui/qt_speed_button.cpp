#include "ui/qt_speed_button.h"

namespace quillmere::ui {

SpeedButton::SpeedButton(QWidget* parent, const QString& caption, int tag)
    : QToolButton(parent), Tag(tag) {
    setText(caption);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
}

void SpeedButtonGroup::Add(SpeedButton* button) {
    buttons_.push_back(button);
    // Qt already counts a press only for the left button released over the
    // same button, toggles the button before clicked, and treats the second
    // click of a double click as a press of its own.
    connect(button, &SpeedButton::clicked, this, [this, button] { OnClicked(button); });
}

void SpeedButtonGroup::OnClicked(SpeedButton* button) {
    if (button->isChecked()) {
        for (SpeedButton* other : buttons_) {
            if (other != button) {
                other->setChecked(false);
            }
        }
    }
    emit Pressed(button);
}

}  // namespace quillmere::ui
