#pragma once

// The starting point of every report test: a class of a work mode with empty tables and a
// class name, which the test fills before it prints.

#include "classdata.h"
#include "fixtures.h"
#include "record.h"

#include <memory>

namespace qbxtest {

inline std::shared_ptr<qbx::ClassData> freshClass(qbx::WorkMode mode) {
    auto c = std::make_shared<qbx::ClassData>();
    c->groups = emptyTable();
    c->workMode = mode;
    c->groups[0][0].firstName.assign(" QBX-T ");
    return c;
}

} // namespace qbxtest
