#include "ui/qt_top_stack.h"

#include <algorithm>

#include <QWidget>

namespace quillmere::ui {

void StackFromTop(std::initializer_list<QWidget*> children, int inset) {
    int top = inset;
    for (QWidget* child : children) {
        const int width = std::max(0, child->parentWidget()->width() - 2 * inset);
        child->setGeometry(inset, top, width, child->height());
        top += child->height();
    }
}

}  // namespace quillmere::ui
