/*
 * Answers on the bus in the program's place and keeps what it is sent. Reports arrive as events:
 * RoundTrip and WaitFor process them, QtDBus then calls Report, and WaitFor searches the list it
 * fills. The object stays exported for its whole life, while Own, StandBy and Release change only
 * the hold on the name.
 */
#include "report_sink.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>

namespace quillmere::testing {
namespace {

const QString kProgramName = QStringLiteral("example.quillmere.Quillmere");
const QString kProgramPath = QStringLiteral("/example/quillmere/Quillmere");

}  // namespace

ReportSink::ReportSink(QDBusConnection bus) : bus_(std::move(bus)) {
    bus_.registerObject(kProgramPath, this, QDBusConnection::ExportScriptableSlots);
}

ReportSink::~ReportSink() {
    Release();
    bus_.unregisterObject(kProgramPath);
}

bool ReportSink::Own() {
    return bus_.registerService(kProgramName);
}

void ReportSink::Release() {
    // This also gives up a place in the queue taken by StandBy.
    bus_.unregisterService(kProgramName);
}

void ReportSink::StandBy() {
    bus_.interface()->registerService(kProgramName, QDBusConnectionInterface::QueueService,
                                      QDBusConnectionInterface::DontAllowReplacement);
}

bool ReportSink::OwnsName() const {
    return bus_.interface()->serviceOwner(kProgramName).value() == bus_.baseService();
}

void ReportSink::RoundTrip() {
    // The answer is not needed: messages arrive in order, so earlier reports are already here when
    // it comes.
    bus_.interface()->serviceOwner(kProgramName);
    QCoreApplication::processEvents();
}

void ReportSink::Report(const QVariantMap& report) {
    reports_.push_back({message().service(), report});
}

QVariantMap ReportSink::WaitFor(const std::function<bool(const QVariantMap&)>& condition,
                                std::chrono::milliseconds timeout) {
    size_t seen = 0;
    const QDeadlineTimer deadline(timeout);
    while (true) {
        // Starts with the reports already kept, so an old one can satisfy the condition unless
        // Forget was called first.
        for (; seen < reports_.size(); ++seen) {
            if (condition(reports_[seen].Report)) {
                return reports_[seen].Report;
            }
        }
        if (deadline.hasExpired()) {
            return {};
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

bool PointerIs(const QVariantMap& report, int x, int y) {
    return report.value(QStringLiteral("pointerX")).toInt() == x &&
           report.value(QStringLiteral("pointerY")).toInt() == y;
}

}  // namespace quillmere::testing
