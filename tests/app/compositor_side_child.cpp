// The program's run with a compositor's binding, around a side that only
// tells on standard output when it is put in and taken out. The compositor
// is whoever owns org.example.TestCompositor on the session bus; with the
// argument "refuse", the side refuses to start.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QDBusConnection>

#include "app/qt_lost_server.h"
#include "app/qt_quit_signals.h"
#include "desktop/compositor_binding.h"

namespace {

using namespace quillmere;

bool refuse = false;

void Tell(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class TellingSide final : public CompositorSide {
  public:
    std::string BusName() const override { return "org.example.TestCompositor"; }
    std::string PartName() const override { return "the telling side"; }
    void Start() override {
        Tell("started");
        if (refuse) {
            throw DesktopUnavailable("the side refused");
        }
    }
    void Stop() override { Tell("stopped"); }
};

}  // namespace

int main(int argc, char** argv) {
    refuse = argc > 1 && std::strcmp(argv[1], "refuse") == 0;
    QCoreApplication application(argc, argv);
    app::QuitOnSignals();
    try {
        CompositorBinding binding(std::make_unique<TellingSide>(), QDBusConnection::sessionBus(),
                                  CompositorBinding::Owner::Unchecked, nullptr);
        binding.Watch({.Reported = {}, .Gone = app::ExitForLostServer, .Silent = {}});
        Tell("ready");
        return QCoreApplication::exec();
    } catch (const DesktopUnavailable& unavailable) {
        std::fprintf(stderr, "quillmere: %s\n", unavailable.what());
        return 1;
    }
}
