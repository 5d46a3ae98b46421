/*
 * Tells whether a PGN file is still the version an index was made from. stampOf records the file's
 * identity and hashes of up to kStampBytes at its head and at its tail. sameVersion requires all
 * three to match. onlyGrew accepts a longer file on the same device and inode whose old head and
 * old tail still hash as they did.
 */
#include "lib/position_index/SourceStamp.h"

#include <algorithm>
#include <vector>

namespace position_index {

std::uint64_t stableHash(const char* data, std::size_t size, std::uint64_t hash)
{
    for (std::size_t i = 0; i < size; ++i) {
        // The byte goes in as unsigned char so that bytes above 127 are not sign-extended; passing
        // a previous result as `hash` continues one hash across several pieces.
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::optional<std::uint64_t> hashOfBytes(const sys::File& file, std::uint64_t offset, std::uint64_t size)
{
    std::vector<char> bytes(size);
    if (file.readAt(offset, bytes.data(), bytes.size()) != std::int64_t(size))
        return std::nullopt;
    return stableHash(bytes.data(), bytes.size());
}

std::optional<SourceStamp> stampOf(const std::string& path)
{
    const sys::File file(path, sys::File::Open::WithoutWaiting);
    if (!file.isOpen())
        return std::nullopt;
    const sys::FileStatus status = file.status();
    if (status.kind != sys::FileKind::Regular)
        return std::nullopt;
    SourceStamp stamp;
    stamp.identity = status.identity;
    const std::uint64_t size = status.size, ends = std::min(size, kStampBytes);
    const auto head = hashOfBytes(file, 0, ends), tail = hashOfBytes(file, size - ends, ends);
    if (!head || !tail)
        return std::nullopt;
    stamp.headHash = *head;
    stamp.tailHash = *tail;
    return stamp;
}

bool sameVersion(const SourceStamp& a, const SourceStamp& b)
{
    return a.identity == b.identity && a.headHash == b.headHash && a.tailHash == b.tailHash;
}

bool onlyGrew(const std::string& path, const SourceStamp& before, const SourceStamp& now)
{
    const sys::FileIdentity &was = before.identity, &is = now.identity;
    // A file of the same size or shorter never counts as grown, even when its bytes changed.
    if (was.device != is.device || was.inode != is.inode || is.size <= was.size)
        return false;
    const sys::File file(path, sys::File::Open::WithoutWaiting);
    const std::uint64_t ends = std::min(was.size, kStampBytes);
    return file.isOpen() && hashOfBytes(file, 0, ends) == before.headHash &&
           hashOfBytes(file, was.size - ends, ends) == before.tailHash;
}

}  // namespace position_index
