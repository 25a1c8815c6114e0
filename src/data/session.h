#pragma once

#include "classdata.h"
#include "config.h"
#include "language.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace qbx {

// What the windows of one running viewer share: the class it shows, the configuration,
// the group and competitor chosen, its folders and the language of its texts. `main` creates it and
// hands it to the windows; qbxreport has its own.
struct Session {
    // Replaced whole when a file is opened, never changed in place.
    std::shared_ptr<const ClassData> loadedClass = std::make_shared<const ClassData>();
    Configuration configuration;
    std::int32_t currentGroup = 1;                  // the group of the active list tab
    std::int32_t selectedCompetitor = noCompetitor; // group * 100 + slot
    QString programDir;                             // the executable's folder
    QString dataDir;                                // where the open dialog starts
    Language language = Language::None;             // follows the language buttons
    // The results site: its folder, chosen once per run, and whether every reload of the
    // open file writes it again.
    QString siteFolder;
    bool keepSiteCurrent = false;
};

} // namespace qbx
