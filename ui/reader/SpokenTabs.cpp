#include "ui/reader/SpokenTabs.h"

#include <QAccessible>
#include <QEvent>
#include <QTabBar>

namespace {

class TabDescriptions : public QObject {
public:
    explicit TabDescriptions(QTabBar& tabs) : QObject(&tabs), tabs_(tabs) {
        tabs.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ToolTip)
            return true;
        // Qt tells the row's focus once the focus-in has been delivered; the current tab's
        // follows it.
        if (event->type() == QEvent::FocusIn && QAccessible::isActive())
            QMetaObject::invokeMethod(this, &TabDescriptions::FocusCurrentTab,
                                      Qt::QueuedConnection);
        return false;
    }

private:
    void FocusCurrentTab() {
        if (!tabs_.hasFocus() || tabs_.currentIndex() < 0)
            return;
        QAccessibleEvent focus(&tabs_, QAccessible::Focus);
        focus.setChild(tabs_.currentIndex());
        QAccessible::updateAccessibility(&focus);
    }

    QTabBar& tabs_;
};

} // namespace

void SpeakToolTips(QTabBar& tabs) {
    new TabDescriptions(tabs);
}
