#include "desktop/kwin_side.h"

#include <cstdlib>
#include <memory>
#include <regex>
#include <utility>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include "desktop/compositor_side.h"
#include "desktop/platform_desktop.h"
#include "desktop/private_runtime_file.h"

namespace quillmere {

// kwin_window_reports.js, carried by the program (kwin_script_text.cpp).
extern const char* const kKWinScriptText;

namespace {

const QString kService = QStringLiteral("org.kde.KWin");
const QString kPath = QStringLiteral("/Scripting");
const QString kInterface = QStringLiteral("org.kde.kwin.Scripting");
const std::string kFolderPrefix = "quillmere-kwin-";

// Long enough for a busy compositor, short enough that an exit never hangs
// on one that is gone.
constexpr int kCallTimeoutMs = 5000;

class KWinSide : public CompositorSide {
  public:
    KWinSide(QDBusConnection& bus, std::string reportTo)
        : bus_(bus), reportTo_(std::move(reportTo)) {}

    std::string BusName() const override { return kService.toStdString(); }

    std::string PartName() const override { return "KWin's script"; }

    void Start() override {
        const std::string script = KWinScriptFor(reportTo_);
        if (script.empty()) {
            throw DesktopUnavailable("KWin: the session bus gave no unique name to report to");
        }
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') {
            throw DesktopUnavailable("KWin: XDG_RUNTIME_DIR is not set, so there is no private "
                                     "place to give KWin its script from");
        }
        // KWin runs the file with the compositor's rights: it is written
        // where only this user can write, and read by KWin from there.
        PrivateRuntimeFile::RemoveLeftovers(runtime, kFolderPrefix);
        try {
            file_ = std::make_unique<PrivateRuntimeFile>(runtime, kFolderPrefix,
                                                         "window-reports.js", script);
        } catch (const DesktopUnavailable& why) {
            throw DesktopUnavailable(std::string("KWin: ") + why.what());
        }
        // One left over from a run that was killed reports to a name nobody
        // can own again; it goes all the same.
        if (Call(QStringLiteral("isScriptLoaded"), {Name()}).toBool()) {
            Call(QStringLiteral("unloadScript"), {Name()});
        }
        const int id =
            Call(QStringLiteral("loadScript"), {QString::fromStdString(file_->Path()), Name()})
                .toInt();
        if (id < 0) {
            throw DesktopUnavailable("KWin: it refused to load the script " + file_->Path());
        }
        loaded_ = true;
        // Not run on /<id>: KWin hands an unloaded script's number to the
        // next one loaded, so that path may name another script. start()
        // runs every loaded script that has not run yet.
        Call(QStringLiteral("start"), {});
    }

    // KWin reads the file when the script runs, and the script reports as
    // soon as it runs: from then on the file is not needed.
    void FirstReportArrived() override { file_.reset(); }

    void Stop() override {
        file_.reset();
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
    static QString Name() { return QString::fromLatin1(kKWinScriptName); }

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
    std::string reportTo_;
    std::unique_ptr<PrivateRuntimeFile> file_;
    bool loaded_ = false;
};

}  // namespace

std::string KWinScriptFor(const std::string& uniqueName) {
    // Only what the bus hands out: a colon, then digits and dots. The name
    // goes into JavaScript, so nothing else may.
    static const std::regex unique(R"(:[0-9]{1,10}\.[0-9]{1,10})");
    if (!std::regex_match(uniqueName, unique)) {
        return {};
    }
    return "// Written by Quillmere for the run that reports to " + uniqueName +
           ".\nvar programBusName = \"" + uniqueName + "\";\n\n" + kKWinScriptText;
}

std::unique_ptr<CompositorSide> MakeKWinSideReportingTo(QDBusConnection& bus,
                                                        const std::string& uniqueName) {
    return std::make_unique<KWinSide>(bus, uniqueName);
}

std::unique_ptr<CompositorSide> MakeKWinSide(QDBusConnection& bus) {
    return MakeKWinSideReportingTo(bus, bus.baseService().toStdString());
}

}  // namespace quillmere
