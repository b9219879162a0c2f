#include "ui/qt_form_caption.h"

namespace quillmere::ui {

void ShowFormCaption(QWidget* form, QWidget* picture, const QString& caption) {
    form->setWindowTitle(caption);
    form->setToolTip(caption);
    picture->setToolTip(caption);
    // Qt tells a listening reader of every name set, even the same one.
    if (form->accessibleName() != caption) {
        form->setAccessibleName(caption);
    }
}

}  // namespace quillmere::ui
