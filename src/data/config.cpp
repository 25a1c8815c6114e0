#include "config.h"

#include "fieldread.h"
#include "record.h"
#include "recordlayout.h"
#include "regularfile.h"

#include <cstring>

namespace qbx {

std::array<ConfigRecord, configRecordCount> configRecords{};
QStringList transponderList;

namespace {

const QString blankItem = QString(12, u' ');

// The list with only its blank item 0.
void clearTransponderList() {
    transponderList.clear();
    transponderList.append(blankItem);
}

void rebuildTransponderList() {
    clearTransponderList();
    for (const auto &[list, base] : {std::pair{u'A', 100}, std::pair{u'B', 130}})
        for (int i = 1; i <= 20; ++i) {
            const std::int32_t v = configRecords[base + i].value;
            if (v > 0)
                transponderList.append(QString(list) + QString::number(i) + u' ' +
                                       QString::number(v));
        }
}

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

QString defaultConfigPath() {
    return programDir + u'/' + configFileName();
}

QString missingConfigurationText() {
    const QString br = QStringLiteral("\r\n\r\n");
    return QStringLiteral("  BRAK ZBIORU KONFIGURACYJNEGO ") + br + QString(14, u' ') + u'"' +
           QStringLiteral("  konfig.da0  ") + u'"' + u' ' + br +
           QStringLiteral("           lub błąd tego zbioru    ");
}

bool readConfiguration(QObject *sender, const ConfigurationPorts &ports) {
    return readConfigurationFrom(defaultConfigPath(), sender, ports);
}

bool readConfigurationFrom(const QString &path, QObject *sender, const ConfigurationPorts &ports) {
    ConfigRecord blank;
    blank.text.assign(QByteArray(32, ' '));
    configRecords.fill(blank);
    bool loaded = false;

    // Opened without blocking and checked through its descriptor, like a results file.
    constexpr qint64 needed = qint64(layout::configRecordSize) * layout::configRecordCount;
    const RegularFileRead read = readRegularFile(path, needed);
    if (read.problem == RegularFileRead::None) {
        if (read.bytes.size() == needed) {
            for (int i = 0; i < configRecordCount; ++i)
                configRecords[i] = decodeConfigRecord(
                    QByteArrayView(read.bytes)
                        .sliced(qsizetype(i) * layout::configRecordSize, layout::configRecordSize));
            loaded = true;
        }
        rebuildTransponderList();
        if (ports.printSize) {
            const std::int32_t size = configRecords[configPrintSizeEntry].value;
            if (size == printSizeSmall)
                ports.printSize->selectSmallPrintSize(sender);
            else if (size == printSizeNormal)
                ports.printSize->selectNormalPrintSize(sender);
        }
    }

    if (!loaded) {
        if (ports.dialogs)
            ports.dialogs->show({DialogKind::Warning,
                                 missingConfigurationText(),
                                 DialogButtons::Ok,
                                 QPoint(480, 200),
                                 {}});
        clearTransponderList();
    }
    return loaded;
}

} // namespace qbx
