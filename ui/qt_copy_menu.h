#pragma once

#include <functional>

#include <QWidget>

namespace quillmere::ui {

// A context menu with the one entry "Copy" on the widget and everything
// inside it that has no menu of its own.
void AddCopyMenu(QWidget* widget, std::function<void()> copy);

}  // namespace quillmere::ui
