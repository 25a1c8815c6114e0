/*
 * Checks that a file name made of arbitrary bytes survives the way into a QString and back, and
 * that the file functions then reach the right file under it. Names from raw bytes, command-line
 * arguments and dropped URLs are compared with the bytes expected. The disk test makes its input
 * and lists folders with POSIX calls, so the outcome is judged without the conversion being
 * tested. It works below a temporary folder that the class owns and deletes after the last test.
 */
#include "filename.h"
#include "regularfile.h"
#include "safeoutput.h"

#include "testmain.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

using namespace qbx;

namespace {

// The names of a folder as the system holds them.
QList<QByteArray> folderBytes(const QByteArray &folder) {
    QList<QByteArray> names;
    // A folder that cannot be opened gives an empty list, the same as an empty folder.
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    // readdir promises no order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

bool createBytes(const QByteArray &path, const QByteArray &content) {
    // O_EXCL fails on a name that is already there, so success means a new file under exactly
    // these bytes.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    // close comes first in the condition, so the descriptor is released even after a short write.
    return ::close(fd) == 0 && written;
}

} // namespace

class TestFileNames : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    // QTemporaryDir cannot name what it would remove here.
    void cleanupTestCase() {
        // FTW_DEPTH hands over a folder's content before the folder, which must be empty to be
        // removed. FTW_PHYS keeps the walk from following links out of the tree.
        const auto remove = [](const char *path, const struct stat *, int, FTW *) {
            return ::remove(path);
        };
        ::nftw(QFile::encodeName(dir.path()).constData(), remove, 16, FTW_DEPTH | FTW_PHYS);
    }

    // Every byte string comes back as it went; UTF-8 gives Qt's own text.
    void bytesSurviveTheText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ASCII") << QByteArray("/tmp/V3.5-2026.daV") << true;
        QTest::newRow("Polish letters") << QByteArray("Łódź wyniki.daH") << true;
        QTest::newRow("four-byte letter") << QByteArray("a\xf0\x9f\x9a\xa4.daO") << true;
        // The literal is split because a hex escape takes in all hex digits that follow, and b is
        // one.
        QTest::newRow("0xff 0xfe") << QByteArray("a\xff\xfe"
                                                 "b.daV")
                                   << false;
        QTest::newRow("Windows-1250 letter") << QByteArray("\xa3\xf3\x64\x9f.daV") << false;
        // Decoded carelessly, c0 af gives 0x2f, a slash, which would split the name into two path
        // parts.
        QTest::newRow("overlong slash") << QByteArray("x\xc0\xafy") << false;
        // ed b2 80 works out to U+DC80, a lone low surrogate, which UTF-8 does not allow.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80") << false;
        // The bits add up to 0x110000, one past the last code point.
        QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
        QTest::newRow("cut sequence at the end") << QByteArray("abc\xe2\x82") << false;
        QTest::newRow("lead byte before ASCII") << QByteArray("\xc5z") << false;
        QTest::newRow("every high byte") << [] {
            QByteArray all;
            // The counter is an int because a char could never pass 0xff and end the loop.
            for (int b = 0x80; b <= 0xff; ++b)
                all += char(b);
            return all;
        }() << false;
    }
    void bytesSurviveTheText() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        const QString name = fileNameFromBytes(bytes);
        QCOMPARE(fileNameBytes(name), bytes);
        if (utf8)
            QCOMPARE(name, QString::fromUtf8(bytes));
        else
            QVERIFY(QFile::encodeName(name) != bytes); // what Qt alone would lose
    }

    void argumentsKeepTheirBytes() {
        const char *argv[] = {"qbxreport", "--list", "a\xff.daV", "\xc5\xbc.daO"};
        const QStringList args = argumentsFromArgv(4, argv);
        QCOMPARE(args.size(), 4);
        // ff occurs nowhere in UTF-8, so this argument shows the bytes kept, while the next one
        // shows valid UTF-8 read as usual.
        QCOMPARE(fileNameBytes(args[2]), QByteArray("a\xff.daV"));
        QCOMPARE(args[3], QString::fromUtf8("ż.daO"));
    }

    // A file and a folder named with bytes that are not UTF-8 are read, written, created and
    // removed under their own names.
    void filesNamedWithAnyBytes() {
        const QByteArray folder = QFile::encodeName(dir.path()) + "/f\xfe";
        const QByteArray input = folder + "/in\xff.daV";
        QVERIFY(makeFolderPath(fileNameFromBytes(folder + "/sub\xff/deeper")));
        // Only the top level is listed, so "deeper" does not appear.
        QCOMPARE(folderBytes(folder), QList<QByteArray>{"sub\xff"});
        QVERIFY(createBytes(input, "results"));

        const RegularFileRead read = readRegularFile(fileNameFromBytes(input), 100);
        QCOMPARE(read.problem, RegularFileRead::None);
        QCOMPARE(read.bytes, QByteArray("results"));
        QVERIFY(fileVersionOf(fileNameFromBytes(input)).exists);

        const QString output = fileNameFromBytes(folder + "/out\xfe.txt");
        QString error;
        QVERIFY2(writeFileSafely(output, "text", {fileNameFromBytes(input)}, error),
                 qPrintable(error));
        QVERIFY2(writeFileSafely(output, "again", {}, error), qPrintable(error)); // replaced
        // Here the target is also in the list of files passed along, and the write has to be
        // refused.
        QVERIFY(!writeFileSafely(fileNameFromBytes(input), "x", {fileNameFromBytes(input)}, error));
        // The exact list also shows that neither the replacing nor the refused write left a helper
        // file behind.
        QCOMPARE(folderBytes(folder), (QList<QByteArray>{"in\xff.daV", "out\xfe.txt", "sub\xff"}));
        QCOMPARE(readRegularFile(output, 100).bytes, QByteArray("again"));
        QVERIFY(removeFile(output));
        // The name is gone by now, so a second removal must report failure.
        QVERIFY(!removeFile(output));
    }

    // A dropped file's URL carries the name's bytes percent-encoded.
    void droppedUrlsKeepTheirBytes_data() {
        QTest::addColumn<QByteArray>("uri");
        // Empty bytes mean that the URL names no local file.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("0xff 0xfe") << QByteArray("file:///tmp/a%FF%FEb.daV")
                                   << QByteArray("/tmp/a\xff\xfe"
                                                 "b.daV");
        QTest::newRow("UTF-8 and a blank") << QByteArray("file:///tmp/%C5%81%C3%B3d%C5%BA%20x.daH")
                                           << QByteArray("/tmp/Łódź x.daH");
        QTest::newRow("percent sign")
            << QByteArray("file:///tmp/100%25.daO") << QByteArray("/tmp/100%.daO");
        QTest::newRow("not a file") << QByteArray("https://example.org/a.daV") << QByteArray();
    }
    void droppedUrlsKeepTheirBytes() {
        QFETCH(QByteArray, uri);
        QFETCH(QByteArray, bytes);
        const QUrl url = QUrl::fromEncoded(uri);
        QCOMPARE(fileNameBytes(localFileName(url)), bytes);
        // Invalid bytes turn into U+FFFD in fromUtf8 and come back different, so only valid UTF-8
        // names are compared with Qt's own answer.
        if (!bytes.isEmpty() && QString::fromUtf8(bytes).toUtf8() == bytes)
            QCOMPARE(localFileName(url), url.toLocalFile()); // as Qt gives it
    }
};

QBX_TEST_CLASS(TestFileNames)
#include "test_filenames.moc"
