#pragma once

#include "classdata.h"
#include "language.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qbx {

class FontAscents;

// One file of the results site, by its name in the site's folder.
struct SitePage {
    QString fileName;
    QByteArray content;
};

struct SiteOptions {
    Language language = Language::Polish;
    QStringList transponders; // the configured names of transponders 1..99
    bool refresh = false;     // the site is kept current: its pages reload every 30 s
    // The charts' font metrics, kept by a caller that builds many sites or pages (they do not
    // change while it runs); none: each site measures its own.
    FontAscents *ascents = nullptr;
};

// The static site of a class: index.html, a page per group with competitors, the list before
// the final when it is offered, a page per present competitor and style.css. The tables hold
// the rows of the reports the print window offers; every name comes from numbers only.
std::vector<SitePage> buildSite(const ClassData &c, const SiteOptions &options);

// The names of the site's files, in the order of buildSite.
QStringList sitePageNames(const ClassData &c, const SiteOptions &options);
// One file of the site, as buildSite would make it; none for a name the site does not hold.
std::optional<SitePage> buildSitePage(const ClassData &c, const SiteOptions &options,
                                      const QString &fileName);
// The same file's bytes in place of what `into` held, in its room, so that a caller building
// many pages one after another allocates one buffer; false (and `into` as it was) for a name
// the site does not hold.
bool buildSitePage(const ClassData &c, const SiteOptions &options, const QString &fileName,
                   QByteArray &into);

// Whether `name` is one the site writes (and so may remove again when it is no longer made).
bool isSiteFileName(const QString &name);

} // namespace qbx
