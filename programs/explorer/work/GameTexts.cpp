#include "programs/explorer/work/GameTexts.h"

#include <QFile>

namespace {

// Large enough that reading costs little per game, small beside the list.
constexpr std::uint64_t kBlock = 4 << 20;

}  // namespace

GameTexts::GameTexts(const QString& file) : file_(QFile::encodeName(file).toStdString()) {}

std::string_view GameTexts::at(const GameList::Place& place, std::uint64_t readUpTo)
{
    const std::uint64_t end = place.offset + place.length;
    if (place.offset < blockStart_ || end > blockStart_ + block_.size()) {
        // From this game on, at least the whole game.
        const std::uint64_t wanted = readUpTo > place.offset ? readUpTo - place.offset : 0;
        block_.resize(std::max<std::uint64_t>(std::min(kBlock, wanted), place.length));
        const std::int64_t got = file_.read(place.offset, block_.size(), block_.data());
        block_.resize(got > 0 ? std::size_t(got) : 0);
        blockStart_ = place.offset;
    }
    if (end > blockStart_ + block_.size())
        return {};  // the file is shorter now
    return std::string_view(block_).substr(place.offset - blockStart_, place.length);
}
