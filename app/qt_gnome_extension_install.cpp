/*
 * Installs and removes the GNOME Shell extension for the current user and keeps the shell's
 * settings in step with the files. Both tasks run through InUserExtensionsFolder, which settles
 * the user, the Qt application object and the folder before any work starts. Installing asks for
 * the shell's version, picks the form, gathers the files in memory, puts them in place and only
 * then enables the uuid. Uninstalling goes the same way round: files first, then the list. The
 * lists are edited as the text gsettings prints, and a text that does not look like a list is
 * never written back.
 */
#include "app/qt_gnome_extension_install.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <system_error>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "app/gnome_extension_files.h"
#include "app/gnome_extension_programs.h"
#include "desktop/gnome_shell_side.h"

namespace quillmere::app {
namespace {

// Both forms are carried in the program, so that it installs the one the
// shell wants whatever cmake --install chose.
const QString kEmbedded = QStringLiteral(":/gnome-shell-extension/%1/%2");
// The longest wait for a child program to finish. One that is still running after these ten
// seconds counts as failed, and QProcess kills it when it goes out of scope.
constexpr int kMilliseconds = 10000;

void Say(FILE* to, const std::string& line) {
    std::fprintf(to, "quillmere: %s\n", line.c_str());
}

// Text of nothing but blanks gives npos for both ends; it is turned into an empty string, since
// substr would throw on npos.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n");
    const auto last = text.find_last_not_of(" \t\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The quotes make a search match a whole entry: 'a@b' is not found inside 'xa@b', though the bare
// uuid would be.
std::string Quoted(const std::string& uuid) {
    return "'" + uuid + "'";
}

// The running shell's version, else the installed one's; empty if neither.
std::string ShellVersion() {
    QDBusInterface shell(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                         QStringLiteral("org.gnome.Shell"), QDBusConnection::sessionBus());
    if (shell.isValid()) {
        const QVariant version = shell.property("ShellVersion");
        // A property that could not be read comes back as an invalid variant, not as a string, and
        // the installed program is asked instead.
        if (version.metaType().id() == QMetaType::QString) {
            return version.toString().left(64).toStdString();
        }
    }
    QProcess asked;
    asked.start(QStringLiteral("gnome-shell"), {QStringLiteral("--version")});
    // False as well when the program could not be started, so a machine without gnome-shell ends
    // at the empty version.
    if (asked.waitForFinished(kMilliseconds) && asked.exitStatus() == QProcess::NormalExit &&
        asked.exitCode() == 0) {
        return asked.readAllStandardOutput().left(64).toStdString();
    }
    return {};
}

// Runs gsettings and gives its output. Nothing means that it did not start, took too long, crashed
// or returned a status other than 0; an empty string is still a success.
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
    // A successful set prints nothing, so success is told by there being a value, not by its text.
    return Gsettings({QStringLiteral("set"), QStringLiteral("org.gnome.shell"),
                      QString::fromLatin1(key), QString::fromStdString(list)})
        .has_value();
}

// The files of the form, as the program carries them, and the list of the
// programs that the extension may talk to.
bool ExtensionFiles(GnomeExtensionForm form, std::vector<ExtensionFile>& files,
                    std::string& problem) {
    const QString source = kEmbedded.arg(
        form == GnomeExtensionForm::Legacy ? QStringLiteral("legacy") : QStringLiteral("module"),
        QString::fromLatin1(kGnomeExtensionUuid));
    const QStringList names = QDir(source).entryList(QDir::Files);
    if (names.isEmpty()) {
        problem = "the program carries no extension";
        return false;
    }
    // Everything is read into memory before the caller writes anything, so a failure in this
    // function leaves the user's folder as it was.
    for (const QString& name : names) {
        QFile in(source + QLatin1Char('/') + name);
        if (!in.open(QIODevice::ReadOnly)) {
            problem = "the program cannot read its own " + name.toStdString();
            return false;
        }
        files.push_back({name.toStdString(), in.readAll().toStdString()});
    }
    std::error_code error;
    // Resolves the link to the real path of the running executable. The form with an error code
    // reports a failure instead of throwing.
    const std::filesystem::path running = std::filesystem::canonical("/proc/self/exe", error);
    if (error) {
        problem = "cannot tell which file this program runs from: " + error.message();
        return false;
    }
    const ProgramsFile programs =
        ProgramsJson(AllowedPrograms(running.string(), QUILLMERE_INSTALLED_PROGRAM));
    if (!programs.Problem.empty()) {
        problem = programs.Problem;
        return false;
    }
    files.push_back({"programs.json", programs.Json});
    return true;
}

}  // namespace

GnomeExtensionForm FormForShellVersion(const std::string& version) {
    // A number of one to four digits that starts the text or follows a blank, and ends at a dot, a
    // blank or the end. "GNOME Shell 47.2" gives 47 and "43.9" gives 43; the minor number cannot
    // match, as a dot stands before it.
    static const std::regex major(R"((?:^|\s)(\d{1,4})(?:\.|\s|$))");
    std::smatch found;
    if (!std::regex_search(version, found, major)) {
        return GnomeExtensionForm::Module;
    }
    // Four digits at most keep stoi within range. 43 and 44 give Legacy, 45 gives Module.
    return std::stoi(found[1].str()) < 45 ? GnomeExtensionForm::Legacy : GnomeExtensionForm::Module;
}

std::optional<ExtensionsLocation> UserExtensionsFolder(const char* xdgDataHome, const char* home) {
    ExtensionsLocation location;
    // An empty variable fails this test like a relative one, because its first character is the
    // terminating null, and HOME is tried next.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        location = {xdgDataHome, "gnome-shell/extensions"};
    } else if (home != nullptr && home[0] == '/') {
        location = {home, ".local/share/gnome-shell/extensions"};
    } else {
        return std::nullopt;
    }
    // Bytes as they are: a folder's name need not be text.
    std::string clean = std::filesystem::path(location.UserFolder).lexically_normal().string();
    // Normalising keeps a trailing slash: "/home/u/data/.." becomes "/home/u/", and this makes it
    // "/home/u". The size check leaves the root folder as "/".
    while (clean.size() > 1 && clean.back() == '/') {
        clean.pop_back();
    }
    location.UserFolder = clean;
    return location;
}

std::optional<std::string> ListWithUuid(const std::string& list, const std::string& uuid) {
    const std::string text = Trimmed(list);
    // An empty list is printed with its type in front, so it does not begin with a bracket and has
    // to be handled before the check below.
    if (text == "@as []" || text == "[]") {
        return "[" + Quoted(uuid) + "]";
    }
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
        return std::nullopt;
    }
    // Already listed: the text is given back without a second entry, so installing again does not
    // make the list grow.
    if (text.find(Quoted(uuid)) != std::string::npos) {
        return text;
    }
    // The opening bracket is written anew and the old one skipped: ['a@b'] becomes ['uuid',
    // 'a@b'].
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
    // The order matters: the uuid goes with the comma after it, else with the one before it, and
    // alone only when it is the sole entry. With the bare form first, ['u', 'a'] would be left
    // with a stray comma.
    for (const std::string& entry : {Quoted(uuid) + ", ", ", " + Quoted(uuid), Quoted(uuid)}) {
        // Repeats until none is left, so duplicates go too: ['u', 'u'] becomes ['u'] and then [].
        for (auto at = text.find(entry); at != std::string::npos; at = text.find(entry)) {
            text.erase(at, entry.size());
        }
    }
    // An emptied list goes back to the typed form that gsettings prints.
    return text == "[]" ? "@as []" : text;
}

namespace {

// What installing and uninstalling share: the user's checks, the
// application object that QtDBus and QProcess (gsettings) want, and the
// user's extensions folder, which work is then given; verb names the task
// in the messages.
int InUserExtensionsFolder(const std::string& verb,
                           const std::function<int(const ExtensionsLocation&)>& work) {
    const std::string cannot = "cannot " + verb + " the GNOME Shell extension: ";
    const std::string refusal = UserRefusal(geteuid());
    if (!refusal.empty()) {
        Say(stderr, cannot + refusal);
        return 1;
    }
    // QCoreApplication keeps references to argc and argv, so these must be declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "quillmere";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    const auto extensions = UserExtensionsFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!extensions) {
        Say(stderr, cannot + "HOME is not an absolute path");
        return 1;
    }
    return work(*extensions);
}

int Install(const ExtensionsLocation& extensions) {
    const std::string version = ShellVersion();
    const GnomeExtensionForm form = FormForShellVersion(version);
    const QString folder = QString::fromStdString(extensions.Path()) + QLatin1Char('/') +
                           QLatin1String(kGnomeExtensionUuid);
    std::vector<ExtensionFile> files;
    std::string problem;
    // An empty problem after this means that both steps succeeded; files that could not be
    // gathered are not put in place.
    if (ExtensionFiles(form, files, problem)) {
        problem = PutExtensionInPlace(extensions, kGnomeExtensionUuid, files, geteuid());
    }
    if (!problem.empty()) {
        Say(stderr, "cannot install the GNOME Shell extension: " + problem);
        return 1;
    }

    const auto enabled = ReadList("enabled-extensions");
    const auto withUuid = enabled ? ListWithUuid(*enabled, kGnomeExtensionUuid) : std::nullopt;
    // A list that could not be read and one that could not be understood both end here. The files
    // stay installed, and the message says so.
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
    // This switch overrides the enabled list, so the user is told about it; it is not changed
    // here, and the status stays 0.
    if (userExtensionsOff && Trimmed(*userExtensionsOff) == "true") {
        Say(stdout,
            "GNOME Shell's user extensions are switched off: switch them on in the "
            "Extensions application, or with gsettings set org.gnome.shell "
            "disable-user-extensions false");
    }
    return 0;
}

int Uninstall(const ExtensionsLocation& extensions) {
    const std::string folder = extensions.Path() + "/" + kGnomeExtensionUuid;
    const Removal removal = RemoveExtension(extensions, kGnomeExtensionUuid, geteuid());
    if (!removal.Problem.empty()) {
        Say(stderr, "cannot uninstall the GNOME Shell extension: " + removal.Problem);
        return 1;
    }
    const std::string removed = removal.WasThere
                                    ? "removed the GNOME Shell extension from " + folder
                                    : "found no GNOME Shell extension in " + folder;
    // Done even when the folder was not there, so an uninstall that failed at this step can be
    // finished by running it again.
    const auto enabled = ReadList("enabled-extensions");
    const bool listed = enabled && enabled->find(Quoted(kGnomeExtensionUuid)) != std::string::npos;
    const auto withoutUuid = listed ? ListWithoutUuid(*enabled, kGnomeExtensionUuid) : std::nullopt;
    // A failed read also makes listed false, so it is tested on its own; otherwise it would pass
    // for a list without the uuid.
    if (!enabled || (listed && (!withoutUuid || !WriteList("enabled-extensions", *withoutUuid)))) {
        Say(stderr, removed +
                        " but cannot take it out of org.gnome.shell enabled-extensions: gsettings "
                        "cannot change it");
        return 1;
    }
    if (!removal.WasThere && !listed) {
        Say(stdout, removed + ", nor in org.gnome.shell enabled-extensions: nothing to undo");
        return 0;
    }
    Say(stdout, removed +
                    (listed ? " and took it out of org.gnome.shell enabled-extensions"
                            : "; it was not in org.gnome.shell enabled-extensions") +
                    "; GNOME Shell forgets it at the next login");
    return 0;
}

}  // namespace

int InstallGnomeExtension() {
    return InUserExtensionsFolder("install", Install);
}

int UninstallGnomeExtension() {
    return InUserExtensionsFolder("uninstall", Uninstall);
}

}  // namespace quillmere::app
