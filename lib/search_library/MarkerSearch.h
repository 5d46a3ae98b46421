#pragma once

#include <cstddef>
#include <vector>

// The 8 bytes that begin every game of the database.
constexpr char kGameMarker[] = "[Event \"";
constexpr std::size_t kGameMarkerLength = sizeof(kGameMarker) - 1;
constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

// Position of the first kGameMarker that starts at or after `from` and lies
// whole inside data[0, length), or kNoPosition. NUL bytes are ordinary bytes.
// Reads nothing outside data[0, length). Uses the widest vectors the
// processor has.
std::size_t findGameMarker(const char* data, std::size_t from, std::size_t length);

// Every implementation this processor can run, the plain memchr one first;
// all must give the same answers.
struct MarkerSearchVariant {
    const char* name;
    std::size_t (*find)(const char* data, std::size_t from, std::size_t length);
};
std::vector<MarkerSearchVariant> markerSearchVariants();
