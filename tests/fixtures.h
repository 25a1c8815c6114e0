#pragma once

// Small hand-made tables for tests, written through our own generator's encoder.

#include "codepage.h"
#include "generator.h"
#include "timefixtures.h"

namespace qbxtest {

inline qbx::gen::GroupTable emptyTable() {
    qbx::gen::GroupTable t{};
    for (auto &group : t)
        for (auto &r : group)
            r.status.fill(qbx::statusEmpty);
    return t;
}

// A competitor with a valid result code in heat 1 and no other heat.
inline qbx::CompetitorRecord &entrant(qbx::gen::GroupTable &t, int g, int s, const QString &surname,
                                      const QString &first = QStringLiteral("Jan")) {
    qbx::CompetitorRecord &r = t[g][s];
    r.surname.assign(qbx::encodeCp1250(surname));
    r.firstName.assign(qbx::encodeCp1250(first));
    r.startNo = s;
    r.status = {0, -2000, -2000, -2000, -2000};
    return r;
}

} // namespace qbxtest
