#include <QWindow>

#include "ui/native_window_name.h"

namespace quillmere::ui {

// Elsewhere the toolkit's own title is the window's text.
void SetNativeWindowName(QWidget* component, const QString& name) {
    if (QWindow* window = component->windowHandle()) {
        window->setTitle(name);
    }
}

}  // namespace quillmere::ui
