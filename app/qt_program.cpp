#include "app/qt_program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QIcon>
#include <QTimer>

#include "app/qt_command_line.h"
#include "app/qt_desktop_choice.h"
#include "app/qt_gnome_extension_install.h"
#include "app/qt_lost_server.h"
#include "app/qt_quit_signals.h"
#include "app/qt_session.h"
#include "app/switched_desktop.h"
#include "app/xwayland_desktop.h"
#include "desktop/compositor_binding.h"
#include "desktop/platform_desktop.h"
#include "desktop/x11_connection.h"
#include "resources/qt_artwork.h"
#include "ui/qt_main_form.h"

namespace {

using namespace quillmere;

void Say(const std::string& line) {
    std::fprintf(stderr, "quillmere: %s\n", line.c_str());
}

// The session bus, if the session has one. Without an address libdbus would
// start a bus of its own through X11, which a program that only looks must
// not do.
std::optional<QDBusConnection> SessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    const bool known = (address != nullptr && *address != '\0') ||
                       (runtime != nullptr && *runtime != '\0' &&
                        std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored));
    if (!known) {
        return std::nullopt;
    }
    // A named connection: the default one warns when made before the
    // application, and the choice comes before it.
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("quillmere"));
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    return bus;
}

const app::CompositorEntry* FindCompositor(const std::vector<app::CompositorEntry>& compositors,
                                           const std::string& name) {
    for (const app::CompositorEntry& entry : compositors) {
        if (name == entry.Name) {
            return &entry;
        }
    }
    return nullptr;
}

// The bus is asked only where its answer matters.
bool NeedsBus(const std::vector<app::CompositorEntry>& compositors,
              const app::DesktopChoiceInput& input) {
    if (input.Forced) {
        return FindCompositor(compositors, *input.Forced) != nullptr;
    }
    return !input.Display && input.WaylandSession;
}

}  // namespace

namespace quillmere::app {

int RunProgram(int argc, char** argv, const std::vector<CompositorEntry>& compositors) {
    app::DesktopChoiceInput choiceInput;
    for (const app::CompositorEntry& entry : compositors) {
        choiceInput.Compositors.push_back({entry.Name, entry.BusName, entry.Desktop});
    }
    const app::CommandLine commandLine =
        app::ParseCommandLine(argc, argv, app::DesktopNames(choiceInput));
    if (commandLine.Then == app::CommandLine::Next::InstallGnomeExtension) {
        return app::InstallGnomeExtension();
    }
    if (commandLine.Then == app::CommandLine::Next::UninstallGnomeExtension) {
        return app::UninstallGnomeExtension();
    }
    if (commandLine.Then == app::CommandLine::Next::Refuse) {
        std::fputs(commandLine.Text.c_str(), stderr);
        return 2;
    }
    if (commandLine.Then == app::CommandLine::Next::Print && !commandLine.Help) {
        std::fputs(commandLine.Text.c_str(), stdout);
        return 0;
    }

    choiceInput.Display = commandLine.Display;
    choiceInput.Forced = commandLine.Desktop;
    choiceInput.WaylandSession = app::IsWaylandSession();
    if (const char* desktops = std::getenv("XDG_CURRENT_DESKTOP")) {
        choiceInput.CurrentDesktops = app::SplitCurrentDesktops(desktops);
    }
    std::optional<QDBusConnection> bus;
    if (NeedsBus(compositors, choiceInput)) {
        bus = SessionBus();
    }
    if (bus) {
        for (const auto& compositor : choiceInput.Compositors) {
            const QString name = QString::fromStdString(compositor.BusName);
            if (bus->interface()->isServiceRegistered(name).value()) {
                choiceInput.Answering.insert(compositor.BusName);
            }
        }
    }
    app::DesktopChoice choice = app::ChooseDesktop(choiceInput);
    if (!choice.Refused.empty()) {
        Say(choice.Refused);
        return 2;
    }
    if (commandLine.Help) {
        std::fputs((commandLine.Text + "\n" + app::DesktopInUseLine(choice) + "\n").c_str(),
                   stdout);
        return 0;
    }

    const std::string display = app::ChooseDisplay(commandLine);
    // XWayland's loss ends the program only where XWayland is the desktop;
    // under a compositor it only takes the controls inside X11 windows.
    static bool x11IsTheDesktop = choice.Kind != app::DesktopKind::Compositor;
    auto onX11Lost = [](const std::string& message) {
        if (x11IsTheDesktop) {
            app::ExitForLostServer(message);
        }
    };

    // Opened before Qt starts, which aborts without a display.
    std::unique_ptr<DesktopQueries> x11Desktop;
    std::unique_ptr<CompositorBinding> compositor;
    const bool forced = commandLine.Desktop.has_value();
    if (choice.Kind == app::DesktopKind::Compositor) {
        try {
            x11Desktop = OpenPlatformDesktop(display, onX11Lost);
        } catch (const DesktopUnavailable&) {
            // No XWayland: X11 windows are described as top-levels only.
        }
        try {
            if (!bus) {
                throw DesktopUnavailable("there is no session bus");
            }
            const app::CompositorEntry& entry = *FindCompositor(compositors, choice.Compositor);
            compositor = std::make_unique<CompositorBinding>(entry.Make(*bus), *bus, entry.Owner,
                                                             x11Desktop.get());
        } catch (const DesktopUnavailable& unavailable) {
            Say(app::CompositorFailedMessage(choice.Compositor, unavailable.what(), forced));
            if (forced) {
                return 1;
            }
            choice.Kind = app::DesktopKind::XWayland;
            x11IsTheDesktop = true;
        }
    }

    const bool xwaylandOnly = choice.Kind == app::DesktopKind::XWayland;
    if (!compositor) {
        if (display.empty() && xwaylandOnly) {
            Say(app::XWaylandRuns() ? app::NoDisplayWithXWaylandMessage()
                                    : app::NoXWaylandMessage());
            return 1;
        }
        if (!x11Desktop) {
            try {
                x11Desktop = OpenPlatformDesktop(display, onX11Lost);
            } catch (const DesktopUnavailable& unavailable) {
                Say(unavailable.what());
                return 1;
            }
        }
    }
    std::unique_ptr<DesktopQueries> xwayland;
    if (xwaylandOnly) {
        Say(app::WaylandSessionMessage());
        xwayland = std::make_unique<app::XWaylandDesktop>(*x11Desktop);
    }
    app::SwitchedDesktop desktop(compositor ? compositor->Desktop()
                                 : xwayland ? *xwayland
                                            : *x11Desktop);

    const app::PlatformChoice platform = compositor && choiceInput.WaylandSession
                                             ? app::ChooseCompositorPlatform(commandLine)
                                             : app::ChoosePlatform(commandLine);
    if (!platform.Refused.empty()) {
        Say(platform.Platform == "wayland" ? app::WaylandPlatformRefusedMessage(platform.Refused)
                                           : app::PlatformRefusedMessage(platform.Refused));
    }

    // Qt is given no arguments of the user's: the window's display and
    // platform are the ones chosen above.
    qputenv("DISPLAY", QByteArray::fromStdString(display));
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform.Platform));
    // Otherwise the first native child would make all its siblings native
    // too, and the pointer would find windows where there should be none.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    app::TakeOverQtLostServer(x11::LostConnectionMessage(display));
    app::QuitOnSignals();
    // Only the name: a display name would be appended to every caption.
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    // Also the app id of the Wayland window, by which the compositor's side
    // knows it.
    QApplication::setDesktopFileName(QStringLiteral("quillmere"));
    QApplication::setWindowIcon(QIcon(resources::ProgramIcon()));

    int status = 0;
    {
        // What is left when a silent compositor's part is given up and no
        // XWayland answers: the empty answers of a desktop told nothing.
        CompositorDesktop nothing;
        ui::TForm1 form1(desktop);
        if (commandLine.Target) {
            form1.Model().StartWithTarget(*commandLine.Target);
        }
        if (xwaylandOnly) {
            form1.Model().ShowCaptionLine(app::WaylandCaptionLine());
        }
        // The caption is the core's; what names the program where it is
        // minimised is the application's title.
        form1.setWindowIconText(QApplication::applicationName());
        form1.show();
        // A part that says nothing leaves the lines blank: rather XWayland
        // than that, with the notice in the caption line.
        auto giveUp = [&](const std::string& why) {
            Say(app::CompositorFailedMessage(choice.Compositor, why, forced));
            if (forced) {
                QCoreApplication::exit(1);
                return;
            }
            if (x11Desktop) {
                x11IsTheDesktop = true;
                xwayland = std::make_unique<app::XWaylandDesktop>(*x11Desktop);
                Say(app::WaylandSessionMessage());
            }
            desktop.ForwardTo(xwayland ? *xwayland : static_cast<DesktopQueries&>(nothing));
            compositor.reset();
            form1.Model().ShowCaptionLine(app::WaylandCaptionLine());
        };
        if (compositor) {
            compositor->Watch({
                .Reported = [&form1] { form1.Model().Look(); },
                .Gone = app::ExitForLostServer,
                // Not from within the binding's own timer, which goes with it.
                .Silent = [&giveUp](const std::string& why) {
                    QTimer::singleShot(0, [&giveUp, why] { giveUp(why); });
                },
            });
        }
        status = QApplication::exec();
    }
    // The compositor's side is taken out while the bus is still there.
    compositor.reset();
    return status;
}

}  // namespace quillmere::app
