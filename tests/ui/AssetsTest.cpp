/*
 * Checks the pictures compiled in as resources: each one opens and is read by Qt in its expected
 * format and size, the window icon draws the icon file's own pixels, and the JPEG and BMP files
 * keep the byte layout spelled out below. Bytes calls LoadAssets before opening a ":/" path, and
 * windowIconIsTheIconFile calls it before its own reads.
 */
#include "ui/controls/Picture.h"
#include "ui/look/WindowIcon.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

// The pictures compiled into the program are what the windows expect to draw.
class AssetsTest : public QObject {
    Q_OBJECT

    static QByteArray Bytes(const QString& resource) {
        // Called first so the ":/" resources are there before QFile looks for them; a file that
        // will not open gives an empty array, which the callers treat as missing.
        LoadAssets();
        QFile file(resource);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static quint32 U32(const QByteArray& bytes, int offset) {
        // BMP header fields are stored little-endian, so this reading does not depend on the
        // machine's byte order.
        return qFromLittleEndian<quint32>(bytes.constData() + offset);
    }
    static quint16 U16(const QByteArray& bytes, int offset) {
        return qFromLittleEndian<quint16>(bytes.constData() + offset);
    }

private slots:
    void picturesLoad_data() {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("photograph") << ":/jellyfish.jpg" << QByteArray("jpeg") << QSize(1024, 768);
        QTest::newRow("About icon") << ":/ProgramIcon.bmp" << QByteArray("bmp") << QSize(32, 32);
        QTest::newRow("program icon") << ":/ulmarika.ico" << QByteArray("ico") << QSize(32, 32);
    }
    void picturesLoad() {
        QFETCH(QString, resource);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        // The raw bytes are checked first so that a missing resource fails here, not later as an
        // unrecognised format.
        QVERIFY(!Bytes(resource).isEmpty());
        QImageReader reader(resource);
        QCOMPARE(reader.format(), format);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
    }

    // The window icon is compiled in as pixels; they must be the icon file's, mask and all.
    void windowIconIsTheIconFile() {
        LoadAssets();
        const QImage file =
            QImage(QStringLiteral(":/ulmarika.ico")).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!file.isNull());
        const QIcon icon = WindowIcon();
        QCOMPARE(icon.availableSizes(), QList<QSize>{file.size()});
        const QImage shown =
            icon.pixmap(file.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        // Both sides are converted to ARGB32 first, so this whole-image comparison also covers the
        // transparency mask.
        QCOMPARE(shown, file);
        QVERIFY(qAlpha(shown.pixel(0, 0)) == 0); // the corners are see-through
    }

    void photographIsABaselineJpeg() {
        const QByteArray jpeg = Bytes(QStringLiteral(":/jellyfish.jpg"));
        // FF D8 opens every JPEG; FF C0 starts a baseline frame and FF C2 a progressive one, so
        // the file must have the first marker and lack the second.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QVERIFY(jpeg.contains("\xFF\xC0"));
        QVERIFY(!jpeg.contains("\xFF\xC2"));
    }

    void aboutIconIsA16ColourUncompressedBitmap() {
        const QByteArray bmp = Bytes(QStringLiteral(":/ProgramIcon.bmp"));
        QVERIFY(bmp.startsWith("BM"));
        // Offset 2 holds the file size the header claims, and it must equal the real length.
        QCOMPARE(U32(bmp, 2), quint32(bmp.size()));
        QCOMPARE(U32(bmp, 14), 40u); // header size
        QCOMPARE(U32(bmp, 18), 32u); // width
        QCOMPARE(U32(bmp, 22), 32u); // height
        QCOMPARE(U16(bmp, 26), 1);   // planes
        QCOMPARE(U16(bmp, 28), 4);   // bits per pixel
        QCOMPARE(U32(bmp, 30), 0u);  // no compression
        const quint32 colours = U32(bmp, 46);
        // A colours-used count of zero means the full 2^4 = 16-entry table, so both accepted
        // values leave 16 palette entries of 4 bytes each.
        QVERIFY(colours == 0 || colours == 16);
        QCOMPARE(U32(bmp, 10), 14u + 40u + 16u * 4u); // pixels follow the 16-colour table
        // Each 32-pixel row at 4 bits is 16 bytes, already a multiple of four, so the pixels take
        // 32 * 16 = 512 bytes and the whole file 14 + 40 + 64 + 512 = 630.
        QCOMPARE(bmp.size(), int(14 + 40 + 16 * 4 + 32 * 16));
    }
};

QTEST_MAIN(AssetsTest)
#include "AssetsTest.moc"
