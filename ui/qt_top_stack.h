#pragma once

#include <initializer_list>

class QWidget;

namespace quillmere::ui {

// Lays the children one below the other from the top of their parent, each
// keeping its own height and spanning the parent's width inside the inset.
// What reaches below the parent is clipped by it.
void StackFromTop(std::initializer_list<QWidget*> children, int inset);

}  // namespace quillmere::ui
