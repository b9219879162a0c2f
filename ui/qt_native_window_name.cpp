#include "ui/qt_native_window_name.h"

#include <QByteArray>
#include <QGuiApplication>

#include "desktop/x11_window_name.h"

namespace quillmere::ui {

void SetNativeWindowName(QWidget* component, const QString& name) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || component->windowHandle() == nullptr) {
        return;  // not on an X server, or the window does not exist yet
    }
    // Qt's own connection: the window is Qt's.
    static x11::WindowNamer namer(connection);
    const QByteArray text = name.toUtf8();
    namer.Name(static_cast<std::uint32_t>(component->winId()),
               std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

}  // namespace quillmere::ui
