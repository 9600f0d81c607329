#pragma once

#include <QProxyStyle>

// The application's style as the system gives it, with one change: the menu bar's overflow
// button gets an icon that is read from its files the first time it is drawn or measured.
// Every menu bar builds that button with its icon, yet it shows only when the menus do not
// fit; reading the icon at once costs the start an image reader and three files.
class ProgramStyle : public QProxyStyle {
public:
    // Takes the application's current style as its base and becomes the application's style.
    static void Install();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                       const QWidget* widget) const override;

private:
    using QProxyStyle::QProxyStyle;
};
