/*
 * Checks how JPEG bytes become a QImage, with the bundled splash picture as the sound input.
 * initTestCase reads that picture into splash_ before anything else runs, and later tests cut
 * their damaged inputs from it. Decoding of bad bytes runs under an OutputRecorder, so a complaint
 * on stderr or through Qt's messages fails the test just as a wrong picture does.
 */
#include "jpegimage.h"
#include "quiet.h"
#include "systemplatform.h"
#include "testmain.h"

#include <QColor>
#include <QFile>
#include <QTest>

class JpegImageTest : public QObject {
    Q_OBJECT

private:
    QByteArray splash_;

private slots:
    void initTestCase() {
        qbx::initAssets();
        QFile file(QStringLiteral(":/assets/splash.jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        splash_ = file.readAll();
    }

    void decodesTheSplash() {
        const QImage image = qbx::loadJpegFile(QStringLiteral(":/assets/splash.jpg"));
        QCOMPARE(image.size(), QSize(744, 353));
        QCOMPARE(image.format(), QImage::Format_RGB888);
        // The sky at the top is blue: red and blue not swapped.
        const QColor sky = image.pixelColor(10, 5);
        QVERIFY2(sky.blue() > sky.red() + 60, qPrintable(sky.name()));
    }

    void rejectsWhatIsNoJpeg_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("this is not a picture at all\n").repeated(40);
        QTest::newRow("start marker only") << QByteArray("\xff\xd8", 2);
        // QtTest calls this function after initTestCase, so splash_ is already filled.
        QTest::newRow("cut inside the header") << splash_.left(40);
        QFile png(QStringLiteral(":/assets/about.png"));
        QVERIFY(png.open(QIODevice::ReadOnly));
        QTest::newRow("png picture") << png.readAll();
    }
    void rejectsWhatIsNoJpeg() {
        QFETCH(QByteArray, data);
        OutputRecorder output;
        const QImage image = qbx::decodeJpeg(data);
        // stop() gives stderr back before the comparison, so a failure report is not swallowed by
        // the recorder.
        QCOMPARE(output.stop(), QString());
        QVERIFY(image.isNull());
    }

    void missingFileGivesNullImage() {
        QVERIFY(qbx::loadJpegFile(QStringLiteral("/nonexistent/splash.jpg")).isNull());
    }

    void truncatedPictureKeepsTheDecodedRows() {
        const QImage full = qbx::decodeJpeg(splash_);
        OutputRecorder output;
        const QImage cut = qbx::decodeJpeg(splash_.left(splash_.size() / 2));
        QCOMPARE(output.stop(), QString());
        QCOMPARE(cut.size(), full.size());
        for (int y = 0; y < 40; ++y) {
            // A row is 744 pixels of 3 bytes, 2232 bytes in all; only pixel bytes are compared,
            // not bytesPerLine().
            QVERIFY2(std::equal(full.constScanLine(y), full.constScanLine(y) + qsizetype(744) * 3,
                                cut.constScanLine(y)),
                     qPrintable(QStringLiteral("row %1").arg(y)));
        }
        // Where the data ran out libjpeg fills in neutral grey.
        const int last = cut.height() - 1;
        // Steps of 31 sample 24 columns, from 0 to 713; the tolerance of 2 leaves room for
        // rounding in the colour conversion.
        for (int x = 0; x < cut.width(); x += 31) {
            const QColor c = cut.pixelColor(x, last);
            QVERIFY2(qAbs(c.red() - 128) <= 2 && qAbs(c.green() - 128) <= 2 &&
                         qAbs(c.blue() - 128) <= 2,
                     qPrintable(c.name()));
        }
    }
};

QBX_TEST_CLASS(JpegImageTest)
#include "test_jpegimage.moc"
