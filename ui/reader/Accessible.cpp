#include "ui/reader/Accessible.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>

namespace {

// What each widget has stated of how it is read; a widget's entry goes with its destruction,
// before Qt's own events of a widget being torn down can ask about it.
struct Statement {
    Reading reading;
    bool leftOut = false;
};

QHash<const QObject*, Statement>& Statements() {
    static QHash<const QObject*, Statement> statements;
    return statements;
}

Statement& StatementOf(QWidget& widget) {
    QHash<const QObject*, Statement>& statements = Statements();
    if (!statements.contains(&widget))
        QObject::connect(&widget, &QObject::destroyed,
                         [](QObject* gone) { Statements().remove(gone); });
    return statements[&widget];
}

bool IsLeftOut(const QAccessibleInterface* face) {
    const auto stated = Statements().constFind(face ? face->object() : nullptr);
    return stated != Statements().constEnd() && stated->leftOut;
}

// A container read without the children left out of reading.
class WithoutLeftOut : public QAccessibleWidget {
public:
    explicit WithoutLeftOut(QWidget* widget) : QAccessibleWidget(widget) {}

    int childCount() const override { return Kept().size(); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> kept = Kept();
        return index >= 0 && index < kept.size() ? kept[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(Kept().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> Kept() const {
        QList<QAccessibleInterface*> kept;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child && !IsLeftOut(child))
                kept << child;
        }
        return kept;
    }
};

// A message box's icon, named by what it means.
class MessageIconAccessible : public QAccessibleWidget {
public:
    MessageIconAccessible(QLabel* icon, QMessageBox* box)
        : QAccessibleWidget(icon, QAccessible::Graphic), box_(box) {}

    QString text(QAccessible::Text what) const override {
        if (what != QAccessible::Name)
            return QAccessibleWidget::text(what);
        switch (box_->icon()) {
        case QMessageBox::Critical:
            return QStringLiteral("Ошибка");
        case QMessageBox::Warning:
            return QStringLiteral("Предупреждение");
        case QMessageBox::Question:
            return QStringLiteral("Вопрос");
        case QMessageBox::Information:
        case QMessageBox::NoIcon:
            break;
        }
        return QStringLiteral("Сведения");
    }

private:
    QMessageBox* box_;
};

// The invisible carrier of Announce(): a notification that a reader speaks when it appears.
class Announcement : public QWidget {
public:
    explicit Announcement(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Announcement"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        QWidget::hide();
    }

    // Only the appearance goes out: the text is no name of its own that changes.
    void Say(const QString& text) {
        if (isVisible())
            hide();
        text_ = text;
        show();
    }
    QString Text() const { return text_; }

private:
    QString text_;
};

class AnnouncementAccessible : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(Announcement* announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification) {}

    QString text(QAccessible::Text what) const override {
        if (what == QAccessible::Name)
            return static_cast<Announcement*>(widget())->Text();
        return QAccessibleWidget::text(what);
    }
};

QAccessibleInterface* ProgramAccessible(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (const auto stated = Statements().constFind(widget);
        stated != Statements().constEnd() && stated->reading)
        return stated->reading(widget);
    // Read as a dialog, named by its caption; a reader says its message once, from the label
    // that shows it.
    if (qobject_cast<QMessageBox*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    auto* label = qobject_cast<QLabel*>(widget);
    if (auto* box = qobject_cast<QMessageBox*>(widget->parentWidget()); label && box) {
        if (label->objectName() == QLatin1String("qt_msgboxex_icon_label"))
            return new MessageIconAccessible(label, box);
    }
    if (auto* announcement = dynamic_cast<Announcement*>(widget))
        return new AnnouncementAccessible(announcement);
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    QAccessible::installFactory(ProgramAccessible);
}

void ReadAs(QWidget& widget, QAccessible::Role role) {
    ReadWith(widget, [role](QWidget* read) { return new QAccessibleWidget(read, role); });
}

void ReadWith(QWidget& widget, Reading reading) {
    StatementOf(widget).reading = std::move(reading);
}

void LeaveOutOfReading(QWidget& widget) {
    StatementOf(widget).leftOut = true;
    QWidget* parent = widget.parentWidget();
    if (!parent || StatementOf(*parent).reading)
        return;
    ReadWith(*parent, [](QWidget* read) { return new WithoutLeftOut(read); });
    // An object a reader may have been given for the parent already is Qt's, with every child.
    if (QAccessible::isActive())
        QAccessible::deleteAccessibleInterface(
            QAccessible::uniqueId(QAccessible::queryAccessibleInterface(parent)));
}

// AfterTheEvent: told once the event that made the change has been handled, so after what the
// change itself tells a reader (an answer checked, a page's tab); a reader speaks in the order
// it is told, and the participant hears where the focus is and then what the answer did.
void Announce(QWidget* window, const QString& text, Telling when) {
    const auto say = [window, text] {
        for (QObject* child : window->children()) {
            if (auto* announcement = dynamic_cast<Announcement*>(child)) {
                announcement->Say(text);
                return;
            }
        }
        (new Announcement(window))->Say(text);
    };
    if (when == Telling::Now)
        say();
    else
        QMetaObject::invokeMethod(window, say, Qt::QueuedConnection);
}

void RenewForReaders(QWidget& window) {
    if (!QAccessible::isActive())
        return;
    QList<QObject*> objects{&window};
    for (QWidget* widget : window.findChildren<QWidget*>())
        objects << widget;
    for (QAction* action : window.findChildren<QAction*>())
        objects << action;
    for (QObject* object : objects) {
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
    }
}
