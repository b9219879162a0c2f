#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QVariantMap>

namespace quillmere::testing {

// Takes the program's name on the session bus without being the program:
// an impostor, in the test's own process, that keeps every report the
// compositor's side sends it, with its sender.
class ReportSink : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "example.quillmere.WindowReports1")

  public:
    struct Received {
        QString Sender;
        QVariantMap Report;
    };

    explicit ReportSink(QDBusConnection bus);
    ~ReportSink() override;

    // Takes and gives back the program's bus name; true when it is held.
    bool Own();
    void Release();
    // Waits in the name's queue, to own it once its owner lets it go.
    void StandBy();
    bool OwnsName() const;
    // A round trip to the bus: every report the bus took for this
    // connection before it is delivered when this returns.
    void RoundTrip();

    const std::vector<Received>& Reports() const { return reports_; }
    void Forget() { reports_.clear(); }

    // Handles the bus until a report satisfies the condition; returns it,
    // or an empty map when none came in time.
    QVariantMap WaitFor(const std::function<bool(const QVariantMap&)>& condition,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));

  public slots:
    Q_SCRIPTABLE void Report(const QVariantMap& report);

  private:
    QDBusConnection bus_;
    std::vector<Received> reports_;
};

// The report's pointer, as reported.
bool PointerIs(const QVariantMap& report, int x, int y);

}  // namespace quillmere::testing
