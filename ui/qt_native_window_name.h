#pragma once

#include <QString>
#include <QWidget>

namespace quillmere::ui {

// Names a component's own native window exactly as given, empty included,
// because the desktop reads a window's text from there. Qt alone would put
// the application's name on any window without a title.
void SetNativeWindowName(QWidget* component, const QString& name);

}  // namespace quillmere::ui
