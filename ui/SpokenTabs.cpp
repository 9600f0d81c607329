/*
 * Makes a tab's tooltip serve as its spoken description, while one filter per tab bar swallows
 * tooltip events so the text never pops up.
 */
#include "ui/SpokenTabs.h"

#include <QEvent>
#include <QTabBar>

namespace {

class NoToolTips : public QObject {
public:
    explicit NoToolTips(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

} // namespace

void SpeakAsDescription(QTabBar& tabs, int index, const QString& text) {
    // Only a direct child counts, so repeated calls add no second filter.
    if (!tabs.findChild<NoToolTips*>(QString(), Qt::FindDirectChildrenOnly))
        tabs.installEventFilter(new NoToolTips(&tabs));
    tabs.setTabToolTip(index, text);
}
