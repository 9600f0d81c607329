#pragma once

class QString;
class QTabWidget;

// How a screen reader reads a row of page tabs and its pages, installed once on the tab widget
// once its pages are added:
// - the row holds the tabs (and its scroll arrows only while they are shown), so a tab's place
//   is counted among the tabs;
// - a tab's description is its tool tip, which nothing shows: a reader says it on arriving at
//   the tab, after its caption. The row's own focus is told as its current tab's, as Qt tells
//   it when the current tab changes, so that arriving at the row says the tab and its text;
// - the pages' stack is no container of its own to be announced on the way into a page;
// - a page, and what is on it, say they are visible whenever they are shown or hidden,
//   however that came about.
void ReadPages(QTabWidget& pages);

// Gives tab index a new description and tells a reader of the change.
void DescribeTab(QTabWidget& pages, int index, const QString& description);
