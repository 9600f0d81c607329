/*
 * Renders the three pictures and writes them into the folder named by the only argument: a JPEG
 * scene, a 4-bit BMP program icon and a 4-bit ICO application icon. The process exits with 2 on
 * wrong usage, with 1 if the folder or any file cannot be written or if drawing throws, and with 0
 * otherwise.
 */
#include "bmp4.h"
#include "ico4.h"
#include "pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>

#include <cstdio>
#include <exception>

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // A short write counts as a failure, just like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool writeJpeg(const QString &path, const QImage &image) {
    QImageWriter writer(path, "jpg");
    writer.setQuality(85);
    writer.setProgressiveScanWrite(false); // some viewers and old decoders want baseline
    writer.setOptimizedWrite(true);        // smaller Huffman tables, still baseline
    if (!writer.write(image)) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    // Only the image-format plugins are needed; no window system.
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <output-folder>\n");
        return 2;
    }
    // fromLocal8Bit decodes the argument in the system's local encoding.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath creates the folder and any missing parents, and also succeeds when the folder already
    // exists.
    if (!out.mkpath(".")) {
        std::fprintf(stderr, "assetgen: cannot create %s\n", argv[1]);
        return 1;
    }
    try {
        // && stops at the first failed write, so any later pictures are neither drawn nor written.
        const bool ok =
            writeJpeg(out.filePath("jellyfish.jpg"), drawJellyfish()) &&
            writeBytes(out.filePath("ProgramIcon.bmp"), encodeBmp4(drawProgramIcon())) &&
            writeBytes(out.filePath("ulmarika.ico"), encodeIco4(drawAppIcon()));
        return ok ? 0 : 1;
    } catch (const std::exception &e) {
        // The std::invalid_argument that pixelArt throws for a ragged row or an unknown letter
        // ends up here.
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
}
