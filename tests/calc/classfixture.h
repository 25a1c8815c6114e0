#pragma once

// A class for a test to fill by hand: every slot of groups 0..6 cleared, as the viewer holds
// them before a file is read, in one work mode. On the heap: a class is some 462 KB.

#include "classdata.h"
#include "record.h"

#include <cstdint>
#include <memory>

namespace qbxtest {

inline std::shared_ptr<qbx::ClassData> blankClass(std::int32_t mode = qbx::ModeV) {
    auto c = std::make_shared<qbx::ClassData>();
    c->workMode = mode;
    qbx::resetGroups(c->groups);
    return c;
}

} // namespace qbxtest
