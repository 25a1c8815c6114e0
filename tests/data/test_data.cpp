/*
 * Checks the reading side of a race timing program: class files of 3608-byte records, the
 * 40-byte-record configuration file and the fixed list of radio channels. Fixtures are built byte
 * by byte, written to a temporary folder, read back through the library and compared with values
 * worked out by hand. Loading a class runs from file to bytes to decoded table, then through
 * normalising and taking the class name; the tests take these steps both singly and as a whole.
 * Tests that work on a table directly share one member table, which is rebuilt before each test
 * function and each data row.
 */
#include "channels.h"
#include "classdata.h"
#include "config.h"
#include "record.h"
#include "resultsfile.h"

#include "testmain.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qbx;

namespace {

// Raw bytes written at the offsets the timing program uses, independent of our reader.
struct RawRecord {
    // One record of zeros. An untouched string therefore has length byte 0 and reads as empty, and
    // an untouched number reads as 0.
    QByteArray b = QByteArray(3608, '\0');
    void i32(int at, qint32 v) { qToLittleEndian(v, b.data() + at); }
    void f64(int at, double v) {
        // The bit pattern is copied into an integer first, so that the byte order can be fixed as
        // little-endian on any host without reading a double through a pointer of another type.
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        qToLittleEndian(bits, b.data() + at);
    }
    // Writes a length byte followed by the text. A negative lengthByte stores the true size; any
    // other value is stored as given, so a test can claim more text than there is. Nothing limits
    // s here: text longer than the field would run into the next one, for example past byte 83
    // into the start number at 84.
    void str(int at, const QByteArray &s, int lengthByte = -1) {
        b[at] = char(lengthByte < 0 ? s.size() : lengthByte);
        std::memcpy(b.data() + at + 1, s.constData(), size_t(s.size()));
    }
};

// Builds the bytes of a class file with the given number of records. A count below 112 gives a
// file too short to load, a larger one gives records that have no place in the table.
QByteArray fileOf(int records, const std::function<void(int, RawRecord &)> &fill = {}) {
    QByteArray out;
    for (int i = 0; i < records; ++i) {
        RawRecord r;
        r.i32(84, i); // startNo carries the record number
        // Only slot 0 of a group carries heat progress. The groups 0 to 6 get 0, 8, 16, 24, 32, 0
        // and 8, which are whole multiples of 8.
        r.i32(3600, i % 16 == 0 ? 8 * (i / 16 % 5) : 0);
        // The surname must not be blank, or normalising would treat the slot as empty and
        // overwrite its status.
        r.str(33, "Kowalski");
        if (fill)
            fill(i, r);
        out += r.b;
    }
    return out;
}

// Returns the full path once the bytes are written; f is closed and flushed by its destructor
// before the caller goes on to read. A failed write ends the whole run, since a test on a broken
// fixture would say nothing.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture");
    return path;
}

// Stands in for real message boxes: it keeps each request in order of arrival and answers Ok at
// once, so no test waits for a user.
struct RecordingDialogs : MessageDialogs {
    QList<MessageRequest> messages;
    DialogAnswer show(const MessageRequest &r) override {
        messages << r;
        return DialogAnswer::Ok;
    }
};

// The print size a configuration asks for, as the old callbacks named it.
QStringList sizeCalls(const Configuration &c) {
    // Without a print size the list is empty, which keeps "nothing asked for" apart from both
    // sizes. A stored value of 7 ends here, for example.
    if (!c.printSize)
        return {};
    return {*c.printSize == ConfiguredPrintSize::Small ? "small" : "normal"};
}

// Builds a configuration file of zeros with chosen values, each a little-endian integer at byte 36
// of its 40-byte record. Value 101 for record 101 lands at 101 * 40 + 36 = 4076. Keys at or past
// the record count are skipped, so the same map can serve a shorter file without writing beyond
// the buffer.
QByteArray configBytes(int records, const QMap<int, qint32> &values) {
    QByteArray out(qsizetype(records) * 40, '\0');
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.key() < records)
            qToLittleEndian(it.value(), out.data() + qsizetype(it.key()) * 40 + 36);
    return out;
}

} // namespace

// Makes the enum known to Qt's type system, which addColumn and QTEST need to carry it through the
// data tables. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(qbx::LoadError)

class TestData : public QObject {
    Q_OBJECT

    // The table a case works on, as a fresh class's table after the open command clears it.
    GroupTable groups{};

private slots:
    // Qt Test calls this before each test function and each data row. The zero fill has to come
    // first: resetGroups leaves group 7 and the reserved bytes alone, so without the fill they
    // would keep what an earlier test wrote there.
    void init() {
        for (Group &g : groups)
            g.fill(CompetitorRecord{});
        resetGroups(groups);
    }

    // Gives each field values of its own, so that a wrong offset or two swapped fields show up as
    // a wrong number. Places above 255 and negative statuses also catch a reader that takes too
    // few bytes or loses the sign.
    void recordFieldsAtTheirOffsets() {
        RawRecord raw;
        raw.str(0, "Jan");
        // The letter d is spelled \x64 because a hex escape takes in all hex digits that follow:
        // "\xF3d" would be read as one oversized character.
        raw.str(33, QByteArray("\xA3\xF3\x64\xBF", 4)); // "Łódż" in Windows-1250
        raw.str(66, "PL-12345678901234");               // 17 bytes, the full capacity
        raw.i32(84, 7);
        for (int h = 0; h < 5; ++h) {
            raw.i32(88 + 4 * h, 10 + h);
            raw.i32(108 + 4 * h, 20 + h);
            raw.i32(128 + 4 * h, 30 + h);
            raw.i32(148 + 4 * h, 40 + h);
            raw.i32(168 + 4 * h, 0x0300 + h);
            raw.i32(188 + 4 * h, -1000 - h);
            raw.i32(208 + 4 * h, 60 + h);
            raw.f64(232 + 8 * h, 0.25 + h);
            raw.f64(272 + 8 * h, 1.5 + h);
            raw.f64(312 + 8 * h, 2.5 + h);
        }
        // The five heat numbers end at 228 and the ride times start at 232. These four bytes
        // belong to no other field, yet have to survive decoding.
        raw.b[228] = char(0xAB);
        raw.f64(352, 0.125);
        // The last of 406 lap times: 352 + 8 * 405 = 3592, so it ends just where heat progress
        // begins at 3600.
        raw.f64(352 + 8 * 405, 0.375);
        raw.i32(3600, 24);
        raw.b[3607] = char(0xCD);

        const CompetitorRecord r = decodeRecord(raw.b);
        QCOMPARE(r.firstName.text(), QString("Jan"));
        QCOMPARE(r.surname.text(), QString::fromUtf8("Łódż"));
        QCOMPARE(r.licenceNo.text(), QString("PL-12345678901234"));
        QCOMPARE(r.startNo, 7);
        for (int h = 0; h < 5; ++h) {
            QCOMPARE(r.frequency[h], 10 + h);
            QCOMPARE(r.transponder[h], 20 + h);
            QCOMPARE(r.laps[h], 30 + h);
            QCOMPARE(r.penalties[h], 40 + h);
            QCOMPARE(r.place[h], 0x0300 + h);
            QCOMPARE(r.status[h], -1000 - h);
            QCOMPARE(r.heatNo[h], 60 + h);
            QCOMPARE(r.rideTime[h], 0.25 + h);
            QCOMPARE(r.extraTime[h], 1.5 + h);
            QCOMPARE(r.runInTime[h], 2.5 + h);
        }
        QCOMPARE(r.reserved228[0], std::uint8_t(0xAB));
        QCOMPARE(r.lapTime[0], 0.125);
        QCOMPARE(r.lapTime[405], 0.375);
        QCOMPARE(r.heatProgress, 24);
        QCOMPARE(r.reserved3604[3], std::uint8_t(0xCD));
    }

    // A stored length is only a claim, and the decoder has to cut it to 32, 32 or 17 bytes. For
    // the licence, text starts at 67 and byte 18 would be 84, the low byte of the start number.
    // The claim of 255 also shows that the length is taken as unsigned.
    void stringLengthsBeyondCapacityAreCut() {
        RawRecord raw;
        raw.str(0, QByteArray(32, 'a'), 255);
        raw.str(33, QByteArray(32, 'b'), 40);
        raw.str(66, QByteArray(17, 'c'), 18);
        const CompetitorRecord r = decodeRecord(raw.b);
        QCOMPARE(r.firstName.bytes(), QByteArray(32, 'a'));
        QCOMPARE(r.surname.bytes(), QByteArray(32, 'b'));
        QCOMPARE(r.licenceNo.bytes(), QByteArray(17, 'c')); // not the startNo byte behind it
    }

    // Same size and an exact way back together mean that no two byte values share a character,
    // including the values to which Windows-1250 assigns no letter. Text read from a file can thus
    // be encoded again without loss.
    void everyByteDecodesToOneCharacter() {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        const QString text = decodeCp1250(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(encodeCp1250(text), all);
        QCOMPARE(decodeCp1250("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF"),
                 QString::fromUtf8("ąćęłńóśźż"));
    }

    // The rule takes what follows the last dot of the last path part and compares it with case, so
    // "dav" and "DAV" are no class files. Slash, backslash and colon each end a path part whatever
    // the platform, which is why "x.daV:stream" has no mode.
    void extensionRule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode"); // 0 = none
        QTest::newRow("V") << "result.daV" << 1;
        QTest::newRow("O") << "/home/a/class.daO" << 2;
        QTest::newRow("H") << "C:\\DANE\\h.daH" << 3;
        QTest::newRow("capitals") << "RESULT.DAV" << 0;
        QTest::newRow("lower") << "result.dav" << 0;
        QTest::newRow("trailing ext") << "result.daV.txt" << 0;
        QTest::newRow("dot in backslash folder") << "C:\\x.daV\\result" << 0;
        QTest::newRow("dot in slash folder") << "/tmp/x.daV/result" << 0;
        QTest::newRow("after colon") << "x.daV:stream" << 0;
        QTest::newRow("no dot") << "daV" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("only ext") << ".daH" << 3;
    }
    void extensionRule() {
        QFETCH(QString, name);
        QFETCH(int, mode);
        const auto m = workModeForExtension(name);
        // The modes in the table start at 1, which leaves 0 free to stand for no mode.
        QCOMPARE(m ? int(*m) : 0, mode);
    }

    // Record n belongs to group n / 16, slot n % 16: record 37 goes to group 2, slot 5. The groups
    // 0 to 6 take 7 * 16 = 112 records, and the 113th must be ignored instead of running on into
    // group 7.
    void readsGroupMajorAndIgnoresExtraRecords() {
        QTemporaryDir dir;
        const QByteArray bytes = fileOf(113);
        const QString path = writeFile(dir, "a.daV", bytes);
        const LoadResult loaded = loadClass(path);
        QVERIFY(loaded.data);
        for (int g = 0; g < 7; ++g)
            for (int s = 0; s < 16; ++s)
                QCOMPARE(loaded.data->groups[g][s].startNo, 16 * g + s);
        for (int s = 0; s < 16; ++s) { // record 112 would land in slot 0
            QCOMPARE(loaded.data->groups[7][s].startNo, 0);
            QVERIFY(loaded.data->groups[7][s].surname.text().isEmpty());
        }

        // decodeTable writes into a table that already has contents, so a mark in group 7 shows
        // whether that group is left alone.
        groups[7][3].startNo = 4242;
        QVERIFY(decodeTable(bytes, groups));
        for (int g = 0; g < 7; ++g)
            for (int s = 0; s < 16; ++s)
                QCOMPARE(groups[g][s].startNo, 16 * g + s);
        QCOMPARE(groups[7][3].startNo, 4242); // no record reaches the run-off group
    }

    // A file needs 112 * 3608 = 404096 bytes; one byte less already fails as a whole, with no
    // partial class.
    void unreadableFilesLeaveTheTable_data() {
        QTest::addColumn<int>("bytes"); // -1 missing, -2 directory
        QTest::addColumn<LoadError>("error");
        QTest::newRow("empty") << 0 << LoadError::TooShort;
        QTest::newRow("one byte") << 1 << LoadError::TooShort;
        QTest::newRow("111 records") << 111 * 3608 << LoadError::TooShort;
        QTest::newRow("112 records less a byte") << 112 * 3608 - 1 << LoadError::TooShort;
        QTest::newRow("missing") << -1 << LoadError::CannotOpen;
        QTest::newRow("directory") << -2 << LoadError::NotRegularFile;
    }
    void unreadableFilesLeaveTheTable() {
        QFETCH(int, bytes);
        QTemporaryDir dir;
        QString path = dir.filePath("x.daV");
        // The folder bears a valid class file name, so the error has to come from what it is and
        // not from its extension.
        if (bytes == -2)
            QVERIFY(QDir(dir.path()).mkdir("x.daV"));
        else if (bytes >= 0)
            writeFile(dir, "x.daV", fileOf(112).left(bytes));
        const LoadResult loaded = loadClass(path);
        QVERIFY(!loaded.data);
        QTEST(loaded.error, "error");
        QVERIFY(!loaded.reason.isEmpty());

        // The bytes of a short file decode to nothing and leave a table as it was.
        if (bytes >= 0) {
            const QByteArray read = fileOf(112).left(bytes);
            QVERIFY(!decodeClass(read, ModeV));
            // Marks that a decoder starting to write before checking the size would overwrite.
            groups[2][5].surname.assign("Nowak");
            groups[2][5].status[0] = 3;
            QVERIFY(!decodeTable(read, groups));
            QCOMPARE(groups[2][5].surname.text(), QString("Nowak"));
            QCOMPARE(groups[2][5].status[0], 3);
        }
    }

    // A fresh class carries what the table would hold after the open command, and the file.
    void loadClassBuildsTheWholeClass() {
        QTemporaryDir dir;
        QByteArray bytes = fileOf(112);
        const QString path = writeFile(dir, "k.daH", bytes);
        const LoadResult loaded = loadClass(path);
        QVERIFY(loaded.data);
        QCOMPARE(loaded.error, LoadError::None);
        const ClassData &c = *loaded.data;
        QCOMPARE(c.workMode, std::int32_t(ModeH));
        QCOMPARE(c.path, path);
        QCOMPARE(c.size, bytes.size());
        QCOMPARE(c.modified, QFileInfo(path).lastModified());
        QVERIFY(c.readAt.isValid());
        // Repeats on the test's own table the steps a load goes through, in the same order.
        // takeClassName can rewrite the group headers, so it has to run before the tables are
        // compared.
        QVERIFY(decodeTable(bytes, groups));
        normaliseGroups(groups);
        QCOMPARE(c.className, takeClassName(groups));
        for (int g = 0; g < groupCount; ++g)
            for (int s = 0; s < slotCount; ++s)
                // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): byte for byte
                QVERIFY(std::memcmp(&c.groups[g][s], &groups[g][s], sizeof(CompetitorRecord)) == 0);

        // The same bytes already read make the same class, without the file's fields.
        const std::shared_ptr<ClassData> decoded = decodeClass(bytes, ModeH);
        QVERIFY(decoded);
        QCOMPARE(decoded->workMode, std::int32_t(ModeH));
        QCOMPARE(decoded->className, c.className);
        QVERIFY(decoded->path.isEmpty());
        QCOMPARE(decoded->size, 0);
        QVERIFY(!decoded->readAt.isValid());
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): byte for byte
        QVERIFY(std::memcmp(decoded->groups.data(), c.groups.data(), sizeof(GroupTable)) == 0);
    }

    // A load into the memory of an earlier class takes it only once nobody else holds it,
    // and then gives what a fresh load gives.
    void loadIntoRoomTakesOnlyAClassLetGo() {
        QTemporaryDir dir;
        const QByteArray first = fileOf(112);
        QByteArray second = fileOf(113);
        // Byte 5 lies in the first name's text of record 0, behind a length byte of 0, so it
        // changes no visible text. The second file also differs in its extension, and so in work
        // mode.
        second[5] = 'Q';
        const QString a = writeFile(dir, "a.daV", first);
        const QString b = writeFile(dir, "b.daH", second);
        const QString shortFile = writeFile(dir, "c.daV", first.left(100));
        // Compares two loads byte for byte and by the file's fields. readAt is left out, as it
        // belongs to the single load and not to the file.
        const auto sameClass = [](const ClassData &x, const ClassData &y) {
            // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): byte for byte
            return std::memcmp(x.groups.data(), y.groups.data(), sizeof(GroupTable)) == 0 &&
                   x.workMode == y.workMode && x.className == y.className && x.path == y.path &&
                   x.size == y.size && x.modified == y.modified && x.version == y.version;
        };

        std::shared_ptr<ClassData> room;
        // The room starts empty, so this load has to allocate. Afterwards room and held share one
        // class, and that second holder is what forbids the next load to reuse the memory.
        std::shared_ptr<const ClassData> held = loadClass(a, room).data;
        QVERIFY(held);
        QCOMPARE(room.get(), held.get());
        // Still held: a fresh class, and the one held stays as it was.
        std::shared_ptr<const ClassData> again = loadClass(b, room).data;
        QVERIFY(again && again != held);
        QCOMPARE(room.get(), again.get());
        QVERIFY(sameClass(*held, *loadClass(a).data));

        // Let go (with bytes in the run-off group that no load writes): its memory is taken.
        const ClassData *memory = again.get();
        // Leaves room as the only owner. The raw pointer is used just to compare addresses, and
        // the class stays alive through room.
        again.reset();
        room->groups[7][2].startNo = 99;
        // A load that fails in between must not cost the room its memory: the next good load still
        // gets the same address. The 99 set above must be gone by then too, as the last comparison
        // covers group 7.
        QVERIFY(!loadClass(shortFile, room).data);
        const std::shared_ptr<const ClassData> reused = loadClass(a, room).data;
        QCOMPARE(reused.get(), memory);
        QVERIFY(sameClass(*reused, *loadClass(a).data));
    }

    // A file shorter than the bytes wanted at least is only looked at: its size and version
    // are told and nothing is read, the room not even asked for.
    void shortFilesAreOnlyLookedAt_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("minBytes");
        QTest::newRow("a byte short") << 99 << 100;
        QTest::newRow("empty") << 0 << 1;
        QTest::newRow("just long enough") << 100 << 100;
        QTest::newRow("longer than read") << 150 << 100;
        QTest::newRow("empty, nothing wanted") << 0 << 0;
    }
    // The read is limited to 120 bytes while size reports the whole file: the 150-byte row expects
    // size 150 and 120 bytes of content. A file of exactly minBytes counts as long enough, so an
    // empty file with 0 wanted still asks for room once.
    void shortFilesAreOnlyLookedAt() {
        QFETCH(int, size);
        QFETCH(int, minBytes);
        QTemporaryDir dir;
        const QByteArray bytes = fileOf(1).left(size);
        const QString path = writeFile(dir, "f.daV", bytes);
        int asked = 0;
        // Counts the requests and offers no memory. With null returned, the content is expected in
        // read.bytes instead.
        const ReadRoom room = [&asked](qsizetype) -> char * {
            ++asked;
            return nullptr;
        };
        const RegularFileRead read = readRegularFile(path, 120, room, minBytes);
        const bool wanted = size >= minBytes;
        QCOMPARE(read.problem, RegularFileRead::None);
        QCOMPARE(read.size, size);
        QVERIFY(read.version == fileVersionOf(path));
        QCOMPARE(asked, wanted ? 1 : 0);
        QCOMPARE(read.bytes, wanted ? bytes.left(120) : QByteArray());
        // The same version told through a descriptor of the file.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QVERIFY(descriptorVersion(fd) == read.version);
        ::close(fd);
    }

    // The first row is wrong in two ways, by extension and by length, and expects the extension to
    // be reported. Reasons are matched by a part of their text; for the missing file that part is
    // the system's own wording in English.
    void loadClassSaysWhy_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind"); // 0 file of 100 bytes, 1 folder, 2 pipe, 3 missing
        QTest::addColumn<LoadError>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("extension") << "a.dav" << 0 << LoadError::Extension << "extension";
        QTest::newRow("short") << "a.daV" << 0 << LoadError::TooShort << "100 bytes";
        QTest::newRow("folder") << "a.daO" << 1 << LoadError::NotRegularFile << "folder";
        QTest::newRow("pipe") << "a.daH" << 2 << LoadError::NotRegularFile << "regular";
        QTest::newRow("missing") << "a.daV" << 3 << LoadError::CannotOpen << "No such file";
    }
    void loadClassSaysWhy() {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // Kind 3 creates nothing. For the pipe no writer ever opens the other end, so a plain
        // blocking open for reading would hang; this row also shows that the load returns.
        if (kind == 0)
            writeFile(dir, name, QByteArray(100, 'x'));
        else if (kind == 1)
            QVERIFY(QDir(dir.path()).mkdir(name));
        else if (kind == 2)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const LoadResult loaded = loadClass(path);
        QVERIFY(!loaded.data);
        QTEST(loaded.error, "error");
        QFETCH(QString, reason);
        QVERIFY2(loaded.reason.contains(reason), qPrintable(loaded.reason));
    }

    // The file is made read-only, so a load that wanted write access would fail for an ordinary
    // user. Content and modification time are compared as well, because permissions do not hold
    // back a privileged one.
    void readingNeverWritesTheFile() {
        QTemporaryDir dir;
        const QByteArray bytes = fileOf(112);
        const QString path = writeFile(dir, "r.daO", bytes);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
        const QDateTime before = QFileInfo(path).lastModified();
        QVERIFY(loadClass(path).data);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
        QCOMPARE(QFileInfo(path).lastModified(), before);
    }

    // Only the low byte counts, and it is rounded to a multiple of 8: a remainder of 1 is dropped,
    // one of 4 or more goes up. So 13 = 8 + 5 becomes 16 and 9 = 8 + 1 becomes 8. For -1 the low
    // byte is 0xFF, which gives 0xF8 + 8 = 256, a result that no longer fits in a byte.
    void heatProgressNormalised_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("normalised");
        QTest::newRow("heat 2 finished") << 13 << 16;
        QTest::newRow("heat 2 waiting") << 9 << 8;
        QTest::newRow("6") << 6 << 8;
        QTest::newRow("4") << 4 << 8;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("all closed") << 32 << 32;
        QTest::newRow("high bits dropped") << 0x10020 << 0x20;
        QTest::newRow("minus one") << -1 << 0xF8 + 8;
        QTest::newRow("int max") << std::numeric_limits<qint32>::max() << 0xF8 + 8;
    }
    void heatProgressNormalised() {
        QFETCH(int, stored);
        QFETCH(int, normalised);
        // Progress is set in slot 0 of each group, whose surname is blank here, so the rounding
        // has to happen for an empty slot too.
        for (int g = 0; g < 7; ++g)
            groups[g][0].heatProgress = stored;
        normaliseGroups(groups);
        for (int g = 0; g < 7; ++g)
            QCOMPARE(groups[g][0].heatProgress, normalised);
    }

    // Spaces and tabs alone count as blank, and then the status of all five heats becomes the
    // empty code -2000, whatever was stored. A name with spaces around it is still a name and
    // keeps its status.
    void blankSurnameMakesAnEmptySlot() {
        groups[3][4].surname.assign("  \t ");
        groups[3][4].status = {12, 10, 0, 0, 0};
        groups[3][5].surname.assign(" Ząb ");
        groups[3][5].status = {12, 10, 0, 0, 0};
        normaliseGroups(groups);
        QCOMPARE(groups[3][4].status, (HeatInts{-2000, -2000, -2000, -2000, -2000}));
        QCOMPARE(groups[3][5].status[0], 12);
    }

    // Resetting clears the competitor fields of groups 0 to 6 up to the last lap time, but neither
    // the reserved bytes nor anything in group 7. Code that needs those zeroed has to do it
    // itself, as init does.
    void resetKeepsReservedBytesAndGroupSeven() {
        groups[1][2].reserved228 = {1, 2, 3, 4};
        groups[1][2].reserved3604 = {5, 6, 7, 8};
        groups[1][2].lapTime[405] = 0.5;
        groups[1][2].heatProgress = 9;
        groups[7][1].status[0] = 5;
        resetGroups(groups);
        QCOMPARE(groups[1][2].reserved228, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
        QCOMPARE(groups[1][2].reserved3604, (std::array<std::uint8_t, 4>{5, 6, 7, 8}));
        QCOMPARE(groups[1][2].lapTime[405], 0.0);
        QCOMPARE(groups[1][2].heatProgress, 0);
        for (int g = 0; g < 7; ++g)
            for (int s = 0; s < 16; ++s)
                QVERIFY(!groups[g][s].isPresent());
        QCOMPARE(groups[7][1].status[0], 5);
    }

    // The test of a cleared record sees every field clearRecord sets, and nothing else.
    void clearedRecord() {
        CompetitorRecord r;
        r.surname.assign("Kowalski");
        r.lapTime.fill(1.0);
        clearRecord(r);
        r.reserved228 = {1, 2, 3, 4}; // not cleared, and no part of a cleared record
        QVERIFY(isClearedRecord(r));
        QVERIFY(!isClearedRecord(CompetitorRecord{})); // status 0 is not the empty code

        // Each entry alters one field by something easily overlooked: 256 has a low byte of 0,
        // -1999 is next to the empty code, and -0.0 equals 0.0 under ==. Only a comparison of the
        // stored bits notices the negative zeros.
        const std::vector<std::pair<const char *, std::function<void(CompetitorRecord &)>>> changes{
            {"first name", [](CompetitorRecord &c) { c.firstName.length = 1; }},
            {"surname", [](CompetitorRecord &c) { c.surname.length = 32; }},
            {"licence", [](CompetitorRecord &c) { c.licenceNo.length = 255; }},
            {"start number", [](CompetitorRecord &c) { c.startNo = -1; }},
            {"frequency", [](CompetitorRecord &c) { c.frequency[4] = 1; }},
            {"transponder", [](CompetitorRecord &c) { c.transponder[0] = 100; }},
            {"laps", [](CompetitorRecord &c) { c.laps[2] = 1; }},
            {"penalties", [](CompetitorRecord &c) { c.penalties[3] = -1; }},
            {"place", [](CompetitorRecord &c) { c.place[0] = 256; }},
            {"status", [](CompetitorRecord &c) { c.status[4] = -1999; }},
            {"heat number", [](CompetitorRecord &c) { c.heatNo[1] = 10000; }},
            {"ride time", [](CompetitorRecord &c) { c.rideTime[0] = 1e-300; }},
            {"extra time", [](CompetitorRecord &c) { c.extraTime[4] = -0.0; }},
            {"run-in time", [](CompetitorRecord &c) { c.runInTime[2] = 0.5; }},
            {"first lap time", [](CompetitorRecord &c) { c.lapTime[0] = 0.1; }},
            {"last lap time as -0", [](CompetitorRecord &c) { c.lapTime[405] = -0.0; }},
            {"NaN lap time",
             [](CompetitorRecord &c) {
                 c.lapTime[200] = std::numeric_limits<double>::quiet_NaN();
             }},
            {"heat progress", [](CompetitorRecord &c) { c.heatProgress = 8; }},
        };
        for (const auto &[name, change] : changes) {
            // Each change works on a fresh copy, so one change cannot hide that another goes
            // unnoticed. The name tells which field failed.
            CompetitorRecord changed = r;
            change(changed);
            QVERIFY2(!isClearedRecord(changed), name);
        }
    }

    // After trimming, a name that starts with QB loses its first four characters: "QBX-V3.5" gives
    // "V3.5". If nothing would be left, as with "QBX-", the name stays whole.
    void className_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QByteArray>("headers"); // what every group header holds afterwards
        QTest::newRow("prefix") << QByteArray(" QBX-V3.5 ") << "V3.5" << QByteArray("V3.5");
        QTest::newRow("other letters") << QByteArray(" F1-E ") << "F1-E" << QByteArray(" F1-E ");
        QTest::newRow("prefix only") << QByteArray("QBX-") << "QBX-" << QByteArray("QBX-");
        QTest::newRow("two letters") << QByteArray("QBA-O") << "O" << QByteArray("O");
    }
    void className() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, returned);
        QFETCH(QByteArray, headers);
        // Only group 0 holds the name under test. The others hold "other", which shows whether the
        // result is copied to them: that happens for a QB name, even when nothing is cut off, and
        // otherwise the headers stay as stored, spaces included.
        for (int g = 0; g < 7; ++g)
            groups[g][0].firstName.assign(g == 0 ? stored : QByteArray("other"));
        QCOMPARE(takeClassName(groups), returned);
        const bool prefixed = stored.trimmed().startsWith("QB");
        for (int g = 0; g < 7; ++g)
            QCOMPARE(groups[g][0].firstName.bytes(),
                     g == 0 || prefixed ? headers : QByteArray("other"));
    }

    // Record 50 holds the print size: 255 asks for normal and 0 for small, while any other value
    // such as 7 asks for neither.
    void configurationPresent_data() {
        QTest::addColumn<int>("printSize");
        QTest::addColumn<QStringList>("applied");
        QTest::newRow("normal") << 255 << QStringList{"normal"};
        QTest::newRow("small") << 0 << QStringList{"small"};
        QTest::newRow("other value") << 7 << QStringList{};
    }
    void configurationPresent() {
        QFETCH(int, printSize);
        QFETCH(QStringList, applied);
        QTemporaryDir dir;
        const QByteArray bytes = configBytes(
            205, {{50, printSize}, {101, 101}, {105, 205}, {102, -3}, {132, 300}, {200, 7}});
        writeFile(dir, "konfig.da0", bytes);
        const ConfigurationRead read = readConfigurationFile(defaultConfigPath(dir.path()));
        QVERIFY(read.loaded);
        QCOMPARE(sizeCalls(read.configuration), applied);
        // The list starts with a blank entry of 12 spaces, followed by the positive values in
        // record order. Record 101 is A1, 105 is A5 and 132 is B2; the -3 in record 102 and the
        // zeros between are left out.
        QCOMPARE(read.configuration.transponders,
                 (QStringList{QString(12, ' '), "A1 101", "A5 205", "B2 300"}));
        QCOMPARE(read.configuration.records[200].value, 7);
        QFile f(dir.filePath("konfig.da0"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }

    void configurationMissingOrShort_data() {
        QTest::addColumn<int>("records"); // -1 missing
        QTest::addColumn<QStringList>("applied");
        QTest::newRow("missing") << -1 << QStringList{};
        QTest::newRow("200 records") << 200 << QStringList{"small"};
        QTest::newRow("empty") << 0 << QStringList{"small"};
    }
    // A short file counts as not loaded and none of its values are used: with 200 records, record
    // 50 says 255 and yet the size is small, and the transponder in record 101 does not appear. A
    // missing file differs in asking for no size at all.
    void configurationMissingOrShort() {
        QFETCH(int, records);
        QFETCH(QStringList, applied);
        QTemporaryDir dir;
        if (records >= 0)
            writeFile(dir, "konfig.da0", configBytes(records, {{50, 255}, {101, 101}}));
        const ConfigurationRead read = readConfigurationFile(defaultConfigPath(dir.path()));
        QVERIFY(!read.loaded);
        QCOMPARE(sizeCalls(read.configuration), applied);
        RecordingDialogs dialogs;
        // Reading only returns a result and the message is a separate call, so a caller that finds
        // loaded false has to report it itself.
        reportMissingConfiguration(dialogs);
        QCOMPARE(dialogs.messages.size(), 1);
        const MessageRequest &m = dialogs.messages.first();
        QCOMPARE(m.kind, DialogKind::Warning);
        QCOMPARE(m.buttons, DialogButtons::Ok);
        QCOMPARE(m.position, std::optional<QPoint>(QPoint(480, 200)));
        QCOMPARE(m.text,
                 QString::fromUtf8(
                     "  BRAK ZBIORU KONFIGURACYJNEGO \r\n\r\n              \"  konfig.da0  \" "
                     "\r\n\r\n           lub błąd tego zbioru    "));
        QCOMPARE(read.configuration.transponders, QStringList{QString(12, ' ')});
        // Record texts fall back to 32 spaces, not to the zero bytes that the short file holds.
        QCOMPARE(read.configuration.records[10].text.bytes(), QByteArray(32, ' '));
    }

    // The index counts list positions, not channel numbers: position 17 is channel 1, and 31
    // positions on, 48 is channel 32 at 26.965 + 31 * 0.010 = 27.275 MHz. Positions such as 0, 16
    // and 240 are empty but still count, so removing one would shift those behind it.
    void channelList_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << "  261- 26.815 MHz";
        QTest::newRow("15") << 15 << "  275- 26.955 MHz";
        QTest::newRow("16") << 16 << "";
        QTest::newRow("17") << 17 << "    1- 26.965 MHz";
        QTest::newRow("48") << 48 << "   32- 27.275 MHz";
        QTest::newRow("50") << 50 << "      Syn A35 MHz";
        QTest::newRow("51") << 51 << "      Syn B35 MHz";
        QTest::newRow("87") << 87 << "   90- 35.300 MHz";
        QTest::newRow("97") << 97 << "  191- 35.910 MHz";
        QTest::newRow("99") << 99 << "      Syn  40 MHz";
        QTest::newRow("120") << 120 << "   21- 40.880 MHz";
        QTest::newRow("142") << 142 << "   92- 40.985 MHz";
        QTest::newRow("144") << 144 << "      Syn  41 MHz";
        QTest::newRow("165") << 165 << "  420- 41.200 MHz";
        QTest::newRow("168") << 168 << "  200- 72.000 MHz";
        QTest::newRow("169") << 169 << "  202- 72.020 MHz";
        QTest::newRow("193") << 193 << "  250- 72.500 MHz";
        QTest::newRow("195") << 195 << "      Syn  75 MHz";
        QTest::newRow("225") << 225 << "   90- 75.990 MHz";
        QTest::newRow("227") << 227 << "  146-434.225 MHz";
        QTest::newRow("237") << 237 << "  166-434.725 MHz";
        QTest::newRow("239") << 239 << "      2.4 GHz";
        QTest::newRow("240") << 240 << "";
        QTest::newRow("241 beyond") << 241 << "";
        QTest::newRow("negative") << -1 << "";
    }
    // Valid positions run from 0 to 240. Outside them, at -1 or 241, the lookup gives an empty
    // text instead of failing.
    void channelList() {
        QFETCH(int, index);
        QFETCH(QString, text);
        QCOMPARE(frequencyChannelList().size(), 241);
        QCOMPARE(frequencyChannel(index), text);
    }

    // An entry is five characters of number, a dash, seven of frequency and " MHz", 17 in all, so
    // the frequency can be cut out at position 6. The 2.4 GHz entry has 13 characters and does not
    // follow this layout.
    void channelEntriesHaveTheirWidth() {
        for (const QString &e : frequencyChannelList())
            QVERIFY2(e.isEmpty() || e.size() == 17 || e == "      2.4 GHz", qPrintable(e));
        QCOMPARE(frequencyChannel(17).mid(6, 7), QString(" 26.965"));
    }
};

// The include below has to come after the class: with Q_OBJECT in a .cpp file, the code moc
// generates needs the full class definition in the same translation unit.
QBX_TEST_CLASS(TestData)
#include "test_data.moc"
