/*
 * Keeps the chosen language as one code in an INI file, with a QSettings opened anew for each load
 * and save.
 */
#include "languagechoice.h"

#include <QSettings>
#include <QStandardPaths>

namespace qbx {

namespace {

const QString languageKey = QStringLiteral("language");

} // namespace

Language LanguageChoiceFile::load() const {
    const QSettings settings(path_, QSettings::IniFormat);
    const QString code = settings.value(languageKey).toString();
    return languageFromCode(code).value_or(Language::Polish);
}

bool LanguageChoiceFile::save(Language language) const {
    // languageCode() gives the code of Polish for None, which would overwrite the choice kept.
    if (language == Language::None)
        return false;
    QSettings settings(path_, QSettings::IniFormat);
    settings.setValue(languageKey, languageCode(language));
    // Writes now rather than later, so that status() can tell whether it worked.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString LanguageChoiceFile::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/qbxview/qbxview.conf");
}

} // namespace qbx
