// Writes a picture's pixels as C++ source, so that the program can show it without an image
// reader: the first picture read through one makes Qt load every image-format plug-in there is.
//
//   iconpixels PICTURE OUT-FILE
//
// OUT-FILE defines WindowIconSize and WindowIconPixels, one 0xAARRGGBB word per pixel, row by
// row from the top; the picture must be square.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv); // finds the image plug-ins for PICTURE
    if (argc != 3) {
        std::fprintf(stderr, "usage: iconpixels PICTURE OUT-FILE\n");
        return 2;
    }
    QImage picture;
    if (!picture.load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "iconpixels: cannot read %s\n", argv[1]);
        return 1;
    }
    if (picture.width() != picture.height()) {
        std::fprintf(stderr, "iconpixels: %s is not square\n", argv[1]);
        return 1;
    }
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    QByteArray source = "// Made by iconpixels from " +
                        QFileInfo(QString::fromLocal8Bit(argv[1])).fileName().toUtf8() +
                        "; do not edit.\n";
    source += "constexpr int WindowIconSize = " + QByteArray::number(picture.width()) + ";\n";
    source += "constexpr std::uint32_t WindowIconPixels[] = {\n";
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        source += "   ";
        for (int x = 0; x < picture.width(); ++x)
            source += " 0x" + QByteArray::number(row[x], 16).rightJustified(8, '0') + ',';
        source += '\n';
    }
    source += "};\n";
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(source) != source.size()) {
        std::fprintf(stderr, "iconpixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
