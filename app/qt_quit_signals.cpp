#include "app/qt_quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace quillmere::app {
namespace {

// A signal handler may do almost nothing: it writes one byte, and the loop
// reads it.
int wakeUp[2] = {-1, -1};

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // Nothing to do if the pipe is full: the loop is already woken.
    (void)!write(wakeUp[1], &byte, 1);
    errno = saved;
}

}  // namespace

void QuitOnSignals() {
    if (pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("quillmere: the quit signals will end the program abruptly");
        return;
    }
    auto* notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char bytes[16];
        while (read(wakeUp[0], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // The default comes back after the first: a second signal ends the
    // program even if taking things down hangs.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    // A closed terminal (SIGHUP) and Ctrl+\ (SIGQUIT) end it the same way,
    // so that nothing it put into the compositor outlives it.
    for (const int quit : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaction(quit, &action, nullptr);
    }
}

}  // namespace quillmere::app
