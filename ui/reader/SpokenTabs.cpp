/*
 * Gives a tab widget's bar, page stack and pages accessible interfaces and event filters of their
 * own, all set up by ReadPages through ReadWith so that the program's accessibility factory hands
 * them out. TabRow makes one PageTab per tab index on first request, registers it with Qt, keeps
 * its id until the row's own interface is destroyed, and lists the shown scroll arrows after the
 * tabs. TabDescriptions and PageVisibility sit as event filters on the bar and on each page, and
 * queue their work, so that what they tell a reader follows what Qt tells for the same event.
 */
#include "ui/reader/SpokenTabs.h"

#include "ui/reader/Accessible.h"
#include "ui/reader/VisibleState.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// One tab of the row, read as Qt reads a tab: its caption, its tool tip as its description,
// focused while current, and pressed by choosing it.
class PageTab : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // A tab has no QObject of its own, so it is known by its bar and index; the QPointer turns it
    // invalid rather than dangling once the bar is gone.
    PageTab(QTabBar* tabs, int index) : tabs_(tabs), index_(index) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only the action interface is offered, so a reader can press the tab; any other interface
        // type gets null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    // A destroyed bar, or an index past the count after tabs were removed, makes the tab invalid,
    // and every getter checks this first.
    bool isValid() const override { return tabs_ && index_ < tabs_->count(); }
    QObject* object() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // The tab takes the row's state and then sets focus only for the current tab: the tab at
        // index 2 is focused while currentIndex() is 2.
        state = parent()->state();
        state.focused = index_ == tabs_->currentIndex();
        return state;
    }
    QRect rect() const override {
        if (!isValid())
            return {};
        // tabRect is in the bar's coordinates; a reader wants the screen's, so it is shifted by
        // the bar's global origin.
        return tabs_->tabRect(index_).translated(tabs_->mapToGlobal(QPoint(0, 0)));
    }
    QString text(QAccessible::Text what) const override {
        if (!isValid())
            return {};
        if (what == QAccessible::Name)
            return tabs_->tabText(index_);
        if (what == QAccessible::Description)
            return tabs_->tabToolTip(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // This is the interface the factory gives for the bar, a TabRow once ReadPages has run.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(tabs_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QStringList actionNames() const override { return {pressAction()}; }
    // Pressing makes the tab current, as a click on it would.
    void doAction(const QString& action) override {
        if (isValid() && action == pressAction())
            tabs_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Index() const { return index_; }

private:
    QPointer<QTabBar> tabs_;
    int index_;
};

// The row: its tabs, then the scroll arrows that are shown.
class TabRow : public QAccessibleWidget {
public:
    explicit TabRow(QTabBar* tabs) : QAccessibleWidget(tabs, QAccessible::PageTabList) {}
    // Each tab was registered with Qt in child(), so it is deleted here by id along with the row.
    ~TabRow() override {
        for (QAccessible::Id id : std::as_const(tabs_))
            QAccessible::deleteAccessibleInterface(id);
    }

    // With 5 tabs and both arrows shown the row has 7 children: 0 to 4 are tabs, 5 and 6 the
    // arrows.
    int childCount() const override { return Tabs()->count() + ShownArrows().size(); }
    QAccessibleInterface* child(int index) const override {
        const int count = Tabs()->count();
        if (index < 0)
            return nullptr;
        // A tab's interface is made once per index and reused, so a reader gets the same object
        // and id each time; value() gives 0 for an index not yet made.
        if (index < count) {
            if (QAccessible::Id id = tabs_.value(index))
                return QAccessible::accessibleInterface(id);
            auto* tab = new PageTab(Tabs(), index);
            tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
            return tab;
        }
        const QList<QToolButton*> arrows = ShownArrows();
        return index - count < arrows.size()
                   ? QAccessible::queryAccessibleInterface(arrows[index - count])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        // A tab is known by its role and by having this row as its parent, and its place is its
        // index.
        if (child->role() == QAccessible::PageTab && child->parent() == this)
            return static_cast<const PageTab*>(child)->Index();
        const int arrow =
            static_cast<int>(ShownArrows().indexOf(qobject_cast<QToolButton*>(child->object())));
        return arrow < 0 ? -1 : Tabs()->count() + arrow;
    }
    // The reader's focus inside the row is the current tab; null when no tab is current.
    QAccessibleInterface* focusChild() const override {
        for (int i = 0; i < Tabs()->count(); ++i) {
            if (child(i)->state().focused)
                return child(i);
        }
        return nullptr;
    }
    // The row is named by its current tab's caption.
    QString text(QAccessible::Text what) const override {
        if (what == QAccessible::Name)
            return Tabs()->tabText(Tabs()->currentIndex());
        return {};
    }

private:
    QTabBar* Tabs() const { return static_cast<QTabBar*>(object()); }
    // The arrows are the bar's direct tool-button children; those hidden while every tab fits are
    // skipped, so the children's indexes stay without gaps.
    QList<QToolButton*> ShownArrows() const {
        QList<QToolButton*> shown;
        for (QToolButton* arrow : Tabs()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            if (arrow->isVisibleTo(Tabs()))
                shown << arrow;
        }
        return shown;
    }

    // Tab index to registered id, filled lazily by the const child(), hence mutable.
    mutable QHash<int, QAccessible::Id> tabs_;
};

// The pages' stack, read as Qt reads it but as a plain container, which a reader passes
// through without a word on the way into a page.
class PageStack : public QAccessibleWidget {
public:
    explicit PageStack(QStackedWidget* stack) : QAccessibleWidget(stack, QAccessible::Client) {}

    int childCount() const override { return Stack()->count(); }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < Stack()->count()
                   ? QAccessible::queryAccessibleInterface(Stack()->widget(index))
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? Stack()->indexOf(qobject_cast<QWidget*>(child->object())) : -1;
    }
    // Only the current page can lie under the point: the screen point is mapped into the page, and
    // a hidden stack or a point outside the page gives null.
    QAccessibleInterface* childAt(int x, int y) const override {
        QWidget* page = Stack()->currentWidget();
        if (!Stack()->isVisible() || !page ||
            !page->rect().contains(page->mapFromGlobal(QPoint(x, y))))
            return nullptr;
        return child(Stack()->currentIndex());
    }

private:
    QStackedWidget* Stack() const { return static_cast<QStackedWidget*>(object()); }
};

// Keeps the bar's tool tips, which carry the descriptions meant for readers, from ever showing,
// and makes arriving at the bar tell the current tab's focus.
class TabDescriptions : public QObject {
public:
    explicit TabDescriptions(QTabBar& tabs) : QObject(&tabs), tabs_(tabs) {
        tabs.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Swallowing the ToolTip event keeps the description from popping up.
        if (event->type() == QEvent::ToolTip)
            return true;
        // Qt tells the row's focus once the focus-in has been delivered; the current tab's
        // follows it.
        if (event->type() == QEvent::FocusIn && QAccessible::isActive())
            QMetaObject::invokeMethod(this, &TabDescriptions::FocusCurrentTab,
                                      Qt::QueuedConnection);
        // Every other event, the focus-in included, reaches the bar unchanged.
        return false;
    }

private:
    void FocusCurrentTab() {
        // By the time the queued call runs the focus may have left or every tab may be gone; then
        // nothing is told.
        if (!tabs_.hasFocus() || tabs_.currentIndex() < 0)
            return;
        QAccessibleEvent focus(&tabs_, QAccessible::Focus);
        // The child index makes the event about that tab, which a reader fetches through
        // TabRow::child.
        focus.setChild(tabs_.currentIndex());
        QAccessible::updateAccessibility(&focus);
    }

    QTabBar& tabs_;
};

// Each page, on being shown or hidden, tells its visibility and that of what is on it, once Qt
// has told their showing.
class PageVisibility : public QObject {
public:
    // Parented to the page, so it goes with it.
    explicit PageVisibility(QWidget& page) : QObject(&page), page_(page) {
        page.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
            QAccessible::isActive())
            QMetaObject::invokeMethod(this, &PageVisibility::Tell, Qt::QueuedConnection);
        return false;
    }

private:
    void Tell() {
        TellVisibleState(page_);
        for (QWidget* widget : page_.findChildren<QWidget*>())
            TellVisibleState(*widget);
    }

    QWidget& page_;
};

} // namespace

// Run once the pages exist: only pages present now get a PageVisibility, and a second call would
// add a second filter to the bar and to each page.
void ReadPages(QTabWidget& pages) {
    QTabBar* tabs = pages.tabBar();
    ReadWith(*tabs, [](QWidget* row) { return new TabRow(static_cast<QTabBar*>(row)); });
    new TabDescriptions(*tabs);
    // Without a direct stack child the stack is read as Qt reads it.
    if (auto* stack = pages.findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        ReadWith(*stack,
                 [](QWidget* read) { return new PageStack(static_cast<QStackedWidget*>(read)); });
    for (int i = 0; i < pages.count(); ++i)
        new PageVisibility(*pages.widget(i));
}

void DescribeTab(QTabWidget& pages, int index, const QString& description) {
    QTabBar* tabs = pages.tabBar();
    // An unchanged description tells nothing, so a reader does not hear it again.
    if (tabs->tabToolTip(index) == description)
        return;
    tabs->setTabToolTip(index, description);
    // The event names the tab by index, so a reader asks TabRow for that tab's new tool tip.
    QAccessibleEvent changed(tabs, QAccessible::DescriptionChanged);
    changed.setChild(index);
    QAccessible::updateAccessibility(&changed);
}
