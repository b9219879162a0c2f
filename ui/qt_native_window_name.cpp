#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QByteArray>
#include <QGuiApplication>

#include "ui/qt_native_window_name.h"

namespace quillmere::ui {
namespace {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace

void SetNativeWindowName(QWidget* component, const QString& name) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || component->windowHandle() == nullptr) {
        return;  // not on an X server, or the window does not exist yet
    }
    static const xcb_atom_t utf8String = InternAtom(connection, "UTF8_STRING");
    static const xcb_atom_t netWmName = InternAtom(connection, "_NET_WM_NAME");
    if (utf8String == XCB_ATOM_NONE || netWmName == XCB_ATOM_NONE) {
        return;
    }
    const auto window = static_cast<xcb_window_t>(component->winId());
    const QByteArray text = name.toUtf8();
    for (const xcb_atom_t property : {netWmName, xcb_atom_t{XCB_ATOM_WM_NAME}}) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, utf8String, 8,
                            static_cast<std::uint32_t>(text.size()), text.constData());
    }
    xcb_flush(connection);
}

}  // namespace quillmere::ui
