/*
 * Finds konfig.da0 in an ordered list of folders, decodes its fixed-size records and derives the
 * transponder list and the print size from them. It also picks the data folder and words the
 * warning for a configuration that was not read. readConfigurationFile fills the result with blank
 * records first and replaces them only when all the needed bytes arrived, so a caller gets a
 * filled Configuration either way and tells the cases apart by loaded.
 */
#include "config.h"

#include "fieldread.h"
#include "record.h"
#include "recordlayout.h"
#include "regularfile.h"
#include "texts.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <cstring>

namespace qbx {

namespace {

const QString blankItem = QString(12, u' ');

QStringList transpondersOf(const std::array<ConfigRecord, configRecordCount> &records) {
    QStringList list{blankItem};
    // Transponder i of a letter sits at base + i: A1 to A20 in records 101 to 120, B1 to B20 in
    // 131 to 150. Values of 0 or less are left out, so a list index is not a transponder number:
    // with A1 at 0 and A2 at 1500, item 1 is "A2 1500".
    for (const auto &[letter, base] : {std::pair{u'A', 100}, std::pair{u'B', 130}})
        for (int i = 1; i <= 20; ++i) {
            const std::int32_t v = records[base + i].value;
            if (v > 0)
                list.append(QString(letter) + QString::number(i) + u' ' + QString::number(v));
        }
    return list;
}

// `b` must hold a whole record, since none of the reads below checks its size.
ConfigRecord decodeConfigRecord(QByteArrayView b) {
    ConfigRecord r;
    readString(b, layout::configText, r.text);
    std::memcpy(r.reserved.data(), b.data() + 33, 3);
    r.value = readInt32(b, layout::configValue);
    return r;
}

} // namespace

QString configFileName() {
    return QStringLiteral("konfig.da0");
}

QStringList configFolders(const QString &programDir) {
    // The generic location, so that the viewer and qbxreport (two application names) share it.
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStringList folders{programDir};
    // An empty location is left out, as it would otherwise yield "/qbxview" at the root.
    if (!user.isEmpty())
        folders << user + QStringLiteral("/qbxview");
    folders << QStringLiteral("/etc/qbxview");
    return folders;
}

QString firstConfigPath(const QStringList &folders) {
    // Existence alone decides: the search ends at the first folder that has the name, even if that
    // file then fails to read.
    for (const QString &folder : folders) {
        QString path = folder + u'/' + configFileName();
        if (QFileInfo::exists(path))
            return path;
    }
    return folders.isEmpty() ? configFileName() : folders.first() + u'/' + configFileName();
}

QString defaultConfigPath(const QString &programDir) {
    return firstConfigPath(configFolders(programDir));
}

QString dataDirIn(const QString &programDir, const QString &userDataDir) {
    QString beside = programDir + QStringLiteral("/DANE");
    const QFileInfo dane(beside);
    // An installed program's folder belongs to the system; a copy unpacked anywhere else
    // keeps its data beside it as it always did, also where a file is in the way there
    // (the start-up then says it cannot make the folder).
    const QFileInfo program(programDir);
    const bool programWritable = program.isDir() && program.isWritable();
    // A DANE folder that exists is judged by its own permissions, even inside a read-only program
    // folder; only when there is none does it matter whether one could be made.
    const bool usable = dane.isDir() ? dane.isWritable() : programWritable;
    if (usable || userDataDir.isEmpty())
        return beside;
    return userDataDir + QStringLiteral("/qbxview/DANE");
}

QString defaultDataDir(const QString &programDir) {
    return dataDirIn(programDir,
                     QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString missingConfigurationText(Language language) {
    const QString br = QStringLiteral("\r\n\r\n");
    return textIn(language, u"  BRAK ZBIORU KONFIGURACYJNEGO ") + br + QString(14, u' ') + u'"' +
           QStringLiteral("  konfig.da0  ") + u'"' + u' ' + br +
           textIn(language, u"           lub błąd tego zbioru    ");
}

ConfigurationRead readConfigurationFile(const QString &path) {
    ConfigurationRead read;
    Configuration &c = read.configuration;
    ConfigRecord blank;
    // Only the text is filled in; the value stays 0, which entry 50 below reads as the small print
    // size.
    blank.text.assign(QByteArray(32, ' '));
    c.records.fill(blank);

    constexpr qint64 needed = qint64(layout::configRecordSize) * layout::configRecordCount;
    const RegularFileRead file = readRegularFile(path, needed);
    if (file.problem == RegularFileRead::None) {
        if (file.bytes.size() == needed) {
            for (int i = 0; i < configRecordCount; ++i)
                c.records[i] = decodeConfigRecord(
                    QByteArrayView(file.bytes)
                        .sliced(qsizetype(i) * layout::configRecordSize, layout::configRecordSize));
            read.loaded = true;
        }
        // Stands outside the size check, so it also runs on the blanks of a short file. Any value
        // but 0 and 255 leaves printSize empty.
        const std::int32_t size = c.records[configPrintSizeEntry].value;
        if (size == printSizeSmall)
            c.printSize = ConfiguredPrintSize::Small;
        else if (size == printSizeNormal)
            c.printSize = ConfiguredPrintSize::Normal;
    }
    // A configuration that was not read offers no transponders.
    c.transponders = read.loaded ? transpondersOf(c.records) : QStringList{blankItem};
    return read;
}

void reportMissingConfiguration(MessageDialogs &dialogs, Language language) {
    dialogs.show({DialogKind::Warning,
                  missingConfigurationText(language),
                  DialogButtons::Ok,
                  QPoint(480, 200),
                  {}});
}

} // namespace qbx
