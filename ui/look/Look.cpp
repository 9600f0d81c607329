#include "ui/look/Look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace {

// The sans families with Cyrillic of the fonts' packages that the program depends on.
const QString Liberation = QStringLiteral("Liberation Sans");
const QString DejaVu = QStringLiteral("DejaVu Sans");

// Asking first for a family that is not installed costs a search for a substitute on every
// new font, so it is asked for only where it is there. Looked up among the installed families
// by name: hasFamily would first run the family through the font configuration's rules.
const QStringList& WindowFamilies() {
    static const QStringList families = [] {
        QStringList list{Liberation, DejaVu};
        if (QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"),
                                               Qt::CaseInsensitive))
            list.prepend(QStringLiteral("MS Sans Serif"));
        return list;
    }();
    return families;
}

} // namespace

QFont WindowFont(int pixelSize, FontStyle style) {
    QFont font;
    font.setFamilies(WindowFamilies());
    // Every text the windows show, and every character the name boxes take, is in these
    // fonts: no fallback list to build for each new font.
    font.setStyleHint(QFont::SansSerif, QFont::NoFontMerging);
    font.setPixelSize(pixelSize);
    font.setBold(style != FontStyle::Regular);
    font.setItalic(style == FontStyle::BoldItalic);
    return font;
}

QFont SystemFont(const char* className) {
    QFont font = QApplication::font(className);
#ifdef Q_OS_WIN
    // Windows' font database gives a serif font for a family it lacks (Wine's dialog font has
    // none); elsewhere the font configuration finds a sans with Cyrillic for any family by
    // itself, and a list of families there would only cost a search at every new font.
    if (!QFontInfo(font).exactMatch()) {
        // DejaVu Sans first: it has the arrows of the class window's sort orders.
        font.setFamilies({font.family(), DejaVu, Liberation});
        font.setStyleHint(QFont::SansSerif);
    }
#endif
    return font;
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

void DrawBevel(QPainter& painter, const QRect& rect, Bevel bevel, const QWidget* widget) {
    const QPalette& palette = widget->palette();
    const QColor light = palette.color(QPalette::Light);
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor& topLeft = bevel == Bevel::Raised ? light : shadow;
    const QColor& bottomRight = bevel == Bevel::Raised ? shadow : light;
    painter.save();
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();
}

// The tab after question 4's middle dot is drawn as a gap of four spaces: a radio button
// shows its text on one line and would draw a tab as nothing at all.
QString BankText(std::string_view utf8) {
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    text.replace(QLatin1Char('\t'), QStringLiteral("    "));
    return text;
}
