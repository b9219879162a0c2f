#include "app/qt_command_line.h"

#include <utility>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace quillmere::app {
namespace {

constexpr const char* kProgram = "quillmere";
constexpr const char* kUsage =
    "Usage: quillmere [-display DISPLAY] [-platform xcb] [--target WxH] [--help] [--version]";

// The parser names the program only when an application object exists,
// which is not yet the case.
QString HelpText(const QCommandLineParser& parser) {
    QString text = parser.helpText();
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

CommandLine ParseCommandLine(int argc, char** argv) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Shows where the window under the pointer would sit on a screen of another "
                       "resolution.\nThe window and the windows it describes are X11 windows; see "
                       "quillmere(1)."));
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
        QStringLiteral("The Qt platform; only xcb can work, and any other is replaced by it."),
        QStringLiteral("NAME"));
    const QCommandLineOption target(
        QStringLiteral("target"),
        QStringLiteral("Start with a target screen of this size instead of 800x600, with no "
                       "preset button down; width and height from 1 to 65535. Today's common "
                       "screens are 1366x768, 1536x864, 1920x1080 and 2560x1440."),
        QStringLiteral("WxH"));
    parser.addOptions({help, version, display, platform, target});

    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (!parser.parse(arguments)) {
        return Refusal(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Refusal(QStringLiteral("Unexpected argument '%1'.")
                           .arg(parser.positionalArguments().constFirst()));
    }
    if (parser.isSet(help)) {
        return Ending(CommandLine::Next::Print, HelpText(parser).toStdString());
    }
    if (parser.isSet(version)) {
        return Ending(CommandLine::Next::Print, std::string(kProgram) + " " QUILLMERE_VERSION "\n");
    }
    CommandLine commandLine;
    if (parser.isSet(display)) {
        commandLine.Display = parser.value(display).toLocal8Bit().toStdString();
    }
    if (parser.isSet(platform)) {
        commandLine.Platform = parser.value(platform).toLocal8Bit().toStdString();
    }
    if (parser.isSet(target)) {
        const std::string value = parser.value(target).toStdString();
        commandLine.Target = ParseTargetSize(value);
        if (!commandLine.Target) {
            return Ending(CommandLine::Next::Refuse,
                          std::string(kProgram) + ": " + TargetSizeProblem(value) + "\n");
        }
    }
    return commandLine;
}

}  // namespace quillmere::app
