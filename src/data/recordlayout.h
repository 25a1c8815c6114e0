#pragma once

#include "record.h"

#include <cstdint>

// Byte offsets of a competitor record in the results file (little-endian integers,
// IEEE 754 doubles, length-prefixed strings).
namespace qbx::layout {

constexpr int recordSize = 3608;
constexpr int recordsRead = loadedGroups * slotCount; // groups 0..6, 16 slots each
constexpr std::int64_t fileSize = std::int64_t(recordSize) * recordsRead; // 404,096

constexpr int firstName = 0;  // length byte + 32
constexpr int surname = 33;   // length byte + 32
constexpr int licenceNo = 66; // length byte + 17
constexpr int startNo = 84;
constexpr int frequency = 88;
constexpr int transponder = 108;
constexpr int laps = 128;
constexpr int penalties = 148;
constexpr int place = 168;
constexpr int status = 188;
constexpr int heatNo = 208;
constexpr int reserved228 = 228;
constexpr int rideTime = 232;
constexpr int extraTime = 272;
constexpr int runInTime = 312;
constexpr int lapTime = 352;
constexpr int heatProgress = 3600;
constexpr int reserved3604 = 3604;

// konfig.da0
constexpr int configRecordSize = 40;
constexpr int configRecordCount = 201;
constexpr int configText = 0; // length byte + 32
constexpr int configValue = 36;

} // namespace qbx::layout
