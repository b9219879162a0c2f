/*
 * Gives the same string to all four places, so one call keeps them in step.
 */
#include "ui/qt_form_caption.h"

namespace quillmere::ui {

void ShowFormCaption(QWidget* form, QWidget* picture, const QString& caption) {
    form->setWindowTitle(caption);
    form->setToolTip(caption);
    picture->setToolTip(caption);
    form->setAccessibleName(caption);
}

}  // namespace quillmere::ui
