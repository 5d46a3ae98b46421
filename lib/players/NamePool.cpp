/*
 * Stores each distinct name once. TextStore appends length-prefixed texts into large blocks and
 * numbers them in order. NamePool keeps those numbers in an open-addressed table: each slot holds
 * a number plus one, with zero marking a free slot. The table stays at most half full, so every
 * linear probe ends at a free slot.
 */
#include "lib/players/NamePool.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace players {

namespace {

constexpr std::size_t kBlockBytes = 1 << 20;

std::size_t hashOf(std::string_view name)
{
    return std::hash<std::string_view>()(name);
}

}  // namespace

std::uint32_t TextStore::add(std::string_view text)
{
    unsigned char length[10];
    std::size_t lengthBytes = 0;
    for (std::size_t rest = text.size();; rest >>= 7) {
        // The length is written seven bits to a byte, low bits first, and a set top bit means
        // another byte follows: 300 becomes 0xAC then 0x02, and 0 becomes a single zero byte.
        length[lengthBytes++] = static_cast<unsigned char>((rest & 0x7F) | (rest > 0x7F ? 0x80 : 0));
        if (rest <= 0x7F)
            break;
    }
    const std::size_t need = lengthBytes + text.size();
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().size < need) {
        // A text longer than a block has a block of its own.
        const std::size_t capacity = std::max(kBlockBytes, need);
        blocks_.push_back({std::make_unique<char[]>(capacity), 0, capacity});
    }
    Block& block = blocks_.back();
    // The offset is taken before size grows, so it points at the length bytes.
    places_.push_back(std::uint64_t(blocks_.size() - 1) << 32 | block.size);
    std::memcpy(block.bytes.get() + block.size, length, lengthBytes);
    if (!text.empty())
        std::memcpy(block.bytes.get() + block.size + lengthBytes, text.data(), text.size());
    block.size += need;
    return std::uint32_t(places_.size() - 1);
}

std::string_view TextStore::operator[](std::uint32_t id) const
{
    const std::uint64_t place = places_[id];
    const auto* at = reinterpret_cast<const unsigned char*>(blocks_[place >> 32].bytes.get() + (place & 0xFFFFFFFFu));
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        length |= std::size_t(*at & 0x7F) << shift;
        if (!(*at++ & 0x80))
            break;
    }
    return {reinterpret_cast<const char*>(at), length};
}

std::size_t NamePool::slotOf(std::string_view name) const
{
    const std::size_t mask = slots_.size() - 1;
    // The mask works because rehash always leaves the slot count a power of two.
    for (std::size_t at = hashOf(name) & mask;; at = (at + 1) & mask)
        if (slots_[at] == 0 || names_[slots_[at] - 1] == name)
            return at;
}

NamePool::Id NamePool::find(std::string_view name) const
{
    // There is no table yet, and slotOf needs at least one slot.
    if (slots_.empty())
        return kNone;
    const Id slot = slots_[slotOf(name)];
    return slot ? slot - 1 : kNone;
}

NamePool::Id NamePool::add(std::string_view name)
{
    // With 16 slots and eight names, adding a ninth gives 18 > 16, so the table doubles to 32.
    if (2 * (names_.size() + 1) > slots_.size())  // half full at most: probes stay short
        rehash();
    Id& slot = slots_[slotOf(name)];
    if (!slot)
        slot = names_.add(name) + 1;
    return slot - 1;
}

void NamePool::rehash()
{
    slots_.assign(std::max<std::size_t>(16, slots_.size() * 2), 0);
    const std::size_t mask = slots_.size() - 1;
    for (Id id = 0; id < names_.size(); ++id) {
        std::size_t at = hashOf(names_[id]) & mask;
        // The names are already distinct, so each goes into the first free slot without any
        // comparing.
        while (slots_[at])
            at = (at + 1) & mask;
        slots_[at] = id + 1;
    }
}

}  // namespace players
