#include "ui/look/ClassicTabStyle.h"

#include <QWidget>

namespace {

// Both sides together. The classic control has 6 on each side around captions in MS Sans
// Serif; its Liberation Sans substitute is wider, and with 5 the ten captions still fit.
constexpr int CaptionMargins = 10;
constexpr int CaptionLeading = 6; // over the font's height: 12 + 6 in the 8-point font

} // namespace

ClassicTabStyle::ClassicTabStyle(QWidget* owner) {
    // Qt gives it a base of its own, of the desktop's style or the one -style names; the
    // widget owns the pair.
    setParent(owner);
    owner->setStyle(this);
}

int ClassicTabStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                 const QWidget* widget) const {
    switch (metric) {
    case PM_TabBarTabHSpace:
        return CaptionMargins;
    case PM_TabBarTabVSpace:
        return CaptionLeading;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

// The tab bar asks with the caption's size and the two spaces above already added; styles
// that pad a tab further would widen the row past the control.
QSize ClassicTabStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                        const QSize& size, const QWidget* widget) const {
    if (type == CT_TabBarTab)
        return size;
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}
