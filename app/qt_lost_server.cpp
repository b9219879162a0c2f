/*
 * Ends the program with one line once the X server is lost, whichever thread or connection notices
 * first. The Qt side works through a message handler that checks Qt's connection at each message
 * and passes the text on while the connection holds.
 */
#include "app/qt_lost_server.h"

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

namespace quillmere::app {
namespace {

std::atomic_flag leaving = ATOMIC_FLAG_INIT;

// Set once, before the handler that reads them is installed.
xcb_connection_t* qtConnection = nullptr;
std::string qtLostMessage;
QtMessageHandler nextHandler = nullptr;

void WatchQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (xcb_connection_has_error(qtConnection) != 0) {
        ExitForLostServer(qtLostMessage);
    }
    nextHandler(type, context, text);
}

}  // namespace

void ExitForLostServer(const std::string& message) {
    // Only the first caller finds the flag clear, so the line is printed once.
    if (!leaving.test_and_set()) {
        std::fprintf(stderr, "quillmere: %s\n", message.c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    // Another thread got here first and is ending the program.
    for (;;) {
        // Returning would break the noreturn promise, so the thread sleeps until the process ends.
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
}

void TakeOverQtLostServer(std::string message) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Null when Qt does not run on X11; its messages are then left alone.
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    qtConnection = x11->connection();
    qtLostMessage = std::move(message);
    nextHandler = qInstallMessageHandler(WatchQtMessages);
}

}  // namespace quillmere::app
