#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>

namespace quillmere::testing {

// One object on the accessibility bus: the application's bus name and the
// object's path there.
struct Accessible {
    QString Service;
    QString Path;

    friend bool operator==(const Accessible&, const Accessible&) = default;
};

// AT-SPI's numbers for the roles and states the tests read.
enum class Role : std::uint32_t {
    Frame = 23,
    Image = 27,
    Label = 29,
    Panel = 39,
    PushButton = 43,
};

enum class State : int {
    Checked = 4,
    Pressed = 20,
    Showing = 25,
};

// One event as the accessibility bus delivers it to a listener.
struct AccessibleEvent {
    QString Interface;  // such as org.a11y.atspi.Event.Object
    QString Member;     // such as TextChanged
    QString Detail;     // such as insert, or accessible-name
    Accessible Source;
    int Value = 0;  // such as 1 for a state that was set
    QString Data;   // the text carried, where it is one
};

// Reads applications over the accessibility bus as a screen reader does,
// with nothing but D-Bus calls: finds them on the registry's desktop, walks
// their objects and reads names, roles, states and text, and listens to
// the events a reader registers for.
class AtSpiReader : public QObject {
    Q_OBJECT

  public:
    // Asks the session for the accessibility bus and connects to it.
    explicit AtSpiReader(const std::string& sessionAddress);
    ~AtSpiReader() override;

    // The application of this name on the desktop, once it is there: up to
    // 30 s, as a program built with the sanitizers can take that long to
    // start on a busy machine.
    std::optional<Accessible> WaitForApplication(const QString& name);
    // The same, of this process only: in a GNOME session a Qt program can
    // appear twice, once empty.
    std::optional<Accessible> WaitForApplication(const QString& name, pid_t pid);

    std::vector<Accessible> Children(const Accessible& object);
    // Depth first, in the order a reader walks them.
    std::vector<Accessible> Descendants(const Accessible& object, Role role);
    std::optional<Accessible> FirstDescendant(const Accessible& object, Role role,
                                              const QString& name = {});

    Role RoleOf(const Accessible& object);
    QString Name(const Accessible& object);
    QString Description(const Accessible& object);
    bool Has(const Accessible& object, State state);
    // The whole text through the Text interface; empty where there is none.
    QString Text(const Accessible& object);
    QStringList Actions(const Accessible& object);
    // Does the named action, as a reader's user would; false if it has none.
    bool DoAction(const Accessible& object, const QString& action);

    // Registers as a listener for events such as "object:text-changed", and
    // keeps every event of those kinds from then on.
    void Listen(const QString& event);
    // Events received so far; Qt's event loop delivers them while waiting.
    const std::vector<AccessibleEvent>& Events();

  private slots:
    void OnEvent(const QDBusMessage& message);

  private:
    QDBusMessage Call(const Accessible& object, const QString& interface, const QString& method,
                      const QVariantList& arguments = {});
    QVariant Property(const Accessible& object, const QString& interface, const QString& name);

    QString connectionName_;
    QDBusConnection bus_;
    std::vector<AccessibleEvent> events_;
};

// Lets Qt deliver D-Bus replies and signals until the condition holds.
bool WaitWithEvents(const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace quillmere::testing
