/*
 * Keeps each file's restart points in text order behind a lock, so that one reader can add them
 * while others look up the nearest one. One list is shared per file identity for the life of the
 * process.
 */
#include "lib/pgn_compressed/RestartPoints.h"

#include "lib/system/File.h"

#include <algorithm>
#include <map>

namespace pgn_compressed {

void RestartPoints::add(RestartPoint point)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A point not past the last one is dropped. This keeps points_ sorted for before()'s binary
    // search, and a second scan of the same file adds nothing.
    if (points_.empty() || points_.back()->text < point.text)
        points_.push_back(std::make_shared<const RestartPoint>(std::move(point)));
}

std::shared_ptr<const RestartPoint> RestartPoints::before(std::uint64_t text) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // upper_bound finds the first point past `text`, and the one before it is the answer. With
    // points at 8, 16 and 24 MB, text 10 MB gives the 8 MB point; text 5 MB gives nullptr.
    const auto after = std::upper_bound(points_.begin(), points_.end(), text,
                                        [](std::uint64_t at, const auto& point) { return at < point->text; });
    return after == points_.begin() ? nullptr : *(after - 1);
}

std::uint64_t RestartPoints::lastText() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return points_.empty() ? 0 : points_.back()->text;
}

std::shared_ptr<RestartPoints> restartPointsOf(const std::string& path)
{
    const sys::FileStatus status = sys::statusOf(path);
    // A missing file gets a fresh list that is stored nowhere, so nothing noted for it is shared.
    if (status.kind == sys::FileKind::Missing)
        return std::make_shared<RestartPoints>();
    const sys::FileIdentity& identity = status.identity;  // a file replaced or written again starts afresh
    static std::mutex mutex;
    static std::map<sys::FileIdentity, std::shared_ptr<RestartPoints>> files;
    std::lock_guard<std::mutex> lock(mutex);
    // operator[] makes an empty entry the first time an identity is seen; this function never
    // removes one.
    std::shared_ptr<RestartPoints>& points = files[identity];
    if (!points)
        points = std::make_shared<RestartPoints>();
    return points;
}

}  // namespace pgn_compressed
