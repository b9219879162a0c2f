#include "ui/qt_form_caption.h"

#include <QAccessible>

namespace quillmere::ui {

void ShowFormCaption(QWidget* form, QWidget* picture, const QString& caption) {
    form->setWindowTitle(caption);
    form->setToolTip(caption);
    picture->setToolTip(caption);
    if (form->accessibleName() != caption) {
        form->setAccessibleName(caption);
        QAccessibleEvent changed(form, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

}  // namespace quillmere::ui
