#pragma once

#include "dialogs.h"
#include "recordlayout.h"
#include "shortstring.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <cstdint>

namespace qbx {

struct ConfigRecord {
    ShortString<32> text;
    std::array<std::uint8_t, 3> reserved{};
    std::int32_t value = 0;
};

constexpr int configRecordCount = layout::configRecordCount;
constexpr int configPrintSizeEntry = 50;
constexpr std::int32_t printSizeSmall = 0;
constexpr std::int32_t printSizeNormal = 255;

extern std::array<ConfigRecord, configRecordCount> configRecords;
// Item i is the text of transponder index i; item 0 is 12 blanks.
extern QStringList transponderList;

// Where the print size found in the configuration goes: the print window's
// size buttons (small = RadioButton2Click, normal = RadioButton1Click).
class PrintSizeTarget {
public:
    virtual ~PrintSizeTarget() = default;
    virtual void selectSmallPrintSize(QObject *sender) = 0;
    virtual void selectNormalPrintSize(QObject *sender) = 0;
};

struct ConfigurationPorts {
    PrintSizeTarget *printSize = nullptr; // may be absent (command line)
    MessageDialogs *dialogs = nullptr;
};

QString configFileName();    // "konfig.da0"
QString defaultConfigPath(); // in programDir
QString missingConfigurationText();

// Reads konfig.da0 from programDir (never writes it), rebuilds transponderList and
// applies the print size. Returns whether the file was read.
bool readConfiguration(QObject *sender, const ConfigurationPorts &ports);
bool readConfigurationFrom(const QString &path, QObject *sender, const ConfigurationPorts &ports);

} // namespace qbx
