#pragma once

#include <functional>

#include <QWidget>

#include "ui/model/form_keys.h"

namespace quillmere::ui {

// The lines' context menu, as the form model lists it, on the widget and
// everything inside it that has no menu of its own; run carries out the
// command of the entry chosen.
void AddLinesMenu(QWidget* widget, std::function<void(const FormCommand&)> run);

}  // namespace quillmere::ui
