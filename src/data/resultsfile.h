#pragma once

#include "classdata.h"
#include "language.h"
#include "record.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace qbx {

// The work mode named by a file's extension (".daV", ".daO", ".daH", exact case).
std::optional<WorkMode> workModeForExtension(const QString &fileName);

// Decodes one record field by field from exactly layout::recordSize bytes.
CompetitorRecord decodeRecord(QByteArrayView bytes);
// The same into an existing record, so that a load fills the table without copies.
void decodeRecordInto(QByteArrayView bytes, CompetitorRecord &record);

// Decodes the first 112 records of a table into groups 0..6; a table shorter than that
// leaves them untouched and gives false.
bool decodeTable(QByteArrayView data, GroupTable &groups);

// Where a record in memory holds the file's bytes at the file's offsets (a little-endian
// machine): the memory of groups 0..6, which the first 112 records of a table may be read
// into as they are, and which decodeTableInPlace then makes what decodeTable makes of them.
// Null elsewhere.
char *tableMemory(GroupTable &groups);
void decodeTableInPlace(GroupTable &groups);

// The texts of the messages for a failed open.
QString readErrorMessage(const QString &fileName, Language language = Language::Polish);
QString extensionErrorMessage(const QString &fileName, Language language = Language::Polish);

} // namespace qbx
