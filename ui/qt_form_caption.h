#pragma once

#include <QString>
#include <QWidget>

namespace quillmere::ui {

// The title where it can be read whole, since title bars cut it: the
// window title, the tooltip of the form and of the pictured monitor, and
// the form's accessible name, whose change Qt tells a listening reader of.
void ShowFormCaption(QWidget* form, QWidget* picture, const QString& caption);

}  // namespace quillmere::ui
