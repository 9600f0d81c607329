// Prints the font each of the windows' fonts resolves to on this system: the family asked
// for first, and what the system's font database gives for it.
//
//   fontprobe
#include "ui/look/Look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool msSansSerif =
        QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive);
    std::printf("MS Sans Serif installed: %s\n", msSansSerif ? "yes" : "no");
    const struct {
        const char* name;
        int pixels;
        FontStyle style;
    } fonts[] = {
        {"8 pt", Font8pt, FontStyle::Regular},
        {"10 pt bold", Font10pt, FontStyle::Bold},
        {"12 pt", Font12pt, FontStyle::Regular},
        {"12 pt bold italic", Font12pt, FontStyle::BoldItalic},
    };
    for (const auto& font : fonts) {
        const QFont asked = WindowFont(font.pixels, font.style);
        const QByteArray families = asked.families().join(QStringLiteral(", ")).toUtf8();
        const QFontInfo got(asked);
        const QByteArray family = got.family().toUtf8();
        std::printf("%s: asked %s %d px; got %s %d px%s%s\n", font.name, families.constData(),
                    font.pixels, family.constData(), got.pixelSize(), got.bold() ? " bold" : "",
                    got.italic() ? " italic" : "");
        std::fflush(stdout);
    }
    return 0;
}
