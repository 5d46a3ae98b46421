#pragma once
// Which version of a PGN file an index was made from: the file's identity
// (device, inode, size, time to the nanosecond) and a hash of its first and
// last bytes. An index is used only for the very file it was made from; one
// that only grew at its end (same file, the bytes before the old end as
// they were) is brought up to date from its old end.

#include "lib/system/File.h"

#include <cstdint>
#include <optional>
#include <string>

namespace position_index {

// Bytes hashed at each end of the file.
constexpr std::uint64_t kStampBytes = 64 << 10;

struct SourceStamp {
    sys::FileIdentity identity;
    std::uint64_t headHash = 0;  // of the first kStampBytes (fewer in a small file)
    std::uint64_t tailHash = 0;  // of the last kStampBytes before its size
};

// Nothing when the file cannot be read.
std::optional<SourceStamp> stampOf(const std::string& path);
// The hash of `size` bytes of a file from `offset`; nothing when they cannot all be read.
std::optional<std::uint64_t> hashOfBytes(const sys::File& file, std::uint64_t offset, std::uint64_t size);

bool sameVersion(const SourceStamp& a, const SourceStamp& b);
// Whether the file now stamped `now` is the one stamped `before` with more bytes
// after its end: its first and old last bytes as they were.
bool onlyGrew(const std::string& path, const SourceStamp& before, const SourceStamp& now);

// FNV-1a: a hash of bytes that stays the same from run to run and machine to machine.
std::uint64_t stableHash(const char* data, std::size_t size, std::uint64_t hash = 14695981039346656037ULL);

}  // namespace position_index
