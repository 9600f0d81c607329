// The state goes to the accessibility bus as the signal Qt's own bridge sends for a change of
// showing, over the bridge's own connection and with the path the bridge gives the object.
#include "ui/reader/VisibleState.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>

namespace {

const char* const BridgeConnection = "a11y";
const char* const ObjectPathPrefix = "/org/a11y/atspi/accessible/";

// An object on the bus: the application's bus name and the object's path.
struct ObjectReference {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ObjectReference& reference) {
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectReference& reference) {
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(ObjectReference)

void TellVisibleState(QWidget& widget) {
    if (!QAccessible::isActive())
        return;
    QDBusConnection bus(QString::fromLatin1(BridgeConnection));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    if (!bus.isConnected() || !face)
        return;
    static const bool registered = [] {
        qDBusRegisterMetaType<ObjectReference>();
        return true;
    }();
    (void)registered;

    const QString prefix = QString::fromLatin1(ObjectPathPrefix);
    const QString path = prefix + QString::number(QAccessible::uniqueId(face));
    const ObjectReference source{bus.baseService(), QDBusObjectPath(path)};
    const ObjectReference application{bus.baseService(),
                                      QDBusObjectPath(prefix + QStringLiteral("root"))};
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    signal << QStringLiteral("visible") << (widget.isVisible() ? 1 : 0) << 0
           << QVariant::fromValue(QDBusVariant(QVariant::fromValue(source)))
           << QVariant::fromValue(application);
    bus.send(signal);
}
