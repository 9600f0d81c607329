// Writes the program's 32x32 icon as the PNGs of the hicolor theme.
//
//   iconpng ICON OUT-FOLDER SIZE...
//
// Each SIZE lands in OUT-FOLDER/SIZExSIZE/apps/ulmarika.png. The icon is pixel art, so it is
// scaled by nearest neighbour: every pixel stays one of its 16 colours, nothing is blurred.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv); // finds the ICO image plugin
    if (argc < 4) {
        std::fprintf(stderr, "usage: iconpng ICON OUT-FOLDER SIZE...\n");
        return 2;
    }
    QImage icon;
    if (!icon.load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "iconpng: cannot read %s\n", argv[1]);
        return 1;
    }
    icon = icon.convertToFormat(QImage::Format_ARGB32);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "iconpng: bad size %s\n", argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QString file = folder + QStringLiteral("/ulmarika.png");
        const QImage scaled = size == icon.width()
            ? icon
            : icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!QDir().mkpath(folder) || !scaled.save(file, "PNG")) {
            std::fprintf(stderr, "iconpng: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
