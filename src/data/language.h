#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace qbx {

// The language whose button is down on the settings tab; None while no button is down.
enum class Language { None, Polish, English, German };

// "pl", "en", "de"; the code of Polish for None.
QString languageCode(Language language);
// The language of a code as `languageCode` writes it; nullopt for any other text.
std::optional<Language> languageFromCode(QStringView code);

} // namespace qbx
