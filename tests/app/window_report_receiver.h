#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QVariantMap>

namespace quillmere::testing {

// Stands where the program stands for a compositor's side: owns the
// program's bus name and object, keeps every report as it arrives, and
// answers ProcessId with the process it is told.
class WindowReportReceiver : public QDBusVirtualObject {
  public:
    // Connects to the bus at the address and owns the name; throws
    // std::runtime_error when it cannot.
    WindowReportReceiver(const std::string& busAddress, std::uint32_t processId);
    ~WindowReportReceiver() override;

    const std::vector<QVariantMap>& Reports() const { return reports_; }
    // Lets Qt deliver calls until the condition holds.
    bool WaitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits for the next report after those received so far, and returns it;
    // empty when none came.
    QVariantMap Next(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Lets pending calls in for a moment, for a test that expects none.
    void Settle();
    QDBusConnection& Bus() { return bus_; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  private:
    QString connectionName_;
    QDBusConnection bus_;
    std::uint32_t processId_;
    std::vector<QVariantMap> reports_;
};

}  // namespace quillmere::testing
