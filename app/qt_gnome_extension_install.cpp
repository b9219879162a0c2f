#include "app/qt_gnome_extension_install.h"

#include <cstdio>
#include <cstdlib>
#include <regex>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include "desktop/gnome_shell_side.h"

namespace quillmere::app {
namespace {

// Both forms are carried in the program, so that it installs the one the
// shell wants whatever cmake --install chose.
const QString kEmbedded = QStringLiteral(":/gnome-shell-extension/%1/%2");
constexpr int kMilliseconds = 10000;

void Say(FILE* to, const std::string& line) {
    std::fprintf(to, "quillmere: %s\n", line.c_str());
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n");
    const auto last = text.find_last_not_of(" \t\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string Quoted(const std::string& uuid) {
    return "'" + uuid + "'";
}

// The running shell's version, else the installed one's; empty if neither.
std::string ShellVersion() {
    QDBusInterface shell(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                         QStringLiteral("org.gnome.Shell"), QDBusConnection::sessionBus());
    if (shell.isValid()) {
        const QVariant version = shell.property("ShellVersion");
        if (version.metaType().id() == QMetaType::QString) {
            return version.toString().left(64).toStdString();
        }
    }
    QProcess asked;
    asked.start(QStringLiteral("gnome-shell"), {QStringLiteral("--version")});
    if (asked.waitForFinished(kMilliseconds) && asked.exitStatus() == QProcess::NormalExit &&
        asked.exitCode() == 0) {
        return asked.readAllStandardOutput().left(64).toStdString();
    }
    return {};
}

std::optional<std::string> Gsettings(const QStringList& arguments) {
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"), arguments);
    if (!gsettings.waitForFinished(kMilliseconds) ||
        gsettings.exitStatus() != QProcess::NormalExit || gsettings.exitCode() != 0) {
        return std::nullopt;
    }
    return gsettings.readAllStandardOutput().toStdString();
}

std::optional<std::string> ReadList(const char* key) {
    return Gsettings(
        {QStringLiteral("get"), QStringLiteral("org.gnome.shell"), QString::fromLatin1(key)});
}

bool WriteList(const char* key, const std::string& list) {
    return Gsettings({QStringLiteral("set"), QStringLiteral("org.gnome.shell"),
                      QString::fromLatin1(key), QString::fromStdString(list)})
        .has_value();
}

bool CopyForm(GnomeExtensionForm form, const QString& folder, std::string& problem) {
    const QString source = kEmbedded.arg(
        form == GnomeExtensionForm::Legacy ? QStringLiteral("legacy") : QStringLiteral("module"),
        QString::fromLatin1(kGnomeExtensionUuid));
    const QFileInfo target(folder);
    if (target.isSymLink()) {
        problem = folder.toStdString() + " is a symbolic link; remove it first";
        return false;
    }
    if (!QDir().mkpath(folder)) {
        problem = "cannot make " + folder.toStdString();
        return false;
    }
    const QStringList files = QDir(source).entryList(QDir::Files);
    if (files.isEmpty()) {
        problem = "the program carries no extension";
        return false;
    }
    for (const QString& name : files) {
        QFile in(source + QLatin1Char('/') + name);
        QSaveFile out(folder + QLatin1Char('/') + name);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) ||
            out.write(in.readAll()) < 0 || !out.commit()) {
            problem = "cannot write " + out.fileName().toStdString();
            return false;
        }
    }
    return true;
}

}  // namespace

GnomeExtensionForm FormForShellVersion(const std::string& version) {
    static const std::regex major(R"((?:^|\s)(\d{1,4})(?:\.|\s|$))");
    std::smatch found;
    if (!std::regex_search(version, found, major)) {
        return GnomeExtensionForm::Module;
    }
    return std::stoi(found[1].str()) < 45 ? GnomeExtensionForm::Legacy : GnomeExtensionForm::Module;
}

std::optional<std::string> UserExtensionsFolder(const char* xdgDataHome, const char* home) {
    std::string data;
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        data = xdgDataHome;
    } else if (home != nullptr && home[0] == '/') {
        data = std::string(home) + "/.local/share";
    } else {
        return std::nullopt;
    }
    const QString clean = QDir::cleanPath(QString::fromLocal8Bit(data.c_str()));
    return (clean + QStringLiteral("/gnome-shell/extensions")).toLocal8Bit().toStdString();
}

std::optional<std::string> ListWithUuid(const std::string& list, const std::string& uuid) {
    const std::string text = Trimmed(list);
    if (text == "@as []" || text == "[]") {
        return "[" + Quoted(uuid) + "]";
    }
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
        return std::nullopt;
    }
    if (text.find(Quoted(uuid)) != std::string::npos) {
        return text;
    }
    return "[" + Quoted(uuid) + ", " + text.substr(1);
}

std::optional<std::string> ListWithoutUuid(const std::string& list, const std::string& uuid) {
    std::string text = Trimmed(list);
    if (text == "@as []") {
        return text;
    }
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
        return std::nullopt;
    }
    for (const std::string& entry : {Quoted(uuid) + ", ", ", " + Quoted(uuid), Quoted(uuid)}) {
        for (auto at = text.find(entry); at != std::string::npos; at = text.find(entry)) {
            text.erase(at, entry.size());
        }
    }
    return text == "[]" ? "@as []" : text;
}

int InstallGnomeExtension() {
    // QtDBus wants an application object for its connections.
    int argc = 1;
    char name[] = "quillmere";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    const auto extensions = UserExtensionsFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!extensions) {
        Say(stderr, "cannot install the GNOME Shell extension: HOME is not an absolute path");
        return 1;
    }
    const std::string version = ShellVersion();
    const GnomeExtensionForm form = FormForShellVersion(version);
    const QString folder = QString::fromLocal8Bit(extensions->c_str()) + QLatin1Char('/') +
                           QLatin1String(kGnomeExtensionUuid);
    std::string problem;
    if (!CopyForm(form, folder, problem)) {
        Say(stderr, "cannot install the GNOME Shell extension: " + problem);
        return 1;
    }

    const auto enabled = ReadList("enabled-extensions");
    const auto withUuid = enabled ? ListWithUuid(*enabled, kGnomeExtensionUuid) : std::nullopt;
    if (!withUuid || !WriteList("enabled-extensions", *withUuid)) {
        Say(stderr, "installed the GNOME Shell extension in " + folder.toStdString() +
                        " but cannot enable it: gsettings cannot change org.gnome.shell "
                        "enabled-extensions");
        return 1;
    }
    // A uuid the user once switched off stays off while it is listed here.
    const auto disabled = ReadList("disabled-extensions");
    if (disabled && disabled->find(Quoted(kGnomeExtensionUuid)) != std::string::npos) {
        const auto withoutUuid = ListWithoutUuid(*disabled, kGnomeExtensionUuid);
        if (withoutUuid) {
            WriteList("disabled-extensions", *withoutUuid);
        }
    }
    const std::string shell =
        form == GnomeExtensionForm::Legacy ? "GNOME Shell 43 and 44" : "GNOME Shell 45 and later";
    Say(stdout, "installed the GNOME Shell extension for " + shell + " in " + folder.toStdString() +
                    " and enabled it; log out and in again for GNOME Shell "
                    "to load it");
    const auto userExtensionsOff =
        Gsettings({QStringLiteral("get"), QStringLiteral("org.gnome.shell"),
                   QStringLiteral("disable-user-extensions")});
    if (userExtensionsOff && Trimmed(*userExtensionsOff) == "true") {
        Say(stdout,
            "GNOME Shell's user extensions are switched off: switch them on in the "
            "Extensions application, or with gsettings set org.gnome.shell "
            "disable-user-extensions false");
    }
    return 0;
}

}  // namespace quillmere::app
