#pragma once
// Number texts of the views: the drop chance and the general number format.
// The decimal symbol is passed in; callers read it from the locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kNotAvailable = "N/A";
inline constexpr std::string_view kCertain = "Certain.";

// The chance text of a drop slot: "N/A" when multiplier x rate is 0,
// "Certain." above 99 %, otherwise floatText of the percentage and " %".
std::string chanceText(std::int32_t multiplier, std::int32_t rate, std::string_view decimal);

// The general number text: 15 significant digits, half-up at the 16th,
// fixed form for 1e-4 <= |value| < 1e15, scientific form outside.
std::string floatText(long double value, std::string_view decimal);

}  // namespace velmora
