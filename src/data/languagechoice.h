#pragma once

#include "language.h"

#include <QString>

namespace qbx {

// The language chosen on the settings tab, kept for the next start in a small settings file
// of its own (Qt's user settings point nowhere, see writeNoQtSettings).
class LanguageChoiceFile {
public:
    explicit LanguageChoiceFile(QString path) : path_(std::move(path)) {}

    // The language kept; Polish when there is none, the file cannot be read or names another.
    Language load() const;
    // Keeps `language` (None is not kept); false when the file could not be written.
    bool save(Language language) const;
    const QString &path() const { return path_; }

    // qbxview.conf in the user's configuration folder: ~/.config/qbxview/qbxview.conf.
    static QString defaultPath();

private:
    QString path_;
};

} // namespace qbx
