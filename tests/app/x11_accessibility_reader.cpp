/*
 * Reads other programs over AT-SPI with blocking D-Bus calls and gathers the events they send. The
 * constructor asks the session bus for the accessibility bus's address, drops that connection and
 * keeps one to the accessibility bus, which carries the later calls. Queries go through Call, and
 * what they return is unpacked from D-Bus arguments into plain values. Events take another way:
 * Listen subscribes, Qt's event loop hands each signal to OnEvent, and that appends it to events_.
 * Listen must therefore come before the action whose events are wanted, and the event loop has to
 * run before they show up.
 */
#include "x11_accessibility_reader.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QEventLoop>

namespace quillmere::testing {
namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");

// Calls time out rather than hang a test on an application that stopped.
constexpr int kCallTimeout = 5000;

// Decodes an array of structures, each a bus name and an object path. Every begin needs its
// matching end before the cursor can move on; an empty array gives an empty vector.
std::vector<Accessible> ReadReferences(const QDBusArgument& argument) {
    std::vector<Accessible> references;
    argument.beginArray();
    while (!argument.atEnd()) {
        Accessible reference;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> reference.Service >> path;
        argument.endStructure();
        reference.Path = path.path();
        references.push_back(reference);
    }
    argument.endArray();
    return references;
}

// A property arrives as a variant inside Qt's own QVariant, and variants can nest, so this peels
// them until a plain value is left. An invalid value becomes an empty string, a number its digits.
QString Unwrap(const QVariant& value) {
    if (value.canConvert<QDBusVariant>()) {
        return Unwrap(value.value<QDBusVariant>().variant());
    }
    return value.toString();
}

}  // namespace

// The object's address in the connection name keeps two readers in one process apart, since Qt
// shares one connection among all users of a name. bus_ starts as an unconnected handle because
// QDBusConnection has no default constructor.
AtSpiReader::AtSpiReader(const std::string& sessionAddress)
    : connectionName_(QStringLiteral("quillmere-reader-%1").arg(reinterpret_cast<quintptr>(this))),
      bus_(QStringLiteral("unconnected")) {
    const QString sessionName = connectionName_ + QStringLiteral("-session");
    QString address;
    {
        // The block ends this handle's life before the connection is closed by name; Qt keeps a
        // connection open while a handle still refers to it.
        QDBusConnection session =
            QDBusConnection::connectToBus(QString::fromStdString(sessionAddress), sessionName);
        const QDBusMessage reply =
            session.call(QDBusMessage::createMethodCall(
                             QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                             QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                         QDBus::Block, kCallTimeout);
        // A session that cannot be reached also gives an error reply, so both failures leave the
        // address empty and throw below.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            address = reply.arguments().front().toString();
        }
    }
    QDBusConnection::disconnectFromBus(sessionName);
    if (address.isEmpty()) {
        throw std::runtime_error("reader: the session has no accessibility bus");
    }
    bus_ = QDBusConnection::connectToBus(address, connectionName_);
    if (!bus_.isConnected()) {
        throw std::runtime_error("reader: cannot connect to the accessibility bus");
    }
}

AtSpiReader::~AtSpiReader() {
    QDBusConnection::disconnectFromBus(connectionName_);
}

// Blocks for the reply without running the event loop, so signals that arrive meanwhile wait until
// events are next processed. A failure does not throw: it comes back as an error message, which
// callers tell by its type.
QDBusMessage AtSpiReader::Call(const Accessible& object, const QString& interface,
                               const QString& method, const QVariantList& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(object.Service, object.Path, interface, method);
    call.setArguments(arguments);
    return bus_.call(call, QDBus::Block, kCallTimeout);
}

// The value is still wrapped in its variant; callers pass it through Unwrap.
QVariant AtSpiReader::Property(const Accessible& object, const QString& interface,
                               const QString& name) {
    const QDBusMessage reply = Call(object, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {interface, name});
    return reply.arguments().isEmpty() ? QVariant() : reply.arguments().front();
}

constexpr std::chrono::seconds kApplicationStarts{30};

std::optional<Accessible> AtSpiReader::WaitForApplication(const QString& name) {
    const Accessible desktop{kRegistry, QStringLiteral("/org/a11y/atspi/accessible/root")};
    std::optional<Accessible> found;
    WaitWithEvents(
        [&] {
            // The registry's root object has the running applications as its children. They are
            // asked for anew on every round, as the one wanted may not have registered yet; after
            // the timeout found stays empty.
            for (const Accessible& application : Children(desktop)) {
                if (Name(application) == name) {
                    found = application;
                    return true;
                }
            }
            return false;
        },
        kApplicationStarts);
    return found;
}

std::optional<Accessible> AtSpiReader::WaitForApplication(const QString& name, pid_t pid) {
    const Accessible desktop{kRegistry, QStringLiteral("/org/a11y/atspi/accessible/root")};
    std::optional<Accessible> found;
    WaitWithEvents(
        [&] {
            for (const Accessible& application : Children(desktop)) {
                // The name is compared first, so the bus is asked for a process ID only where it
                // matches. If the service has left by then, the failed reply's value is 0, which
                // no started program has.
                if (Name(application) == name &&
                    bus_.interface()->servicePid(application.Service).value() ==
                        static_cast<uint>(pid)) {
                    found = application;
                    return true;
                }
            }
            return false;
        },
        kApplicationStarts);
    return found;
}

bool AtSpiReader::DoAction(const Accessible& object, const QString& action) {
    // AT-SPI takes an action by its index, not its name, so this relies on Actions keeping the
    // positions the application uses.
    const qsizetype index = Actions(object).indexOf(action);
    if (index < 0) {
        return false;
    }
    const QDBusMessage reply = Call(object, QStringLiteral("org.a11y.atspi.Action"),
                                    QStringLiteral("DoAction"), {static_cast<int>(index)});
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().front().toBool();
}

std::vector<Accessible> AtSpiReader::Children(const Accessible& object) {
    const QDBusMessage reply = Call(object, kAccessible, QStringLiteral("GetChildren"));
    // An object that has gone reads like one without children, so a walk through a changing tree
    // carries on.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    return ReadReferences(reply.arguments().front().value<QDBusArgument>());
}

// The object itself is not included. A child that matches is still searched below, so nested
// objects of one role are all found, each parent before its children.
std::vector<Accessible> AtSpiReader::Descendants(const Accessible& object, Role role) {
    std::vector<Accessible> found;
    for (const Accessible& child : Children(object)) {
        if (RoleOf(child) == role) {
            found.push_back(child);
        }
        for (const Accessible& below : Descendants(child, role)) {
            found.push_back(below);
        }
    }
    return found;
}

std::optional<Accessible> AtSpiReader::FirstDescendant(const Accessible& object, Role role,
                                                       const QString& name) {
    // The whole subtree is walked before names are compared. An empty name accepts the first
    // object of the role.
    for (const Accessible& candidate : Descendants(object, role)) {
        if (name.isEmpty() || Name(candidate) == name) {
            return candidate;
        }
    }
    return std::nullopt;
}

Role AtSpiReader::RoleOf(const Accessible& object) {
    const QDBusMessage reply = Call(object, kAccessible, QStringLiteral("GetRole"));
    // Without an answer the role is 0, which equals none of the values in Role.
    return static_cast<Role>(reply.arguments().isEmpty() ? 0 : reply.arguments().front().toUInt());
}

QString AtSpiReader::Name(const Accessible& object) {
    return Unwrap(Property(object, kAccessible, QStringLiteral("Name")));
}

QString AtSpiReader::Description(const Accessible& object) {
    return Unwrap(Property(object, kAccessible, QStringLiteral("Description")));
}

bool AtSpiReader::Has(const Accessible& object, State state) {
    const QDBusMessage reply = Call(object, kAccessible, QStringLiteral("GetState"));
    if (reply.arguments().isEmpty()) {
        return false;
    }
    // Two 32-bit words, the low states first.
    std::vector<std::uint32_t> words;
    const QDBusArgument argument = reply.arguments().front().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        std::uint32_t word = 0;
        argument >> word;
        words.push_back(word);
    }
    argument.endArray();
    const auto bit = static_cast<std::size_t>(state);
    // Showing, 25, is bit 25 of word 0; a state numbered 33 would be bit 1 of word 1. A state
    // beyond the words received counts as not set.
    return bit / 32 < words.size() && ((words[bit / 32] >> (bit % 32)) & 1u) != 0;
}

QString AtSpiReader::Text(const Accessible& object) {
    const QDBusMessage reply =
        Call(object, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1});
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
               ? reply.arguments().front().toString()
               : QString();
}

QStringList AtSpiReader::Actions(const Accessible& object) {
    QStringList names;
    const QDBusMessage count =
        Call(object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("NActions")});
    const int actions = count.arguments().isEmpty() ? 0 : Unwrap(count.arguments().front()).toInt();
    for (int index = 0; index < actions; ++index) {
        const QDBusMessage reply = Call(object, QStringLiteral("org.a11y.atspi.Action"),
                                        QStringLiteral("GetName"), {index});
        // An action whose name is not answered still takes its place as an empty string, so a
        // position in this list remains the index DoAction must send.
        names << (reply.arguments().isEmpty() ? QString() : reply.arguments().front().toString());
    }
    return names;
}

void AtSpiReader::Listen(const QString& event) {
    // The registry tells applications which events anyone listens to; they
    // send no others.
    const Accessible registry{kRegistry, QStringLiteral("/org/a11y/atspi/registry")};
    Call(registry, kRegistry, QStringLiteral("RegisterEvent"), {event, QStringList(), QString()});

    // "object:text-changed" arrives as the signal TextChanged of the
    // interface org.a11y.atspi.Event.Object, "focus:" as Focus of Focus.
    const auto camelCase = [](const QString& words) {
        QString joined;
        for (const QString& word : words.split(QLatin1Char('-'))) {
            joined += word.left(1).toUpper() + word.mid(1);
        }
        return joined;
    };
    // "object:text-changed" splits into "object" and "text-changed". "focus:" leaves the second
    // part empty, and value() gives the same for an event without a colon, so the interface's name
    // serves as the member.
    const QStringList parts = event.split(QLatin1Char(':'));
    const QString interface = camelCase(parts.value(0));
    const QString member = parts.value(1).isEmpty() ? interface : camelCase(parts.value(1));
    // An empty service and path match any sender and any object; EventsFrom-style filtering by
    // source is left to the caller.
    bus_.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.") + interface, member,
                 this, SLOT(OnEvent(QDBusMessage)));
}

// Takes in what has already arrived but does not wait for more. The reference is to the live list,
// so a loop over it must not run the event loop, which could make the vector move.
const std::vector<AccessibleEvent>& AtSpiReader::Events() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return events_;
}

void AtSpiReader::OnEvent(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // The arguments are the detail, two numbers and a variant with the data; the second number is
    // not kept. value() gives an invalid QVariant for a missing argument, so a short message
    // yields empty fields.
    events_.push_back({message.interface(),
                       message.member(),
                       arguments.value(0).toString(),
                       {message.service(), message.path()},
                       arguments.value(1).toInt(),
                       Unwrap(arguments.value(3))});
}

bool WaitWithEvents(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Events are processed before each check, so a condition sees the latest signals. It is
        // tested at least once, even with a timeout of zero, and as the deadline is only looked at
        // between checks, a condition that blocks on D-Bus calls can run past it.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace quillmere::testing
