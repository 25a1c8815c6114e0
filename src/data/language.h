#pragma once

namespace qbx {

// The language whose button is down on the settings tab; None while no button is down.
enum class Language { None, Polish };

} // namespace qbx
