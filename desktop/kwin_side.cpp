#include "desktop/kwin_side.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QString>

#include "desktop/platform_desktop.h"

namespace quillmere {
namespace {

const QString kService = QStringLiteral("org.kde.KWin");
const QString kPath = QStringLiteral("/Scripting");
const QString kInterface = QStringLiteral("org.kde.kwin.Scripting");

// Long enough for a busy compositor, short enough that an exit never hangs
// on one that is gone.
constexpr int kCallTimeoutMs = 5000;

class KWinSide : public CompositorSide {
  public:
    KWinSide(QDBusConnection& bus, std::string scriptPath)
        : bus_(bus), scriptPath_(std::move(scriptPath)) {}

    std::string BusName() const override { return kService.toStdString(); }

    void Start() override {
        if (scriptPath_.empty()) {
            throw DesktopUnavailable("KWin: the script " + std::string(kScriptFile) +
                                     " is not installed beside the program (share/quillmere/)");
        }
        if (!IsSafeToLoad(scriptPath_)) {
            throw DesktopUnavailable("KWin: the script " + scriptPath_ +
                                     " may be changed by other users; not loading it");
        }
        // One left over from a run that was killed would report twice.
        if (Call(QStringLiteral("isScriptLoaded"), {Name()}).toBool()) {
            Call(QStringLiteral("unloadScript"), {Name()});
        }
        const int id =
            Call(QStringLiteral("loadScript"), {QString::fromStdString(scriptPath_), Name()})
                .toInt();
        if (id < 0) {
            throw DesktopUnavailable("KWin: it refused to load the script " + scriptPath_);
        }
        loaded_ = true;
        // Not run on /<id>: KWin hands an unloaded script's number to the
        // next one loaded, so that path may name another script. start()
        // runs every loaded script that has not run yet.
        Call(QStringLiteral("start"), {});
    }

    void Stop() override {
        if (!loaded_) {
            return;
        }
        loaded_ = false;
        // The compositor may be gone already; then nothing is left to undo.
        QDBusMessage unload = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                             QStringLiteral("unloadScript"));
        unload << Name();
        bus_.call(unload, QDBus::Block, kCallTimeoutMs);
    }

  private:
    static constexpr char kScriptFile[] = "kwin_window_reports.js";

    static QString Name() { return QString::fromLatin1(kKWinScriptName); }

    // KWin runs the file with the compositor's rights: a file or folder that
    // others may write, or that belongs to another user, would let them run
    // code there.
    static bool IsSafeToLoad(const std::string& path) {
        struct stat file {};
        struct stat folder {};
        const std::string parent =
            QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
        if (stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode) ||
            stat(parent.c_str(), &folder) != 0) {
            return false;
        }
        const auto trusted = [](uid_t owner) { return owner == 0 || owner == getuid(); };
        const bool folderSticky = (folder.st_mode & S_ISVTX) != 0;
        return trusted(file.st_uid) && (file.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
               trusted(folder.st_uid) &&
               (folderSticky || (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0);
    }

    QVariant Call(const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        call.setArguments(arguments);
        const QDBusMessage reply = bus_.call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            // One line, whatever the bus says.
            const QString why = reply.errorMessage().simplified();
            throw DesktopUnavailable("KWin: its scripting does not answer (" +
                                     method.toStdString() + ": " + why.toStdString() + ")");
        }
        return reply.arguments().value(0);
    }

    QDBusConnection bus_;
    std::string scriptPath_;
    bool loaded_ = false;
};

}  // namespace

std::string FindKWinScript() {
    const std::string file = "quillmere/kwin_window_reports.js";
    // Asked before Qt starts, so from the system rather than from Qt.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    std::vector<std::filesystem::path> candidates;
    if (!error) {
        // Installed, bin/quillmere, and in the build tree, app/quillmere,
        // which mirrors the installed layout.
        candidates.push_back(program.parent_path().parent_path() / "share" / file);
    }
    // Installed, with the program started through a link elsewhere.
    candidates.push_back(std::filesystem::path(QUILLMERE_DATA_DIR) / file);
    for (const std::filesystem::path& candidate : candidates) {
        if (std::filesystem::is_regular_file(candidate, error)) {
            return std::filesystem::canonical(candidate, error).string();
        }
    }
    return {};
}

std::unique_ptr<CompositorSide> MakeKWinSideWithScript(QDBusConnection& bus,
                                                       std::string scriptPath) {
    return std::make_unique<KWinSide>(bus, std::move(scriptPath));
}

std::unique_ptr<CompositorSide> MakeKWinSide(QDBusConnection& bus) {
    return MakeKWinSideWithScript(bus, FindKWinScript());
}

}  // namespace quillmere
