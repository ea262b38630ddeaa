#pragma once
// The regional decimal symbol that the number texts use.

#include <string>

namespace velmora {

// The system locale's decimal point, as UTF-8.
std::string localeDecimal();

}  // namespace velmora
