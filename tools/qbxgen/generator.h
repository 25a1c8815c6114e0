#pragma once

// Test data for the viewer: results files and konfig.da0 as the timing program writes them.
// Nothing in the viewer links this; it is the only code in the project that writes such files.

#include "config.h"
#include "record.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace qbx::gen {

using GroupTable = std::array<Group, groupCount>;
using ConfigTable = std::array<ConfigRecord, configRecordCount>;

// Exactly layout::recordSize bytes, field by field at the file's offsets.
QByteArray encodeRecord(const CompetitorRecord &record);
// Groups 0..6, slots 0..15, group-major: layout::fileSize bytes. Group 7 is not in the file.
QByteArray encodeResultsFile(const GroupTable &table);
// 201 records of 40 bytes.
QByteArray encodeConfig(const ConfigTable &config);

// A configuration with serial ports, both transponder lists partly in use and the print size.
ConfigTable sampleConfig(std::int32_t printSize = printSizeNormal);
// How many items behind the blank one the viewer's transponder list gets from config.
int transponderItemCount(const ConfigTable &config);

// Time values as the files hold them (days; one millisecond is 1/86,400,000).
double timeFromMs(std::int64_t ms);
// A full date and time: days since 1899-12-30 plus the fraction of the day.
double dateTimeValue(const QDateTime &when);

struct SimulationOptions {
    int qualifyingGroups = 0; // modes V and O: 1..6, 0 = 3..6 chosen by the seed; mode H always 1
    bool complete = false;    // every heat closed, the final included
    QString className;        // empty = defaultClassName(mode)
    std::optional<int> transponderItems; // list indexes 1..n to use; default that of sampleConfig()
};

QString defaultClassName(WorkMode mode); // with the category prefix, e.g. "QBX-V3.5"

// One class of one competition, fully determined by mode, seed and options. Groups 0..6
// are filled as the timing program leaves them (headers, competitors, empty slots); group 7
// stays all zero.
GroupTable simulateClass(WorkMode mode, std::uint32_t seed, const SimulationOptions &options = {});

// Writes atomically; on failure returns false and puts the reason into error.
bool writeFile(const QString &path, const QByteArray &data, QString *error = nullptr);

QString sampleFileName(WorkMode mode); // e.g. "V3.5-2026.daV"
QString sampleDataDirName();           // "DANE"
// dir/DANE/<one file per mode> and dir/konfig.da0 (print size normal).
bool writeSampleSet(const QString &dir, QString *error = nullptr);

} // namespace qbx::gen
