#pragma once
// Whole numbers in as few bytes as they need, seven bits a byte, low bits
// first: the store's posting lists (as gaps between game numbers) and its
// records are runs of them.

#include <cstdint>
#include <string>
#include <string_view>

namespace position_index {

inline void putVarint(std::string& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out += char(value | 0x80);
        value >>= 7;
    }
    out += char(value);
}

// Reads one number from the front of `in` and drops its bytes; 0 on text cut short.
inline std::uint64_t takeVarint(std::string_view& in)
{
    std::uint64_t value = 0;
    for (int shift = 0; !in.empty() && shift < 64; shift += 7) {
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove_prefix(1);
        value |= std::uint64_t(byte & 0x7f) << shift;
        if (byte < 0x80)
            return value;
    }
    return value;
}

// Signed numbers (a year may be written below zero) with the sign in the low bit.
inline void putSigned(std::string& out, std::int64_t value)
{
    putVarint(out, (std::uint64_t(value) << 1) ^ std::uint64_t(value >> 63));
}

inline std::int64_t takeSigned(std::string_view& in)
{
    const std::uint64_t raw = takeVarint(in);
    return std::int64_t(raw >> 1) ^ -std::int64_t(raw & 1);
}

// Eight bytes, most significant first, so that the store's byte order of keys is their numeric order.
inline std::string bigEndianKey(std::uint64_t value)
{
    std::string key(8, '\0');
    for (int i = 7; i >= 0; --i, value >>= 8)
        key[std::size_t(i)] = char(value & 0xff);
    return key;
}

inline std::uint64_t readBigEndian(std::string_view key)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8 && i < key.size(); ++i)
        value = value << 8 | static_cast<unsigned char>(key[i]);
    return value;
}

}  // namespace position_index
