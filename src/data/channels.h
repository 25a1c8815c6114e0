#pragma once

#include <QString>
#include <QStringList>

namespace qbx {

constexpr int channelCount = 241;

// The fixed radio-channel texts; index 0 means no frequency.
const QStringList &frequencyChannelList();

// Entry i, or the empty text for an index outside the list.
QString frequencyChannel(long long index);

} // namespace qbx
