#pragma once

#include <QProxyStyle>

// The classic page control's tabs: each one its caption with 5 pixels on either side, and
// 18 pixels high in the 8-point font, so that ten short captions share one row of a
// 593-pixel control. Everything else is drawn and measured as the desktop's style does it.
class ClassicTabStyle : public QProxyStyle {
public:
    // Owned by the widget it is set on.
    explicit ClassicTabStyle(QWidget* owner);

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};
