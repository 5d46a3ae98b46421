#pragma once

#include <cstdint>

// Results of Najdi_ other than a game offset. The failure codes are the
// negatives of the numbers of the texts the search program shows for them.
namespace SearchCode {
constexpr std::int32_t NoMatch = -30;
constexpr std::int32_t CannotOpen = -208;
constexpr std::int32_t ReadTooLong = -209;
constexpr std::int32_t ReadFailed = -210;
constexpr std::int32_t NotAtGameMarker = -211;
constexpr std::int32_t SiteMissing = -212;
constexpr std::int32_t DateMissing = -213;
constexpr std::int32_t RoundMissing = -214;
constexpr std::int32_t WhiteMissing = -215;
constexpr std::int32_t BlackMissing = -216;
constexpr std::int32_t ResultMissing = -217;
constexpr std::int32_t EcoMissing = -218;
constexpr std::int32_t NoGameMarker = -219;
}  // namespace SearchCode
