#include "lib/pgn_compressed/RestartPoints.h"

#include <algorithm>
#include <map>

#include <sys/stat.h>

namespace pgn_text {

void RestartPoints::add(RestartPoint point)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (points_.empty() || points_.back()->text < point.text)
        points_.push_back(std::make_shared<const RestartPoint>(std::move(point)));
}

std::shared_ptr<const RestartPoint> RestartPoints::before(std::uint64_t text) const
{
    std::lock_guard<std::mutex> lock(mutex_);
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
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::make_shared<RestartPoints>();
    const std::string identity = std::to_string(info.st_dev) + ':' + std::to_string(info.st_ino) + ':' +
                                 std::to_string(info.st_size) + ':' + std::to_string(info.st_mtim.tv_sec) + '.' +
                                 std::to_string(info.st_mtim.tv_nsec);
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<RestartPoints>> files;
    std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<RestartPoints>& points = files[identity];
    if (!points)
        points = std::make_shared<RestartPoints>();
    return points;
}

}  // namespace pgn_text
