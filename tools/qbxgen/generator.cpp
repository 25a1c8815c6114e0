/*
 * Simulates racing classes from a seed and encodes them as fixed-layout binary result files, along
 * with a matching configuration file. A Simulator draws competitors from Field, runs their heats
 * into a GroupTable and fills the final from the qualifying results; the encoders then place each
 * record field at its layout offset. Qualifying has to come before the final, because the
 * finalists are read back from the finished table. Everything random in a class comes from one
 * shared Dice, so adding, removing or moving a draw shifts the values drawn after it.
 * writeSampleSet ties the steps together and tries further seeds until a class shows enough
 * variety.
 */
#include "generator.h"

#include "channels.h"
#include "codepage.h"
#include "recordlayout.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <vector>

namespace qbx::gen {

namespace {

static_assert(sizeof(double) == sizeof(std::uint64_t));

// ---- encoding -------------------------------------------------------------------------------

void putInt32(QByteArray &out, int offset, std::int32_t value) {
    // Writes through a raw pointer, so the caller must have sized the array to hold offset + 4
    // bytes; nothing grows it here.
    qToLittleEndian<std::int32_t>(value, out.data() + offset);
}

// The double travels as its bit pattern, so the byte order is settled on an integer and the value
// itself is not converted.
void putDouble(QByteArray &out, int offset, double value) {
    qToLittleEndian<std::uint64_t>(std::bit_cast<std::uint64_t>(value), out.data() + offset);
}

template <std::size_t N>
void putBytes(QByteArray &out, int offset, const std::array<std::uint8_t, N> &bytes) {
    for (std::size_t i = 0; i < N; ++i)
        out[offset + qsizetype(i)] = static_cast<char>(bytes[i]);
}

// The bytes behind the length go out as the record holds them, so a decoded record
// encodes back to the same bytes.
template <int Cap> void putString(QByteArray &out, int offset, const ShortString<Cap> &s) {
    // One length byte followed by all Cap characters, whatever the length says, so the field takes
    // Cap + 1 bytes.
    out[offset] = static_cast<char>(s.length);
    for (int i = 0; i < Cap; ++i)
        out[offset + 1 + i] = s.chars[std::size_t(i)];
}

template <std::size_t N>
void putInts(QByteArray &out, int offset, const std::array<std::int32_t, N> &values) {
    for (std::size_t i = 0; i < N; ++i)
        putInt32(out, offset + 4 * int(i), values[i]);
}

template <std::size_t N>
void putDoubles(QByteArray &out, int offset, const std::array<double, N> &values) {
    for (std::size_t i = 0; i < N; ++i)
        putDouble(out, offset + 8 * int(i), values[i]);
}

// ---- simulation -----------------------------------------------------------------------------

constexpr std::int64_t msPerDay = 86'400'000;
// The longest simulated crossing lies near 373 s, far below 10 hours, so a reader can tell a
// marked time by its size and subtract the extra again.
constexpr std::int64_t flagMs =
    std::int64_t(10) * 3'600'000; // a marked crossing carries 10 hours extra

class Dice {
public:
    explicit Dice(std::uint32_t seed) : rng(seed) {}
    int between(int lo, int hi) { return rng.bounded(lo, hi + 1); } // both ends included
    // Draws 0 to 99, so chance(15) holds for 0 to 14; chance(0) never holds and chance(100) always
    // does.
    bool chance(int percent) { return between(0, 99) < percent; }
    double unit() { return rng.generateDouble(); }
    // The list must hold at least one entry. The result is a reference into the list, so the list
    // must outlive its use.
    template <class T> const T &pick(const QList<T> &list) {
        return list.at(between(0, int(list.size()) - 1));
    }

private:
    QRandomGenerator rng;
};

QStringList textList(std::initializer_list<const char16_t *> texts) {
    QStringList out;
    for (const char16_t *t : texts)
        out.append(QString::fromUtf16(t));
    return out;
}

// Built once on the first call and then shared. Changing the length or order of a name list
// changes which names a given seed yields.
const QStringList &maleFirstNames() {
    static const QStringList names = textList({
        u"Łukasz",   u"Paweł",     u"Michał",     u"Bartłomiej", u"Mikołaj",   u"Jędrzej",
        u"Maciej",   u"Krzysztof", u"Grzegorz",   u"Wojciech",   u"Tomasz",    u"Zbigniew",
        u"Józef",    u"Stanisław", u"Przemysław", u"Radosław",   u"Jarosław",  u"Sławomir",
        u"Zdzisław", u"Andrzej",   u"Bogusław",   u"Ireneusz",   u"Kazimierz", u"Mirosław",
        u"Witold",   u"Łucjan",    u"Ścibor",     u"Żelisław",   u"Adam",      u"Dariusz",
    });
    return names;
}

const QStringList &femaleFirstNames() {
    static const QStringList names = textList({
        u"Małgorzata",
        u"Agnieszka",
        u"Żaneta",
        u"Łucja",
        u"Urszula",
        u"Jolanta",
        u"Elżbieta",
        u"Bożena",
        u"Grażyna",
        u"Jadwiga",
        u"Ewa",
        u"Dorota",
        u"Żaklina",
        u"Świętosława",
    });
    return names;
}

const QStringList &surnames() {
    static const QStringList names = textList({
        u"Wiśniewski",
        u"Wójcik",
        u"Kowalczyk",
        u"Kamiński",
        u"Lewandowski",
        u"Zieliński",
        u"Szymański",
        u"Woźniak",
        u"Dąbrowski",
        u"Kozłowski",
        u"Jankowski",
        u"Mazur",
        u"Kwiatkowski",
        u"Krawczyk",
        u"Piotrowski",
        u"Grabowski",
        u"Pawłowski",
        u"Michalski",
        u"Król",
        u"Wieczorek",
        u"Jabłoński",
        u"Wróbel",
        u"Nowicki",
        u"Stępień",
        u"Górski",
        u"Sikora",
        u"Bąk",
        u"Włodarczyk",
        u"Sokołowski",
        u"Kaźmierczak",
        u"Cieślak",
        u"Głowacki",
        u"Kołodziej",
        u"Ziółkowski",
        u"Ślusarczyk",
        u"Żmuda",
        u"Źrałek",
        u"Ćwikliński",
        u"Łęcki",
        u"Śliwiński",
        u"Żak",
        u"Łuczak",
        u"Ćwiek",
        u"Ożóg",
        u"Gęśla",
        u"Mądry",
        u"Chrząszcz",
        u"Pszczółkowski",
        u"Brzęczyszczykiewicz-Żółtowski",
        u"Ostrowski",
        u"Źdźbło",
        u"Nowak",
        u"Kowalski",
        u"Bielecki",
        u"Dziedzic",
    });
    return names;
}

// Swaps the final letter of the adjectival endings, so Kowalski becomes Kowalska and Nowicki
// becomes Nowicka; other surnames, such as Nowak, stay as they are.
QString feminine(const QString &surname) {
    if (surname.endsWith(u"ski") || surname.endsWith(u"cki"))
        return surname.chopped(1) + u'a';
    return surname;
}

QString licenceNumber(Dice &dice) {
    static const QStringList regions =
        textList({u"WAW", u"GDA", u"KRK", u"POZ", u"WRO", u"SZC", u"LDZ", u"BYD"});
    // Four forms with equal odds and zero-padded numbers, for example PL-0042 or POL/GDA/007.
    // Numbers are not checked for repeats; only names are kept unique.
    switch (dice.between(0, 3)) {
    case 0:
        return QStringLiteral("PL-%1").arg(dice.between(1, 9999), 4, 10, QChar(u'0'));
    case 1:
        return QStringLiteral("POL/%1/%2")
            .arg(dice.pick(regions))
            .arg(dice.between(1, 999), 3, 10, QChar(u'0'));
    case 2:
        return QStringLiteral("PZMW/2026/%1").arg(dice.between(1, 99999), 5, 10, QChar(u'0'));
    default: // the longest the file takes: 17 characters
        return QStringLiteral("POL-NAVIGA-%1").arg(dice.between(1, 999999), 6, 10, QChar(u'0'));
    }
}

// Channel entries only, in runs of one band each, so that a boat's crystals share a band.
const std::vector<std::vector<int>> &channelBands() {
    // Computed once. The inner lists hold indexes into frequencyChannelList, not frequencies.
    static const std::vector<std::vector<int>> bands = [] {
        std::vector<std::vector<int>> out;
        const QStringList &list = frequencyChannelList();
        bool inRun = false;
        for (int i = 0; i < int(list.size()); ++i) {
            const QString &t = list.at(i);
            // An entry counts as a channel when its sixth character is a hyphen; the size test has
            // to come first because at(5) needs six characters.
            const bool channel = t.size() > 5 && t.at(5) == u'-';
            if (channel) {
                if (!inRun)
                    out.emplace_back();
                out.back().push_back(i);
            }
            // Any other entry ends the run, so the next channel opens a new band. Channels at
            // indexes 1, 2 and 4 with something else at 0 and 3 give the bands {1, 2} and {4}.
            inRun = channel;
        }
        return out;
    }();
    return bands;
}

// The simulation's own view of a competitor, kept beside the record because it holds text before
// encoding and the typical lap, which the record does not carry.
struct Entrant {
    QString firstName;
    QString surname;
    QString licence;
    // Indexes into frequencyChannelList, all from one band.
    std::array<std::int32_t, 4> frequencies{};  // frequencies 1..4
    std::array<std::int32_t, 3> transponders{}; // transponders 1..3, 0 = none
    int lapMs = 0;                              // the boat's typical lap
};

// Draws the competitors of one class and remembers their names across all its groups. It keeps a
// reference to the Dice, which must outlive it.
class Field {
public:
    Field(Dice &dice, int transponderItems) : dice(dice), transponderItems(transponderItems) {}

    Entrant make() {
        Entrant e;
        const bool woman = dice.chance(15);
        // Repeats until the full name is new to the class, so it needs unused combinations to
        // remain. The feminine form is made before the check, so the set holds names as they
        // appear in the records.
        do {
            e.firstName = dice.pick(woman ? femaleFirstNames() : maleFirstNames());
            e.surname = dice.pick(surnames());
            if (woman)
                e.surname = feminine(e.surname);
        } while (usedNames.contains(e.firstName + u'|' + e.surname));
        usedNames.insert(e.firstName + u'|' + e.surname);
        e.licence = licenceNumber(dice);

        const auto &bands = channelBands();
        // A copy, since drawn channels are removed from it below. The band needs at least four
        // entries, or the later draws would face an empty list.
        std::vector<int> band = bands[std::size_t(dice.between(0, int(bands.size()) - 1))];
        for (auto &f : e.frequencies) {
            const auto at = std::size_t(dice.between(0, int(band.size()) - 1));
            f = band[at];
            band.erase(band.begin() + std::ptrdiff_t(at)); // four different crystals
        }

        // 40 percent carry one transponder, 36 percent two (60 percent of 60) and 24 percent
        // three.
        const int carried = dice.chance(60) ? (dice.chance(40) ? 3 : 2) : 1;
        for (int k = 0; k < carried; ++k) {
            if (transponderItems > 0 && dice.chance(50))
                e.transponders[std::size_t(k)] = dice.between(1, transponderItems);
            else
                e.transponders[std::size_t(k)] = dice.between(100, 999999);
        }
        // Typical lap of 22 to 34 s; runHeat varies each lap around it.
        e.lapMs = dice.between(22000, 34000);
        return e;
    }

private:
    Dice &dice;
    int transponderItems;
    QSet<QString> usedNames;
};

// How far a group has got. Phase 0 means that no heat is open, and phase must stay below 8 so that
// progress() can be split again.
struct GroupPlan {
    int heats = 0;  // heats this group runs
    int closed = 0; // closed heats
    int phase = 0;  // of the next heat: 1..3 waiting, 4..7 finished
    // Heats that have results: an open heat in phase 4 to 7 has been run although it is not yet
    // closed.
    int run() const { return closed + (phase >= 4 ? 1 : 0); }
    bool waiting() const { return phase >= 1 && phase <= 3; }
    // Three closed heats and phase 5 give 29; 29 / 8 returns the 3 and 29 % 8 the 5.
    std::int32_t progress() const { return 8 * closed + phase; }
};

// Leaves 70 percent of the groups fully closed. In the rest the last heat is open, half of them
// already run and half still waiting. With 4 heats, a roll of 75 and phase 5, closed is 3 and
// run() is 4; a roll of 90 gives run() 3.
GroupPlan planGroup(Dice &dice, int heats, bool complete) {
    GroupPlan p{heats, heats, 0};
    if (complete)
        return p;
    const int roll = dice.between(0, 99);
    if (roll >= 70) {
        p.closed = heats - 1;
        p.phase = roll < 85 ? dice.between(4, 7) : dice.between(1, 3);
    }
    return p;
}

// One competitor's run in one heat before it is written into the record.
struct HeatRun {
    int slot = 0;
    std::int32_t status = 0;
    int laps = 0;
    int penalties = 0;
    std::int64_t startMs = 0;
    // Includes the start offset startMs, whereas rideMs counts from the competitor's own start.
    std::vector<std::int64_t> crossings; // heat clock
    std::vector<bool> marked;
    std::int64_t rideMs = 0;
    std::int64_t extraMs = 0;
    std::int64_t runInMs = 0;
    int position = 0;
    // Equal results share this number, while position still differs for each competitor.
    int sharedPlace = 0;
    int points = 0;
    int tie = 0;

    // For a valid run the status is the net lap count itself; failed runs hold a code instead.
    bool valid() const { return status > statusValidAbove; }
    int net() const { return laps - penalties; }
    std::int64_t heatMs() const { return rideMs + extraMs; }
};

// The order of the heat: valid results by net laps, then the shorter time; then the others.
bool ranksBefore(const HeatRun &a, const HeatRun &b) {
    if (a.valid() != b.valid())
        return a.valid();
    if (a.valid()) {
        if (a.net() != b.net())
            return a.net() > b.net();
        if (a.heatMs() != b.heatMs())
            return a.heatMs() < b.heatMs();
    } else if (a.status != b.status) {
        return a.status > b.status;
    }
    // Slots are unique within a heat, so no two runs compare equal and std::sort, which is not
    // stable, still has a single possible outcome.
    return a.slot < b.slot;
}

// Failed runs never tie, even when their laps and times agree.
bool sameResult(const HeatRun &a, const HeatRun &b) {
    return a.valid() && b.valid() && a.net() == b.net() && a.heatMs() == b.heatMs();
}

int pointsForPlace(int place) {
    static constexpr int table[] = {1000, 850, 720, 610, 520, 440, 370, 310};
    if (place >= 1 && place <= 8)
        return table[place - 1];
    // Past the table each place costs 50 more: place 9 gives 260, place 14 gives 10 and place 15
    // onwards 0. Mode H heats have at most 8 competitors, so the simulation itself stays within
    // the table.
    return std::max(0, 310 - 50 * (place - 8));
}

// Builds one class. Use each object for a single run(), because the table, the used names and the
// dice state carry over.
class Simulator {
public:
    Simulator(WorkMode mode, std::uint32_t seed, const SimulationOptions &options)
        : mode(mode), dice(seed), complete(options.complete),
          field(dice, options.transponderItems.value_or(transponderItemCount(sampleConfig()))) {
        // Mode H has one group besides group 0. Elsewhere a requested count is capped so that
        // group 0 stays free for the final, and only without a request are 3 to 6 groups drawn.
        qualifying = mode == ModeH ? 1
                     : options.qualifyingGroups > 0
                         ? std::min(options.qualifyingGroups, loadedGroups - 1)
                         : dice.between(3, 6);
        className = options.className.isEmpty() ? defaultClassName(mode) : options.className;
        // Stopping at day 28 keeps the date valid in any month.
        day = QDate(2026, dice.between(4, 9), dice.between(1, 28));
        for (int g = 0; g < loadedGroups; ++g)
            for (auto &r : table[std::size_t(g)])
                clearRecord(r);
    }

    // Slot 0 of a group is no competitor but its header, holding the class name, the heat progress
    // and the start times of the heats. Competitors begin at slot 1.
    GroupTable run() {
        for (int g = 0; g < loadedGroups; ++g)
            table[std::size_t(g)][0].firstName.assign(encodeCp1250(className));

        // One group still waiting for its last heat is enough to leave group 0 with nothing but
        // the class name. With the complete option no group waits, so group 0 is always filled.
        bool anyWaiting = false;
        for (int g = 1; g <= qualifying; ++g) {
            const GroupPlan plan = planGroup(dice, qualifyingHeats(), complete);
            anyWaiting = anyWaiting || plan.waiting();
            std::vector<Entrant> entrants;
            const int n = dice.between(mode == ModeV ? 8 : 5, slotLimit(g));
            entrants.reserve(std::size_t(n));
            for (int i = 0; i < n; ++i)
                entrants.push_back(field.make());
            fillGroup(g, entrants, plan);
        }

        // The final is drawn up once qualifying has results everywhere.
        if (!anyWaiting) {
            const GroupPlan plan = planGroup(dice, finalHeats(), complete);
            fillGroup(0, finalists(), plan);
        }
        return table;
    }

private:
    int qualifyingHeats() const { return mode == ModeV ? 2 : 4; }
    int finalHeats() const { return mode == ModeH ? 4 : 1; }
    // Highest slot a group may use, slot 0 not counted; it has to stay below slotCount.
    int slotLimit(int group) const {
        switch (mode) {
        case ModeV:
            return group == 0 ? 12 : 15;
        case ModeO:
            return 10;
        case ModeH:
            return 8;
        }
        return 0;
    }

    // Heat h of every qualifying group runs in one round; the final follows all rounds.
    double heatStart(int group, int heat) const {
        // Minutes after 9:00. With 4 qualifying groups in mode O, heat index 1 of group 3 gets (1
        // * 4 + 2) * 12 = 72, so 10:12, and the final 4 * 4 * 12 + 45 = 237, so 12:57. The sum
        // must stay under 900, as QTime::addSecs wraps at midnight while the day stays the same.
        int minutes = 0;
        if (mode == ModeH)
            minutes = heat * 30 + (group == 0 ? 15 : 0);
        else if (group == 0)
            minutes = qualifyingHeats() * qualifying * 12 + 45;
        else
            minutes = (heat * qualifying + group - 1) * 12;
        return dateTimeValue(QDateTime(day, QTime(9, 0).addSecs(minutes * 60)));
    }

    // Writes the header, then the competitors, then runs the heats. The order matters because
    // runHeat looks up lap times in entrantOf, which the middle step fills.
    void fillGroup(int g, const std::vector<Entrant> &entrants, const GroupPlan &plan) {
        Group &group = table[std::size_t(g)];
        group[0].heatProgress = plan.progress();
        // In the header these fields hold a date and time rather than a duration, and only for
        // heats that have been run.
        for (int h = 0; h < plan.run(); ++h)
            group[0].rideTime[std::size_t(h)] = heatStart(g, h);

        // Now and then a competitor withdrew and left his slot empty.
        const int count = int(entrants.size());
        // 0 means no gap, as slots start at 1. Seven competitors with gap 3 take slots 1, 2 and 4
        // to 8, which is why a full group gets none. A gap from 2 to count keeps slot 1 taken and
        // always has somebody behind it.
        int gap = 0;
        if (count >= 2 && count < slotLimit(g) && dice.chance(15))
            gap = dice.between(2, count);

        QSet<std::int32_t> channelsInUse;
        QSet<std::int32_t> transpondersInUse;
        std::vector<int> takenSlots;
        int slot = 1;
        for (const Entrant &e : entrants) {
            if (slot == gap)
                ++slot;
            CompetitorRecord &r = group[std::size_t(slot)];
            r.firstName.assign(encodeCp1250(e.firstName));
            r.surname.assign(encodeCp1250(e.surname));
            r.licenceNo.assign(encodeCp1250(e.licence));
            r.startNo = slot;
            // Index 0 is kept for the one in use; the competitor's own choices follow from index
            // 1.
            for (std::size_t k = 0; k < 4; ++k)
                r.frequency[k + 1] = e.frequencies[k];
            for (std::size_t k = 0; k < 3; ++k)
                r.transponder[k + 1] = e.transponders[k];
            // Two boats of one group never share a channel; a transponder clash is only
            // avoided where the competitor carries another one.
            r.frequency[0] = chooseInUse(e.frequencies, channelsInUse);
            r.transponder[0] = chooseInUse(e.transponders, transpondersInUse);
            entrantOf[std::size_t(g)][std::size_t(slot)] = e;
            takenSlots.push_back(slot);
            ++slot;
        }

        for (int h = 0; h < plan.run(); ++h)
            runHeat(g, h, takenSlots);
    }

    // Reserves the first non-zero choice that nobody in the group has yet. When none is left it
    // falls back to the first choice, so the result can then repeat.
    template <std::size_t N>
    std::int32_t chooseInUse(const std::array<std::int32_t, N> &options,
                             QSet<std::int32_t> &inUse) {
        for (std::int32_t v : options)
            if (v != 0 && !inUse.contains(v)) {
                inUse.insert(v);
                return v;
            }
        return options[0];
    }

    void runHeat(int g, int h, const std::vector<int> &takenSlots) {
        Group &group = table[std::size_t(g)];
        // Drawn once per heat, 300 to 330 s for everybody in it.
        const std::int64_t durationMs = std::int64_t(dice.between(300, 330)) * 1000;
        // Bounded by the room for one heat in lapTime: 200 entries in mode V and 100 otherwise,
        // with the first kept for the start. Mode H stops at 95 because writeRun puts other values
        // at entries 97 and 98.
        const int maxLaps = mode == ModeV ? 198 : mode == ModeO ? 98 : 95;

        std::vector<HeatRun> runs;
        for (int s : takenSlots) {
            HeatRun r;
            r.slot = s;
            const int roll = dice.between(0, 99);
            // 3 percent are disqualified and 3 percent have no result. The 0 is a placeholder for
            // a valid run until the net laps are known.
            r.status = roll < 3 ? statusDisqualified : roll < 6 ? statusNoResult : 0;
            r.startMs = mode == ModeV ? 0 : dice.between(300, 3000);
            // A run without a result breaks off after at most two laps.
            const int lapLimit = r.status == statusNoResult ? dice.between(0, 2) : maxLaps;
            const int lapMs = entrantOf[std::size_t(g)][std::size_t(s)].lapMs;
            std::int64_t clock = 0;
            // The time is checked before a lap, so a lap begun in time is finished beyond the
            // limit. With 300 s and even laps of 29 s, ten laps end at 290 s and the eleventh at
            // 319 s still counts.
            while (r.laps < lapLimit && clock < durationMs) {
                // Varies the typical lap by up to 8 percent either way.
                std::int64_t lap = qRound64(lapMs * (1.0 + (dice.unit() - 0.5) * 0.16));
                if (mode == ModeV && r.laps == 0)
                    lap += dice.between(500, 2500); // the first lap counts from the start signal
                // The draws give 20240 to 39220 ms at the extremes, so the clamp takes effect only
                // if those ranges are widened. makeOccasionalTie keeps to the same limits.
                clock += std::clamp<std::int64_t>(lap, 20000, 40000);
                r.crossings.push_back(r.startMs + clock);
                r.marked.push_back(dice.chance(2));
                ++r.laps;
            }
            if (r.status != statusNoResult) {
                const int p = dice.between(0, 99);
                // No more penalties than laps, so the net count cannot go below zero.
                r.penalties = std::min(r.laps, p < 85 ? 0 : p < 95 ? 1 : 2);
                r.rideMs = clock;
                r.runInMs = dice.between(1000, 9000);
                if (r.status == 0 && dice.chance(7))
                    r.extraMs = dice.between(1000, 5000);
            }
            // Has to follow the penalties, which net() subtracts, and precede the sort, which
            // reads the status. Disqualified runs keep their code along with their laps and times.
            if (r.status == 0)
                r.status = r.net();
            runs.push_back(std::move(r));
        }
        std::sort(runs.begin(), runs.end(), ranksBefore);
        if (mode == ModeH)
            makeOccasionalTie(runs);
        assignPlaces(runs);

        for (const HeatRun &r : runs)
            writeRun(group[std::size_t(r.slot)], h, r);
    }

    // Mode H scores places, so a shared place must turn up in the data now and then.
    void makeOccasionalTie(std::vector<HeatRun> &runs) {
        // About a third of the heats get a tie, provided two neighbours allow one. The chance is
        // drawn before the size test, so it uses up a draw even in a tiny heat.
        if (!dice.chance(35) || runs.size() < 2)
            return;
        for (std::size_t k = 0; k + 1 < runs.size(); ++k) {
            const HeatRun &a = runs[k];
            HeatRun &b = runs[k + 1];
            if (!a.valid() || !b.valid() || a.net() != b.net() || b.crossings.empty())
                continue;
            // Moves b's final crossing so that its ride time equals a's, counted from b's own
            // start. If a rode 310 s, b started at 2 s and its previous crossing was at 285 s, the
            // new crossing is at 312 s and the last lap takes 27 s.
            const std::int64_t last = b.startMs + a.rideMs;
            const std::int64_t before =
                b.crossings.size() >= 2 ? b.crossings[b.crossings.size() - 2] : b.startMs;
            // Skips the pair if the altered last lap would fall outside the 20 to 40 s that
            // runHeat allows.
            if (last - before < 20000 || last - before > 40000)
                continue;
            b.crossings.back() = last;
            b.rideMs = a.rideMs;
            b.extraMs = a.extraMs;
            // The tie is now decided by slot, so the pair may have to swap. The references a and b
            // no longer name the same runs afterwards, hence the immediate return.
            std::sort(runs.begin(), runs.end(), ranksBefore);
            return;
        }
    }

    void assignPlaces(std::vector<HeatRun> &runs) {
        // Expects sorted runs, since only neighbours are compared. The shared number rises by one
        // after each set of equals: two tied leaders and a third competitor get positions 1, 2, 3
        // and shared places 1, 1, 2.
        int shared = 1;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            HeatRun &r = runs[k];
            r.position = int(k) + 1;
            r.sharedPlace = shared;
            const bool tiedWithNext = k + 1 < runs.size() && sameResult(r, runs[k + 1]);
            const bool tiedWithPrevious = k > 0 && sameResult(runs[k - 1], r);
            if (!tiedWithNext)
                ++shared;
            if (mode != ModeH || !r.valid())
                continue;
            r.points = pointsForPlace(r.sharedPlace);
            // Both neighbours are checked so that the last of a tied set gets a value too.
            if (tiedWithNext || tiedWithPrevious)
                r.tie = dice.between(1, 9);
            else if (dice.chance(5))
                r.tie = dice.between(1, 3);
        }
    }

    void writeRun(CompetitorRecord &rec, int h, const HeatRun &r) {
        const auto i = std::size_t(h);
        rec.laps[i] = r.laps;
        rec.penalties[i] = r.penalties;
        rec.status[i] = r.status;
        // Position in the low byte and, in mode H, the shared place above it: position 3 with
        // shared place 2 gives 3 + 512 = 515, and 515 >> 8 returns 2.
        rec.place[i] = r.position | (mode == ModeH ? r.sharedPlace << 8 : 0);
        rec.rideTime[i] = timeFromMs(r.rideMs);
        rec.extraTime[i] = timeFromMs(r.extraMs);
        rec.runInTime[i] = timeFromMs(r.runInMs);
        // First lapTime entry of this heat: heat index 1 begins at 200 in mode V and at 100 in the
        // others.
        const std::size_t base = mode == ModeV ? 200 * i : 100 * i;
        // Mode V has one common start at 0, so its first entry keeps what clearRecord put there.
        if (mode != ModeV)
            rec.lapTime[base] = timeFromMs(r.startMs);
        for (std::size_t k = 0; k < r.crossings.size(); ++k)
            rec.lapTime[base + 1 + k] = timeFromMs(r.crossings[k] + (r.marked[k] ? flagMs : 0));
        if (mode == ModeH) {
            // Plain numbers stored as if they were milliseconds, so 850 points become 850 ms as a
            // fraction of a day.
            rec.lapTime[base + 97] = timeFromMs(r.tie);
            rec.lapTime[base + 98] = timeFromMs(r.points);
        }
    }

    // The best of qualifying by the mode's rule: V the better heat, O the three best.
    std::vector<Entrant> finalists() {
        // Group 0 is no final in mode H but a second group of newly drawn competitors, so no
        // results are read.
        if (mode == ModeH) {
            std::vector<Entrant> out;
            const int n = dice.between(5, slotLimit(0));
            out.reserve(std::size_t(n));
            for (int i = 0; i < n; ++i)
                out.push_back(field.make());
            return out;
        }
        struct Score {
            int net = 0;
            std::int64_t ms = 0;
            const Entrant *who = nullptr;
        };
        std::vector<Score> scores;
        for (int g = 1; g <= qualifying; ++g)
            for (int s = 1; s < slotCount; ++s) {
                const CompetitorRecord &r = table[std::size_t(g)][std::size_t(s)];
                if (r.surname.isBlank())
                    continue;
                std::vector<std::pair<int, std::int64_t>> heats;
                for (int h = 0; h < qualifyingHeats(); ++h) {
                    const auto i = std::size_t(h);
                    // Adds the two day fractions and rounds back to whole milliseconds, so that
                    // equal times compare equal despite the floating-point storage.
                    if (r.status[i] > statusValidAbove)
                        heats.emplace_back(r.status[i],
                                           qRound64((r.rideTime[i] + r.extraTime[i]) * msPerDay));
                }
                // A competitor without a valid heat cannot reach the final.
                if (heats.empty())
                    continue;
                std::sort(heats.begin(), heats.end(), [](const auto &a, const auto &b) {
                    return a.first != b.first ? a.first > b.first : a.second < b.second;
                });
                // Points into the qualifying rows of entrantOf. Copies are returned below, so
                // filling group 0 afterwards cannot disturb them.
                Score score{0, 0, &entrantOf[std::size_t(g)][std::size_t(s)]};
                // Mode O adds up the three best heats, so net laps of 11, 10, 12 and 9 score 33;
                // with fewer valid heats only those are added.
                const std::size_t counted = mode == ModeV ? 1 : 3;
                for (std::size_t k = 0; k < std::min(counted, heats.size()); ++k) {
                    score.net += heats[k].first;
                    score.ms += heats[k].second;
                }
                scores.push_back(score);
            }
        // Stable, so equal scores stay in the order of group and slot.
        std::stable_sort(scores.begin(), scores.end(), [](const Score &a, const Score &b) {
            return a.net != b.net ? a.net > b.net : a.ms < b.ms;
        });
        std::vector<Entrant> out;
        for (std::size_t k = 0; k < std::min(scores.size(), std::size_t(slotLimit(0))); ++k)
            out.push_back(*scores[k].who);
        return out;
    }

    WorkMode mode;
    // Must stay declared above field: members are initialised in declaration order, and field
    // refers to this object.
    Dice dice;
    bool complete;
    Field field;
    int qualifying = 1;
    QString className;
    QDate day;
    GroupTable table{};
    // Indexed by group and slot just like table.
    std::array<std::array<Entrant, slotCount>, loadedGroups> entrantOf{};
};

bool hasPhase(const GroupTable &t) {
    // The remainder by 8 is the phase, so anything but 0 means a heat that is still open.
    for (int g = 0; g < loadedGroups; ++g)
        if (t[std::size_t(g)][0].heatProgress % 8 != 0)
            return true;
    return false;
}

bool hasStatus(const GroupTable &t, std::int32_t code) {
    for (int g = 0; g < loadedGroups; ++g)
        for (int s = 1; s < slotCount; ++s)
            for (std::int32_t v : t[std::size_t(g)][std::size_t(s)].status)
                if (v == code)
                    return true;
    return false;
}

bool hasSharedPlace(const GroupTable &t) {
    // Covers the two groups and four heats that mode H uses; a shared place found twice among the
    // valid results of one heat is a tie.
    for (int g = 0; g < 2; ++g)
        for (std::size_t h = 0; h < 4; ++h) {
            QSet<std::int32_t> places;
            for (int s = 1; s < slotCount; ++s) {
                const CompetitorRecord &r = t[std::size_t(g)][std::size_t(s)];
                if (r.status[h] <= statusValidAbove)
                    continue;
                const std::int32_t shared = r.place[h] >> 8;
                if (places.contains(shared))
                    return true;
                places.insert(shared);
            }
        }
    return false;
}

// A sample is worth shipping when it shows what the viewer has to cope with: a final with
// results, a heat the loader must close or drop, both kinds of failed result.
bool showsEnough(WorkMode mode, const GroupTable &t) {
    // Looking at slot 1 is enough for the final, since fillGroup never leaves that slot as the
    // gap.
    return t[0][1].status[0] > statusEmpty && hasPhase(t) && hasStatus(t, statusDisqualified) &&
           hasStatus(t, statusNoResult) && (mode != ModeH || hasSharedPlace(t));
}

} // namespace

QByteArray encodeRecord(const CompetitorRecord &r) {
    // Starts as zeros at full size, so bytes that no field covers are written as 0 and every
    // record has the same length.
    QByteArray out(layout::recordSize, '\0');
    putString(out, layout::firstName, r.firstName);
    putString(out, layout::surname, r.surname);
    putString(out, layout::licenceNo, r.licenceNo);
    putInt32(out, layout::startNo, r.startNo);
    putInts(out, layout::frequency, r.frequency);
    putInts(out, layout::transponder, r.transponder);
    putInts(out, layout::laps, r.laps);
    putInts(out, layout::penalties, r.penalties);
    putInts(out, layout::place, r.place);
    putInts(out, layout::status, r.status);
    putInts(out, layout::heatNo, r.heatNo);
    putBytes(out, layout::reserved228, r.reserved228);
    putDoubles(out, layout::rideTime, r.rideTime);
    putDoubles(out, layout::extraTime, r.extraTime);
    putDoubles(out, layout::runInTime, r.runInTime);
    putDoubles(out, layout::lapTime, r.lapTime);
    putInt32(out, layout::heatProgress, r.heatProgress);
    putBytes(out, layout::reserved3604, r.reserved3604);
    return out;
}

QByteArray encodeResultsFile(const GroupTable &table) {
    QByteArray out;
    out.reserve(layout::fileSize);
    // Records follow each other by group and then slot, headers in slot 0 included, so a reader
    // finds a record by its position alone.
    for (int g = 0; g < loadedGroups; ++g)
        for (const CompetitorRecord &r : table[std::size_t(g)])
            out += encodeRecord(r);
    return out;
}

QByteArray encodeConfig(const ConfigTable &config) {
    QByteArray out(qsizetype(layout::configRecordSize) * layout::configRecordCount, '\0');
    for (int i = 0; i < configRecordCount; ++i) {
        const ConfigRecord &c = config[std::size_t(i)];
        const int at = i * layout::configRecordSize;
        putString(out, at + layout::configText, c.text);
        // The reserved bytes start behind the text's length byte and its 32 characters.
        putBytes(out, at + layout::configText + 1 + 32, c.reserved);
        putInt32(out, at + layout::configValue, c.value);
    }
    return out;
}

ConfigTable sampleConfig(std::int32_t printSize) {
    // The two lists start at entries 101 and 131. Values step by 17 and 23, for example 2117 for
    // the first item of one and 3323 for the first of the other, so each item can be told apart.
    ConfigTable c{};
    c[1].text.assign("COM1");
    c[2].text.assign("COM2");
    c[configPrintSizeEntry].value = printSize;
    // Entry A7 unused and list B half used: list indexes depend on what is in use.
    for (int i = 1; i <= 12; ++i)
        if (i != 7)
            c[100 + std::size_t(i)].value = 2100 + 17 * i;
    for (int i = 1; i <= 6; ++i)
        c[130 + std::size_t(i)].value = 3300 + 23 * i;
    return c;
}

int transponderItemCount(const ConfigTable &config) {
    int n = 0;
    // Counts the positive values among 20 entries of each list; the lists filled by sampleConfig
    // give 11 + 6 = 17.
    for (int base : {100, 130})
        for (int i = 1; i <= 20; ++i)
            if (config[std::size_t(base) + std::size_t(i)].value > 0)
                ++n;
    return n;
}

double timeFromMs(std::int64_t ms) {
    // Times are fractions of a day: 21,600,000 ms, or six hours, gives 0.25.
    return double(ms) / double(msPerDay);
}

double dateTimeValue(const QDateTime &when) {
    static const QDate epoch(1899, 12, 30);
    // Whole days since the epoch plus the fraction of the day, so noon two days after it gives
    // 2.5. The clock time is taken as it stands, with no time zone conversion.
    return double(epoch.daysTo(when.date())) + timeFromMs(when.time().msecsSinceStartOfDay());
}

QString defaultClassName(WorkMode mode) {
    switch (mode) {
    case ModeV:
        return QStringLiteral("QBX-V3.5");
    case ModeO:
        return QStringLiteral("QBX-O7.5");
    case ModeH:
        return QStringLiteral("QBX-H1");
    }
    return {};
}

GroupTable simulateClass(WorkMode mode, std::uint32_t seed, const SimulationOptions &options) {
    return Simulator(mode, seed, options).run();
}

bool writeFile(const QString &path, const QByteArray &data, QString *error) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    // A short write counts as a failure too. Returning without a commit discards the temporary
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

QString sampleFileName(WorkMode mode) {
    switch (mode) {
    case ModeV:
        return QStringLiteral("V3.5-2026.daV");
    case ModeO:
        return QStringLiteral("O7.5-2026.daO");
    case ModeH:
        return QStringLiteral("H1-2026.daH");
    }
    return {};
}

QString sampleDataDirName() {
    return QStringLiteral("DANE");
}

bool writeSampleSet(const QString &dir, QString *error) {
    // mkpath also succeeds when the directory already exists, so the set can be written again over
    // an earlier one.
    const QDir root(dir);
    if (!root.mkpath(sampleDataDirName())) {
        if (error)
            *error = root.filePath(sampleDataDirName()) + QStringLiteral(": cannot create");
        return false;
    }
    for (WorkMode mode : {ModeV, ModeO, ModeH}) {
        // The first seed from a fixed start whose class shows enough; fixed, so every build
        // writes the same files.
        std::uint32_t seed = 2026;
        GroupTable table = simulateClass(mode, seed);
        // Tries at most 500 further seeds; if none shows enough, the last class simulated is
        // written all the same.
        for (int tries = 0; tries < 500 && !showsEnough(mode, table); ++tries)
            table = simulateClass(mode, ++seed);
        const QString path = root.filePath(sampleDataDirName() + u'/' + sampleFileName(mode));
        if (!writeFile(path, encodeResultsFile(table), error))
            return false;
    }
    // Goes into dir itself, not the data directory. The simulation counted its transponder items
    // from the same sampleConfig(), so the low transponder numbers in the results fit this file.
    return writeFile(root.filePath(configFileName()), encodeConfig(sampleConfig()), error);
}

} // namespace qbx::gen
