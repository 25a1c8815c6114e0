// Scripts of writes to a results file played against the reload logic: whatever would be
// shown is one whole version, and the last version written is shown once the writer is done.

#include "reloadscript.h"

#include "testmain.h"

#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <utility>

using namespace qbx::reload;

namespace {

// A step and its argument (a version 0..3, or a part of the file in 16ths or 17ths).
using Play = std::pair<Step, int>;

// Packs each step into one byte behind a settings byte, so {RenameOver, 1} becomes 0x14: the shift
// binds tighter than the |, leaving the step in the low half. An argument has to stay within
// 0..15, since a larger one would lose its upper bits in the cast to char. shortQuiet sets only
// the lowest bit of the settings byte.
QByteArray scriptOf(std::initializer_list<Play> steps, bool shortQuiet = false) {
    QByteArray script(1, shortQuiet ? '\x01' : '\x00');
    for (const auto &[step, arg] : steps)
        script.append(char(step | arg << 4));
    return script;
}

// The file's age decides whether a step reads it: the count of versions offered then
// depends on how long the steps took.
constexpr int anyCount = -1;

// The counts cover the whole script, while the two final fields describe the state after it. The
// rows take version 0 as shown before the first step, so finalShown 0 with loaded 0 means that
// nothing replaced it.
struct Expect {
    int loaded = 0; // or anyCount
    int missing = 0;
    int readFailed = 0;
    int finalShown = 0;
    bool finalMissing = false;
};

} // namespace

// QTest keeps column values by meta-type, so addColumn and QFETCH need this for Expect. It has to
// stand at global scope, after the type is complete.
Q_DECLARE_METATYPE(Expect)

class TestReloadScript : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // One harness serves all rows, so the rows rely on play() not carrying state from one script
    // to the next. Declared after dir_, it is destroyed first, while its folder still exists.
    std::unique_ptr<ReloadScript> script_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        script_ = std::make_unique<ReloadScript>(dir_.path());
    }

    // The harness's versions are whole results files that differ from each other.
    void versions() {
        for (int k = 0; k < ReloadScript::versionCount; ++k) {
            const QByteArray &bytes = script_->versionBytes(k);
            // The size comes first because left() on shorter bytes would quietly compare less than
            // the 404096 meant below.
            QVERIFY(bytes.size() >= 404096);
            // The class name at offset 0 of record 0: a length byte, then "QBX-R" and k.
            QCOMPARE(bytes.mid(0, 7), QByteArray("\x06QBX-R") + char('0' + k));
            // Comparing only with lower numbers covers each pair once: k = 3 is held against 0, 1
            // and 2. The cut to 404096 bytes makes the versions differ within that part, not
            // merely by what follows it.
            for (int j = 0; j < k; ++j)
                QVERIFY(bytes.left(404096) != script_->versionBytes(j).left(404096));
        }
        // The last version is the longer one, 409508 bytes in all, which the row that cuts a
        // longer version relies on.
        QCOMPARE(script_->versionBytes(ReloadScript::versionCount - 1).size(), 404096 + 5412);
    }

    void scripts_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<Expect>("expect");

        // The byte form: settings, then step in the low four bits, argument in the high four.
        QTest::newRow("bytes: rename over version 1, quiet")
            << QByteArray("\x00\x14\x09", 3) << Expect{1, 0, 0, 1, false};
        QTest::newRow("rewritten in place, noticed, quiet")
            << scriptOf({{WriteWhole, 1}, {NoticeFile, 0}, {Quiet, 0}}) << Expect{1, 0, 0, 1};
        // The argument 2 | 4 is 6: version 2 in the low two bits, how far the write gets in the
        // upper two. The first two Quiet steps fall inside the write and must yield neither a load
        // nor a failed read; only the third gives the single load.
        QTest::newRow("a quiet period does not end halfway through a write")
            << scriptOf({{BeginWrite, 2 | 4},
                         {NoticeFile, 0},
                         {Quiet, 0},
                         {NoticeFolder, 0},
                         {ContinueWrite, 3},
                         {Poll, 0},
                         {Quiet, 0},
                         {ContinueWrite, 15},
                         {NoticeFile, 0},
                         {Quiet, 0}})
            << Expect{1, 0, 0, 2};
        QTest::newRow("cut to nothing and written again") << scriptOf({{TruncateBegin, 1},
                                                                       {NoticeFile, 0},
                                                                       {Poll, 0},
                                                                       {ContinueWrite, 5},
                                                                       {ContinueWrite, 5},
                                                                       {ContinueWrite, 15},
                                                                       {NoticeFile, 0},
                                                                       {Quiet, 0}})
                                                          << Expect{1, 0, 0, 1};
        // Version 3 is loaded first so that the file shrinks afterwards. Here 8 | 2 names version
        // 2 with the cut at half, and the notice in mid-write must not add a third load.
        QTest::newRow("cut to half of a longer version, then rewritten")
            << scriptOf({{RenameOver, 3},
                         {NoticeFolder, 0},
                         {Quiet, 0},
                         {TruncateBegin, 8 | 2},
                         {NoticeFile, 0},
                         {ContinueWrite, 15},
                         {ContinueWrite, 15},
                         {NoticeFile, 0},
                         {Quiet, 0}})
            << Expect{2, 0, 0, 2};
        QTest::newRow("renamed over, seen by the folder only")
            << scriptOf({{RenameOver, 2}, {NoticeFolder, 0}, {Quiet, 0}}) << Expect{1, 0, 0, 2};
        QTest::newRow("renamed over, seen by the poll only")
            << scriptOf({{RenameOver, 3}, {Poll, 0}, {Quiet, 0}}) << Expect{1, 0, 0, 3};
        // The second rename is reported by NoticeFile alone, without a folder notice or a poll, so
        // two loads are expected only if file notices still count once the path holds a new file.
        QTest::newRow("renamed over twice, the watch lost after the first")
            << scriptOf({{RenameOver, 1},
                         {NoticeFile, 0},
                         {Quiet, 0},
                         {RenameOver, 2},
                         {NoticeFile, 0},
                         {Quiet, 0}})
            << Expect{2, 0, 0, 2};
        // Missing and shown are separate: finalMissing is true while finalShown stays at version
        // 0.
        QTest::newRow("deleted: the last good version stays")
            << scriptOf({{Delete, 0}, {NoticeFolder, 0}, {Quiet, 0}}) << Expect{0, 1, 0, 0, true};
        QTest::newRow("deleted and created again") << scriptOf({{Delete, 0},
                                                                {NoticeFile, 0},
                                                                {Quiet, 0},
                                                                {WriteWhole, 1},
                                                                {NoticeFolder, 0},
                                                                {Quiet, 0}})
                                                   << Expect{1, 1, 0, 1};
        // The deletion has no notice or quiet period before the new file begins, hence missing 0.
        // The script also ends without a Quiet, yet one load of version 3 is expected, so play()
        // has to bring the reload to rest after the last step.
        QTest::newRow("deleted and created again halfway, unseen in between")
            << scriptOf({{Delete, 0}, {BeginWrite, 3 | 8}, {NoticeFolder, 0}, {ContinueWrite, 15}})
            << Expect{1, 0, 0, 3};
        // The file still exists, so this counts as a failed read and finalMissing stays false,
        // unlike the deleted case.
        QTest::newRow("cut short and left: the read fails, the last good version stays")
            << scriptOf({{CutShort, 8}, {NoticeFile, 0}, {Quiet, 0}}) << Expect{0, 0, 1, 0};
        QTest::newRow("cut short, then written whole") << scriptOf({{CutShort, 8},
                                                                    {NoticeFile, 0},
                                                                    {Quiet, 0},
                                                                    {WriteWhole, 2},
                                                                    {NoticeFile, 0},
                                                                    {Quiet, 0}})
                                                       << Expect{1, 0, 1, 2};
        // Appending leaves the version number at 1, so finalShown alone could not tell whether the
        // second read happened; loaded 2 does.
        QTest::newRow("records behind the table: read again, the same class")
            << scriptOf({{WriteWhole, 1},
                         {NoticeFile, 0},
                         {Quiet, 0},
                         {Append, 3},
                         {NoticeFile, 0},
                         {Quiet, 0}})
            << Expect{2, 0, 0, 1};
        // The file is short and then missing along the way, yet readFailed and missing stay 0:
        // what Load and OpenSettled find is not expected in these counts. The one load is that of
        // version 3, picked up after the last rename without any notice.
        QTest::newRow("loads at rest: whole, short, missing") << scriptOf({{WriteWhole, 1},
                                                                           {Load, 0},
                                                                           {OpenSettled, 0},
                                                                           {CutShort, 4},
                                                                           {Load, 0},
                                                                           {OpenSettled, 0},
                                                                           {Delete, 0},
                                                                           {Load, 0},
                                                                           {OpenSettled, 0},
                                                                           {RenameOver, 3},
                                                                           {OpenSettled, 0}})
                                                              << Expect{1, 0, 0, 3};
        QTest::newRow("read on demand of a file older than the settle time")
            << scriptOf({{WriteWhole, 2}, {Age, 0}, {ReadNow, 0}}) << Expect{1, 0, 0, 2};
        // Same outcome as the row above without the Age step: the file's age may change when it is
        // read, not what is shown in the end.
        QTest::newRow("read on demand of a young file")
            << scriptOf({{WriteWhole, 2}, {ReadNow, 0}}) << Expect{1, 0, 0, 2};
        QTest::newRow("a quiet period shorter than the settle time") << scriptOf({{WriteWhole, 1},
                                                                                  {NoticeFile, 0},
                                                                                  {Quiet, 0},
                                                                                  {RenameOver, 2},
                                                                                  {NoticeFolder, 0},
                                                                                  {Quiet, 0}},
                                                                                 true)
                                                                     << Expect{anyCount, 0, 0, 2};
        // The Quiet in the middle comes while version 1 is half written, so nothing loads there.
        // The Delete is followed at once by a rename, so it is not counted as missing. What
        // remains is one load, of the version 1 renamed in last.
        QTest::newRow("a burst in every way ends in its last version")
            << scriptOf({{WriteWhole, 1},
                         {NoticeFile, 0},
                         {WriteWhole, 2},
                         {RenameOver, 3},
                         {NoticeFile, 0},
                         {BeginWrite, 1 | 8},
                         {NoticeFolder, 0},
                         {Quiet, 0},
                         {TruncateBegin, 4 | 2},
                         {Poll, 0},
                         {ContinueWrite, 8},
                         {NoticeFile, 0},
                         {ContinueWrite, 15},
                         {Delete, 0},
                         {RenameOver, 1},
                         {Quiet, 0}})
            << Expect{1, 0, 0, 1};
        // The first Quiet comes after the Delete, so versions 1 to 3 are never loaded and missing
        // becomes 1. CutShort and Append then leave a file that exists but does not read, which
        // gives readFailed 1, finalMissing false and version 0 still shown.
        QTest::newRow("every step once, nothing under way at the end")
            << scriptOf({{WriteWhole, 0},
                         {BeginWrite, 1},
                         {ContinueWrite, 15},
                         {TruncateBegin, 2},
                         {RenameOver, 3},
                         {Delete, 0},
                         {NoticeFile, 0},
                         {NoticeFolder, 0},
                         {Poll, 0},
                         {Quiet, 0},
                         {ReadNow, 0},
                         {Load, 0},
                         {OpenSettled, 0},
                         {Age, 0},
                         {CutShort, 3},
                         {Append, 0}})
            << Expect{0, 1, 1, 0};
    }

    void scripts() {
        QFETCH(QByteArray, script);
        QFETCH(Expect, expect);
        const Outcome outcome = script_->play(script);
        // Checked before the counts, so that the harness's own message is reported rather than a
        // count that differs as a consequence.
        QVERIFY2(outcome.failure.isEmpty(), qPrintable(outcome.failure));
        if (expect.loaded != anyCount)
            QCOMPARE(outcome.loaded, expect.loaded);
        else
            QVERIFY(outcome.loaded >= 1);
        QCOMPARE(outcome.missing, expect.missing);
        QCOMPARE(outcome.readFailed, expect.readFailed);
        QCOMPARE(outcome.finalShown, expect.finalShown);
        QCOMPARE(outcome.finalMissing, expect.finalMissing);
    }

    // A script longer than the harness plays, and one cut off after its settings byte.
    void edges_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("settings only") << QByteArray(1, '\xFF');
        // Byte 0 becomes the settings and the other 255 the steps, which covers each pair of step
        // and argument except step 0 with argument 0.
        QTest::newRow("every byte") << [] {
            QByteArray all;
            for (int b = 0; b < 256; ++b)
                all.append(char(b));
            return all;
        }();
    }
    void edges() {
        QFETCH(QByteArray, script);
        const Outcome outcome = script_->play(script, false);
        // Such scripts have no expected counts; only the harness's own checks decide.
        QVERIFY2(outcome.failure.isEmpty(), qPrintable(outcome.failure));
    }
};

// The registration is a static object, so the class is in the registry before main() looks for it.
QBX_TEST_CLASS(TestReloadScript)

#include "test_reload.moc"
