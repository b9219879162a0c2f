#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QVariantMap>

namespace quillmere::testing {

// Stands where the program stands for a compositor's side: serves the
// program's object on a connection of its own and keeps every report that
// arrives there. As the program does, it may own the program's well-known
// name; an impostor owns it, or waits for it, without being the program.
class WindowReportReceiver : public QDBusVirtualObject {
  public:
    enum class Name {
        Owned,     // owns example.quillmere.Quillmere, as the program does
        NotOwned,  // only its unique name reaches it
        Queued,    // waits to own the name once its owner lets it go
    };

    // Connects to the bus at the address; throws std::runtime_error when it
    // cannot, or cannot own the name when it must.
    explicit WindowReportReceiver(const std::string& busAddress, Name name = Name::Owned);
    ~WindowReportReceiver() override;

    const std::vector<QVariantMap>& Reports() const { return reports_; }
    // Called with each report as it arrives, and the unique name that sent it.
    using Handler = std::function<void(const QString& sender, const QVariantMap& report)>;
    void OnReport(Handler handler) { onReport_ = std::move(handler); }
    // Lets Qt deliver calls until the condition holds.
    bool WaitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits for the next report after those received so far, and returns it;
    // empty when none came.
    QVariantMap Next(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Lets in every report sent to this connection before the call, for a
    // test that expects none: a round trip to the peer given (the
    // compositor's connection, by its well-known name) ends after them,
    // because the bus delivers a sender's messages in order.
    void Settle(const QString& peer = QStringLiteral("org.kde.KWin"));
    QDBusConnection& Bus() { return bus_; }
    QString UniqueName() const { return bus_.baseService(); }
    bool OwnsName() const;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  private:
    QString connectionName_;
    QDBusConnection bus_;
    std::vector<QVariantMap> reports_;
    Handler onReport_;
};

}  // namespace quillmere::testing
