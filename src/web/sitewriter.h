#pragma once

#include "site.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qbx {

// The file in the site's folder that lists what the site wrote there, so that a page the
// class no longer has goes again and nothing else in the folder is ever touched.
extern const QString siteManifestName;

struct SiteWriteResult {
    bool ok = false;
    QString error;       // why nothing was written, or what went wrong after
    QStringList written; // file names, in the order they were put in place
    QStringList removed; // pages of an earlier site no longer made
};

// Writes `pages` into `folder`, created when missing: every page to a temporary file there
// first, then each renamed into place, index.html last, then the earlier site's pages that
// are no longer made removed (only names its manifest lists). A folder that is a file or
// cannot be written, or a page that cannot be written whole, leaves the folder as it was.
// `inputs` (the results file, the configuration) are never written or removed.
SiteWriteResult writeSite(const QString &folder, const std::vector<SitePage> &pages,
                          const QStringList &inputs);

// The site of `c` built with `options` and written into `folder`.
SiteWriteResult writeClassSite(const ClassData &c, const SiteOptions &options,
                               const QString &folder, const QStringList &inputs);

} // namespace qbx
