#pragma once

// The starting point of every report test: empty tables of a work mode with a class name.

#include "fixtures.h"
#include "jezPol.h"
#include "record.h"

namespace qbxtest {

inline void freshTables(qbx::WorkMode mode) {
    qbx::groups = emptyTable();
    qbx::workMode = mode;
    qbx::polishLanguageDown = true;
    qbx::groups[0][0].firstName.assign(" QBX-T ");
}

} // namespace qbxtest
