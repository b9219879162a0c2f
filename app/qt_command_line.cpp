/*
 * Turns the arguments into a CommandLine that says what to do next: print a text, refuse, install
 * or uninstall the extension, or go on with the settings given. Nothing is printed and the program
 * is not ended here; texts travel back in the result. The order of the tests decides which option
 * wins: a parse error comes first, then help, version, install, uninstall, and last the settings.
 */
#include "app/qt_command_line.h"

#include <utility>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace quillmere::app {
namespace {

constexpr const char* kProgram = "quillmere";
// Added to refusals made by Refusal, after the problem and on the same line.
constexpr const char* kUsage =
    "Usage: quillmere [-display DISPLAY] [-platform xcb] [--desktop NAME] [--target WxH] "
    "[--install-gnome-extension] [--uninstall-gnome-extension] [--help] [--version]";

// The parser names the program only when an application object exists,
// which is not yet the case.
QString HelpText(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    // The parser's own usage line is cut off and replaced; the rest is kept from its line break
    // on. If there is no line break, only the new line remains.
    const qsizetype firstLineEnd = text.indexOf(QLatin1Char('\n'));
    return QStringLiteral("Usage: %1 [options]").arg(QLatin1String(kProgram)) +
           (firstLineEnd < 0 ? QString() : text.mid(firstLineEnd));
}

CommandLine Ending(CommandLine::Next then, std::string text) {
    CommandLine ending;
    ending.Then = then;
    ending.Text = std::move(text);
    return ending;
}

CommandLine Refusal(const QString& problem) {
    return Ending(CommandLine::Next::Refuse,
                  std::string(kProgram) + ": " + problem.toStdString() + " " + kUsage + "\n");
}

}  // namespace

// desktopNames goes only into the help text. The name given with --desktop is passed on without
// being compared with it.
CommandLine ParseCommandLine(int argc, char** argv, const std::string& desktopNames) {
    QCommandLineParser parser;
    // By default a single dash starts a run of one-letter options, and -display would be read as
    // d, i, s and so on. With this mode -display and --display are the same, and -h and -v still
    // work, though they can no longer be joined as -hv.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Shows where the window under the pointer would sit on a screen of another "
        "resolution.\nOn X11 and through XWayland it describes X11 windows; on Wayland "
        "desktops whose compositor it can ask, every window. See quillmere(1)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    const QCommandLineOption display(
        QStringLiteral("display"),
        QStringLiteral("The X display to show the window on and to describe; $DISPLAY "
                       "when not given."),
        QStringLiteral("DISPLAY"));
    const QCommandLineOption platform(
        QStringLiteral("platform"),
        QStringLiteral("The Qt platform; only xcb can work, and any other is replaced by it. "
                       "With a compositor's binding the window is a Wayland one."),
        QStringLiteral("NAME"));
    const QCommandLineOption installGnomeExtension(
        QStringLiteral("install-gnome-extension"),
        QStringLiteral("Install the GNOME Shell extension for this user, enable it, and exit; "
                       "GNOME Shell loads it at the next login."));
    const QCommandLineOption uninstallGnomeExtension(
        QStringLiteral("uninstall-gnome-extension"),
        QStringLiteral("Remove the GNOME Shell extension for this user, take it out of the "
                       "enabled extensions, and exit; GNOME Shell forgets it at the next login."));
    const QCommandLineOption desktop(
        QStringLiteral("desktop"),
        QStringLiteral("The binding that asks the desktop, one of %1; without it: x11 when "
                       "-display is given, else the compositor of a Wayland session that "
                       "answers on the session bus, else x11 (through XWayland in a Wayland "
                       "session).")
            .arg(QString::fromStdString(desktopNames)),
        QStringLiteral("NAME"));
    const QCommandLineOption target(
        QStringLiteral("target"),
        QStringLiteral("Start with a target screen of this size instead of 800x600, with no "
                       "preset button down; width and height from 1 to 65535. Today's common "
                       "screens are 1366x768, 1536x864, 1920x1080 and 2560x1440."),
        QStringLiteral("WxH"));
    // An option must be added before parsing, or its use is refused as unknown.
    parser.addOptions({help, version, display, platform, desktop, target, installGnomeExtension,
                       uninstallGnomeExtension});

    QStringList arguments;
    // The program's name is included, because the parser skips the first entry. Taken from argv,
    // since Qt's own list of arguments needs an application object.
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // Unlike process(), parse() returns on an error instead of ending the program. As it comes
    // first, --help beside an unknown option is refused rather than answered.
    if (!parser.parse(arguments)) {
        return Refusal(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Refusal(QStringLiteral("Unexpected argument '%1'.")
                           .arg(parser.positionalArguments().constFirst()));
    }
    if (parser.isSet(help)) {
        CommandLine helped = Ending(CommandLine::Next::Print, HelpText(parser).toStdString());
        // Help and version both end in Print; this flag tells them apart.
        helped.Help = true;
        return helped;
    }
    if (parser.isSet(version)) {
        // The literals are joined at compile time, so QUILLMERE_VERSION must be a string literal.
        return Ending(CommandLine::Next::Print, std::string(kProgram) + " " QUILLMERE_VERSION "\n");
    }
    CommandLine commandLine;
    // Returns before the settings are read: with --install-gnome-extension a malformed --target
    // goes unnoticed. If both install and uninstall are given, install wins.
    if (parser.isSet(installGnomeExtension)) {
        commandLine.Then = CommandLine::Next::InstallGnomeExtension;
        return commandLine;
    }
    if (parser.isSet(uninstallGnomeExtension)) {
        commandLine.Then = CommandLine::Next::UninstallGnomeExtension;
        return commandLine;
    }
    // An option not given leaves its field at the default. Values go back to the local 8-bit
    // encoding in which argv was read.
    if (parser.isSet(display)) {
        commandLine.Display = parser.value(display).toLocal8Bit().toStdString();
    }
    if (parser.isSet(platform)) {
        commandLine.Platform = parser.value(platform).toLocal8Bit().toStdString();
    }
    if (parser.isSet(desktop)) {
        commandLine.Desktop = parser.value(desktop).toLocal8Bit().toStdString();
    }
    if (parser.isSet(target)) {
        const std::string value = parser.value(target).toStdString();
        commandLine.Target = ParseTargetSize(value);
        if (!commandLine.Target) {
            // Built without Refusal, so the message explains the size alone and leaves the usage
            // out.
            return Ending(CommandLine::Next::Refuse,
                          std::string(kProgram) + ": " + TargetSizeProblem(value) + "\n");
        }
    }
    // Then still has its default here, since only the settings were filled in.
    return commandLine;
}

}  // namespace quillmere::app
