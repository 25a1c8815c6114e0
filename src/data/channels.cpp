/*
 * Builds one fixed list of display texts, mixing blank lines, band headings and channel lines, and
 * hands it out by index. The table in buildList is expanded once, on the first call of
 * frequencyChannelList, and later calls share that list. An entry's position is its index, so
 * table order matters.
 */
#include "channels.h"

namespace qbx {

namespace {

struct Run {
    int count;
    int firstChannel;
    int channelStep;
    int firstKHz;
    int stepKHz;
};

QString channelText(int channel, int kHz) {
    // The remainder is zero-padded to three digits: 72020 kHz gives "72.020", not "72.20".
    const QString mhz = QStringLiteral("%1.%2").arg(kHz / 1000).arg(kHz % 1000, 3, 10, QChar(u'0'));
    return QStringLiteral("%1-%2 MHz").arg(channel, 5).arg(mhz, 7);
}

QStringList buildList() {
    const QString empty;
    auto heading = [](const char *band) { return QString(6, u' ') + QLatin1String(band); };
    struct Item {
        QString fixed; // used when run.count == 0
        Run run;
    };
    // Adding or removing a row, or changing a count, shifts the index of every later entry and
    // must be matched in channelCount.
    const Item items[] = {
        {empty, {}},
        {{}, {15, 261, 1, 26815, 10}},
        {empty, {}},
        {{}, {32, 1, 1, 26965, 10}},
        {empty, {}},
        {heading("Syn A35 MHz"), {}},
        {heading("Syn B35 MHz"), {}},
        {{}, {36, 55, 1, 34950, 10}},
        {{}, {10, 182, 1, 35820, 10}},
        {empty, {}},
        {heading("Syn  40 MHz"), {}},
        {{}, {21, 1, 1, 40480, 20}},
        {{}, {4, 50, 1, 40665, 10}},
        {{}, {3, 54, 1, 40715, 10}},
        {{}, {3, 57, 1, 40765, 10}},
        {{}, {3, 81, 1, 40815, 10}},
        {{}, {3, 84, 1, 40865, 10}},
        {{}, {3, 87, 1, 40915, 10}},
        {{}, {3, 90, 1, 40965, 10}},
        {empty, {}},
        {heading("Syn  41 MHz"), {}},
        {{}, {21, 400, 1, 41000, 10}},
        {empty, {}},
        {heading("Syn  72 MHz"), {}},
        {{}, {26, 200, 2, 72000, 20}},
        {empty, {}},
        {heading("Syn  75 MHz"), {}},
        {{}, {30, 61, 1, 75410, 20}},
        {empty, {}},
        {{}, {11, 146, 2, 434225, 50}},
        {empty, {}},
        {heading("2.4 GHz"), {}},
        {empty, {}},
    };
    QStringList list;
    for (const Item &item : items) {
        if (item.run.count == 0) {
            list.append(item.fixed);
            continue;
        }
        // The last line of {11, 146, 2, 434225, 50} has i = 10: channel 166 at 434725 kHz, "
        // 166-434.725 MHz".
        for (int i = 0; i < item.run.count; ++i)
            list.append(channelText(item.run.firstChannel + i * item.run.channelStep,
                                    item.run.firstKHz + i * item.run.stepKHz));
    }
    return list;
}

} // namespace

const QStringList &frequencyChannelList() {
    static const QStringList list = buildList();
    Q_ASSERT(list.size() == channelCount);
    return list;
}

QString frequencyChannel(long long index) {
    const QStringList &list = frequencyChannelList();
    // Checked as long long, before the cast could narrow it.
    if (index < 0 || index >= list.size())
        return {};
    return list.at(qsizetype(index));
}

} // namespace qbx
