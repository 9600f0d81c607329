#include "ui/reader/Accessible.h"

#include "ui/Unit2.h"
#include "ui/controls/Picture.h"
#include "ui/controls/RadioGroup.h"
#include "ui/controls/Tile.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>

namespace {

// The caption of the tab a page stands under, or nothing for any other widget.
QString PageCaption(QWidget* widget) {
    QWidget* stack = widget->parentWidget();
    auto* pages = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    const int index = pages ? pages->indexOf(widget) : -1;
    return index >= 0 ? pages->tabText(index) : QString();
}

// A page, named by its tab: the focus can rest on the page itself when its tab is chosen.
class Page : public QAccessibleWidget {
public:
    explicit Page(QWidget* widget) : QAccessibleWidget(widget) {}

    QString text(QAccessible::Text what) const override {
        if (what == QAccessible::Name && widget()->accessibleName().isEmpty())
            return PageCaption(widget());
        return QAccessibleWidget::text(what);
    }
};

bool HoldsTiles(const QWidget* widget) {
    for (QObject* child : widget->children()) {
        if (dynamic_cast<Tile*>(child))
            return true;
    }
    return false;
}

// A container whose tiles a reader does not walk through: they only hide parts of the picture.
class WithoutTiles : public QAccessibleWidget {
public:
    explicit WithoutTiles(QWidget* widget) : QAccessibleWidget(widget) {}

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
            if (child && !dynamic_cast<Tile*>(child->object()))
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
    if (qobject_cast<TForm2*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    // Read as a dialog, named by its caption; a reader says its message once, from the label
    // that shows it.
    if (qobject_cast<QMessageBox*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    auto* label = qobject_cast<QLabel*>(widget);
    if (auto* box = qobject_cast<QMessageBox*>(widget->parentWidget()); label && box) {
        if (label->objectName() == QLatin1String("qt_msgboxex_icon_label"))
            return new MessageIconAccessible(label, box);
    }
    if (qobject_cast<RadioGroup*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (dynamic_cast<Picture*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (auto* announcement = dynamic_cast<Announcement*>(widget))
        return new AnnouncementAccessible(announcement);
    // A widget in its destructor is a plain QWidget by then; holding no tiles and (but for a
    // page at exit) under no tab, it goes to Qt's own factory, which knows not to describe it.
    if (widget->metaObject() == &QWidget::staticMetaObject) {
        if (HoldsTiles(widget))
            return new WithoutTiles(widget);
        if (!PageCaption(widget).isEmpty())
            return new Page(widget);
    }
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    QAccessible::installFactory(ProgramAccessible);
}

// Told once the event that made the change has been handled, so after what the change itself
// tells a reader (an answer checked, the focus moved, a page's tab): a reader speaks in the order
// it is told, and the participant hears where the focus is and then what the answer did.
void Announce(QWidget* window, const QString& text) {
    QMetaObject::invokeMethod(
        window,
        [window, text] {
            for (QObject* child : window->children()) {
                if (auto* announcement = dynamic_cast<Announcement*>(child)) {
                    announcement->Say(text);
                    return;
                }
            }
            (new Announcement(window))->Say(text);
        },
        Qt::QueuedConnection);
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
