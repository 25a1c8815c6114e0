/*
 * Exercises the replacement of an output file as a single step: content goes into a temporary, and
 * only a commit that succeeds changes the target. writeFileSafely() is run against links, file
 * modes, a full device and a FIFO, while SafeOutputFile is taken through prepare(), a write to
 * temporaryPath() and then commit() or plain destruction. Most checks pair the bytes at the target
 * with a folder listing, so that a temporary left behind fails the case as well. minimalPdf()
 * supplies the intact PDF, and damaged copies of it show which defect pdfCompletenessProblem()
 * reports.
 */
#include "safeoutput.h"

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace qbx;

namespace {

// A file that cannot be opened gives a marker text instead of an empty array, so a missing file
// can't pass for an empty one in a comparison.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Opening with WriteOnly truncates an existing file in place, so its inode and mode stay. A
// fixture that cannot be written ends the whole run through qFatal(), because the checks after it
// would mean nothing.
void write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

// Everything in a folder, the hidden temporaries included.
QStringList entries(const QString &folder) {
    // QDir::System is needed for FIFOs and dangling links, which the other filters leave out.
    // Sorting by name lets two listings be compared as plain lists.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Keeps the permission bits with setuid, setgid and sticky, and drops the file type. Links are
// followed, and -1 stands for a failed stat(), which no real mode can equal.
int modeOf(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A complete PDF of one empty object whose startxref points at its xref section.
QByteArray minimalPdf(const QByteArray &end = "%%EOF\n") {
    // The header line is 9 bytes long, so object 1 starts at offset 9, the number in its xref
    // entry below. Changing the header means changing that entry.
    QByteArray pdf = "%PDF-1.4\n1 0 obj\n<< >>\nendobj\n";
    // Taken before the xref section is appended, so it is that section's own offset: 9 + 8 + 6 + 7
    // = 30 bytes come before it.
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \ntrailer\n<< /Size 2 >>\n";
    pdf += "startxref\n" + QByteArray::number(xref) + "\n" + end;
    return pdf;
}

} // namespace

// The shared dir serves modes() alone. Cases that compare a whole folder listing make their own
// QTemporaryDir, so files of other cases or rows can't appear in it.
class TestSafeOutput : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // The link stays a link and the file it leads to gets the content, also when it is still
    // to be made.
    void symbolicLinksAreFollowed_data() {
        QTest::addColumn<QString>("linkTarget"); // relative to the folder
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("existing file") << QString("real.txt") << true;
        QTest::newRow("dangling link") << QString("made.txt") << false;
        QTest::newRow("link into a subfolder") << QString("sub/real.txt") << true;
    }
    void symbolicLinksAreFollowed() {
        QFETCH(QString, linkTarget);
        QFETCH(bool, fileExists);
        QTemporaryDir d;
        QVERIFY(QDir(d.path()).mkpath("sub"));
        if (fileExists)
            write(d.filePath(linkTarget), "old");
        const QString link = d.filePath("link.txt");
        // The link text is relative and is resolved against the folder of the link, not the
        // working directory of the test. In the dangling row it names a file that does not exist
        // until the write.
        QVERIFY(QFile::link(linkTarget, link)); // a relative link
        QString error;
        QVERIFY2(writeFileSafely(link, "new", {}, error), qPrintable(error));
        QVERIFY(QFileInfo(link).isSymbolicLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), d.filePath(linkTarget));
        QCOMPARE(readAll(d.filePath(linkTarget)), QByteArray("new"));
        // The temporaries are looked for by a leading dot before the name of the link or of its
        // target; "link.txt" and "real.txt" themselves don't contain ".link" or ".real".
        QVERIFY(!entries(d.path()).join(' ').contains(".link") &&
                !entries(d.path()).join(' ').contains(".real"));
    }

    void modes_data() {
        QTest::addColumn<int>("existingMode"); // -1: a new file
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("expected");
        // A new file gets 0666 without the umask bits: 0666 & ~022 = 0644, and 0666 & ~077 = 0600.
        // An existing file keeps its own mode whatever the umask is.
        QTest::newRow("new, umask 022") << -1 << 022 << 0644;
        QTest::newRow("new, umask 077") << -1 << 077 << 0600;
        QTest::newRow("existing 0640 keeps it") << 0640 << 022 << 0640;
        QTest::newRow("existing 0666 keeps it under umask 077") << 0666 << 077 << 0666;
    }
    void modes() {
        QFETCH(int, existingMode);
        QFETCH(int, umask);
        QFETCH(int, expected);
        // The rows share one folder, so both numbers go into the name to keep a new file really
        // new. They are printed in decimal: 0640 with umask 022 gives "mode-416-18".
        const QString path = dir.filePath(QString("mode-%1-%2").arg(existingMode).arg(umask));
        if (existingMode >= 0) {
            write(path, "old");
            // chmod() ignores the umask, so the fixture gets exactly the mode of the row, which
            // creating the file would not ensure.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(existingMode)) == 0);
        }
        // The umask belongs to the whole process. It is put back before the first check of the
        // result, because a failing QVERIFY2 returns at once and would leave the later cases with
        // the changed umask.
        const mode_t before = ::umask(mode_t(umask));
        QString error;
        const bool written = writeFileSafely(path, "new", {}, error);
        ::umask(before);
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(readAll(path), QByteArray("new"));
        // Compared as octal text, so a failure prints 644 and not 420.
        QCOMPARE(QString::number(modeOf(path), 8), QString::number(expected, 8));
    }

    // Without a commit that succeeds the old file stays byte for byte and no temporary is
    // left; a failing check says why.
    void noCommitKeepsTheOldFile_data() {
        QTest::addColumn<int>("how"); // 0 failing check, 1 incomplete PDF, 2 never committed
        QTest::addColumn<QString>("message");
        QTest::newRow("failing check") << 0 << QString("the content is wrong");
        QTest::newRow("truncated PDF") << 1 << QString("does not end with %%EOF");
        QTest::newRow("destroyed without a commit") << 2 << QString();
    }
    void noCommitKeepsTheOldFile() {
        QFETCH(int, how);
        QFETCH(QString, message);
        QTemporaryDir d;
        const QString target = d.filePath("report.pdf");
        const QByteArray old = minimalPdf();
        write(target, old);
        {
            SafeOutputFile file(target, {});
            QVERIFY2(file.prepare(), qPrintable(file.error()));
            // The temporary has to lie in the folder of the target, since a rename can only
            // replace a file within one file system.
            QCOMPARE(QFileInfo(file.temporaryPath()).absolutePath(), d.path());
            QCOMPARE(QFileInfo(file.temporaryPath()).size(), 0);
            // Cutting 7 bytes removes "%%EOF\n" and the newline before it, so the content ends in
            // the digits of the startxref offset. All three rows write this same cut content; only
            // the way they end differs.
            write(file.temporaryPath(), old.left(old.size() - 7));
            if (how == 0) {
                QVERIFY(!file.commit(
                    [](const QByteArray &) { return QString("the content is wrong"); }));
            } else if (how == 1) {
                QVERIFY(!file.commit(pdfCompletenessProblem));
            }
            // A refused commit has to clean up at once, so the folder is listed while the object
            // still exists. The row without a commit is checked after the closing brace, when the
            // destructor has run.
            if (how != 2) {
                QVERIFY2(file.error().contains(target) && file.error().contains(message),
                         qPrintable(file.error()));
                QCOMPARE(entries(d.path()), QStringList{"report.pdf"});
            }
        }
        QCOMPARE(readAll(target), old);
        QCOMPARE(entries(d.path()), QStringList{"report.pdf"});
    }

    // prepare() refuses before it makes anything: a folder, or an input reached any way.
    void refusedTargets_data() {
        QTest::addColumn<QString>("output"); // relative to the fixture folder
        QTest::addColumn<QString>("message");
        QTest::newRow("folder") << QString("sub") << QString("is a folder");
        QTest::newRow("input by another spelling")
            << QString("sub/../data.daV") << QString("an input of this run");
        QTest::newRow("link to the input") << QString("link.pdf") << QString("symbolic link");
        QTest::newRow("through a linked folder")
            << QString("linkedsub/konfig.da0") << QString("symbolic link");
        QTest::newRow("dangling link to a missing input")
            << QString("missing.pdf") << QString("symbolic link");
        QTest::newRow("hard link") << QString("hard.pdf") << QString("hard link");
        // Same file name as an input but in another folder, so prepare() must accept it: the
        // comparison can't rest on the name alone. The empty message marks the row as accepted.
        QTest::newRow("another file") << QString("sub/data.daV") << QString();
    }
    void refusedTargets() {
        QFETCH(QString, output);
        QFETCH(QString, message);
        QTemporaryDir d;
        const QDir f(d.path());
        QVERIFY(f.mkpath("sub"));
        write(f.filePath("data.daV"), "results");
        write(f.filePath("sub/konfig.da0"), "configuration");
        QVERIFY(QFile::link("data.daV", f.filePath("link.pdf")));
        QVERIFY(QFile::link("sub", f.filePath("linkedsub")));
        // none.da0 is never created but is listed among the inputs, so this link must be
        // recognised by where it leads and not by comparing existing files.
        QVERIFY(QFile::link("none.da0", f.filePath("missing.pdf")));
        QVERIFY(::link(QFile::encodeName(f.filePath("data.daV")).constData(),
                       QFile::encodeName(f.filePath("hard.pdf")).constData()) == 0);
        const QStringList inputs{f.filePath("data.daV"), f.filePath("sub/konfig.da0"),
                                 f.filePath("none.da0")};
        // Both folders are listed before the object exists, so anything a refused prepare()
        // creates in either of them shows up as a difference.
        const QStringList before = entries(d.path()) + entries(f.filePath("sub"));

        SafeOutputFile file(f.filePath(output), inputs);
        const bool prepared = file.prepare();
        QCOMPARE(prepared, message.isEmpty());
        if (!prepared) {
            QVERIFY2(file.error().contains(message), qPrintable(file.error()));
            QCOMPARE(entries(d.path()) + entries(f.filePath("sub")), before);
        }
        QCOMPARE(readAll(f.filePath("data.daV")), QByteArray("results"));
        QCOMPARE(readAll(f.filePath("sub/konfig.da0")), QByteArray("configuration"));
    }

    // A target that cannot be renamed over gets a copy, every write checked: a full device
    // fails with the system's reason, a FIFO gets the bytes and stays a FIFO. The temporary
    // is made in the system's temporary folder and removed.
    void devicesAndFifosAreWrittenInto() {
        QTemporaryDir tmp;
        // Both folders are made before TMPDIR changes. Made later, d would lie inside tmp and
        // spoil the listings of tmp that must be empty.
        QTemporaryDir d;
        const QByteArray savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        // A scope guard, because each failing check returns early and the changed TMPDIR would
        // otherwise reach the following cases.
        const auto restore = qScopeGuard([&] { qputenv("TMPDIR", savedTmp); });

        QString error;
        // Each write to /dev/full fails with ENOSPC, so the expected reason is built from
        // strerror() and not from a fixed text that would depend on the locale.
        QVERIFY(!writeFileSafely("/dev/full", "content", {}, error));
        QVERIFY2(error.contains("/dev/full") &&
                     error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(error));
        QVERIFY(entries(tmp.path()).isEmpty());

        const QString fifo = d.filePath("fifo");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QProcess reader; // writes to a file, so that the pipe never fills while we write
        reader.setStandardOutputFile(tmp.filePath("received"));
        // The reader is started first because opening a FIFO for writing normally blocks until
        // someone has it open for reading.
        reader.start("cat", {fifo});
        QVERIFY(reader.waitForStarted());
        // One document is 120 bytes, so this makes 360000 bytes, against the 65536 of a usual
        // Linux pipe. The write can finish only if it carries on while the reader drains the pipe.
        const QByteArray content = minimalPdf().repeated(3000); // more than a pipe holds
        QVERIFY2(writeFileSafely(fifo, content, {}, error), qPrintable(error));
        // cat ends when the last writer closes the FIFO, so this also shows that the write side
        // was closed.
        QVERIFY(reader.waitForFinished(10000));
        QCOMPARE(readAll(tmp.filePath("received")), content);
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        QCOMPARE(entries(d.path()), QStringList{"fifo"});
        QCOMPARE(entries(tmp.path()), QStringList{"received"});
    }

    void pdfCompleteness_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem"); // empty: complete
        const QByteArray pdf = minimalPdf();
        QTest::newRow("complete") << pdf << QString();
        QTest::newRow("CRLF after %%EOF") << minimalPdf("%%EOF\r\n") << QString();
        QTest::newRow("empty") << QByteArray() << QString("empty");
        QTest::newRow("no header") << pdf.mid(1) << QString("%PDF-");
        // Three bytes less leave "%%E" at the end, an end marker that is only partly written.
        QTest::newRow("cut before %%EOF") << pdf.left(pdf.size() - 3) << QString("%%EOF");
        QTest::newRow("zeros after %%EOF") << pdf + QByteArray(16, '\0') << QString("%%EOF");
        QByteArray lostMiddle = pdf;
        // Removes " obj\n<" from the first object. The xref section moves from offset 30 to 24
        // while startxref still says 30; header and end marker stay intact, so only following the
        // offset finds the loss.
        lostMiddle.remove(12, 6); // the xref section moved up, the trailer still points below
        QTest::newRow("a write lost in the middle") << lostMiddle << QString("cross-reference");
        QByteArray noOffset = pdf;
        // Gives "startxref\nx30": the keyword is there but no number follows it directly.
        noOffset.replace("startxref\n", "startxref\nx");
        QTest::newRow("no startxref number") << noOffset << QString("startxref");
    }
    void pdfCompleteness() {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        const QString found = pdfCompletenessProblem(content);
        if (problem.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QVERIFY2(found.contains(problem), qPrintable(found));
    }
};

QBX_TEST_CLASS(TestSafeOutput)
#include "test_safeoutput.moc"
