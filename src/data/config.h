#pragma once

#include "dialogs.h"
#include "language.h"
#include "recordlayout.h"
#include "shortstring.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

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

// The print size entry 50 asks for: small (0) or normal (255).
enum class ConfiguredPrintSize { Small, Normal };

// konfig.da0 as a value.
struct Configuration {
    std::array<ConfigRecord, configRecordCount> records{}; // blank records when not read
    QStringList transponders; // item i: transponder index i; item 0 is 12 blanks
    // What the file's entry 50 asks for; none when the file could not be opened or holds
    // another value. A file too short to be read still asks for small (its blanks say 0).
    std::optional<ConfiguredPrintSize> printSize;
};

struct ConfigurationRead {
    Configuration configuration;
    bool loaded = false; // the file was there and held all 201 records
};

QString configFileName(); // "konfig.da0"
// The folders konfig.da0 is looked for in, in this order: beside the program, the user's
// configuration folder (~/.config/qbxview), the system's (/etc/qbxview).
QStringList configFolders(const QString &programDir);
// konfig.da0 in the first of the folders that holds one; in the first folder when none does,
// so that a read names the place that was tried first.
QString firstConfigPath(const QStringList &folders);
QString defaultConfigPath(const QString &programDir); // firstConfigPath(configFolders(...))
// The data folder DANE: beside the program when it can be written there, otherwise in the
// user's data folder (~/.local/share/qbxview/DANE). Nothing is created.
QString defaultDataDir(const QString &programDir);
QString dataDirIn(const QString &programDir, const QString &userDataDir);
QString missingConfigurationText(Language language = Language::Polish);

// Reads a configuration file; never writes it. The file is opened without blocking and
// checked through its descriptor.
ConfigurationRead readConfigurationFile(const QString &path);
// The warning for a configuration that was not read.
void reportMissingConfiguration(MessageDialogs &dialogs, Language language = Language::Polish);

} // namespace qbx
