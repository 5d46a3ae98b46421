#include "programs/explorer/logic/GameTexts.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Large enough that reading costs little per game, small beside the list.
constexpr std::uint64_t kBlock = 4 << 20;

// Whether a game's text, at `at` of a block and `offset` of the file, starts a
// line: after a line end, or at the file's start (room left for a byte-order mark).
bool beginsALine(const std::string& block, std::uint64_t at, std::uint64_t offset)
{
    return offset <= 3 || block[std::size_t(at - 1)] == '\n' || block[std::size_t(at - 1)] == '\r';
}

}  // namespace

GameTexts::GameTexts(const QString& file, const FileStamp& searched)
    : path_(file), searched_(searched), changed_(FileStamp::of(file) != searched),
      file_(QFile::encodeName(file).toStdString())
{
}

QString GameTexts::errorString() const
{
    if (changed_)
        return changedSinceSearched(path_);
    return QCoreApplication::translate("GameTexts", "Cannot read %1: %2")
        .arg(path_, QString::fromLocal8Bit(file_.error().c_str()));
}

std::string_view GameTexts::at(const GameList::Place& place, std::uint64_t readUpTo)
{
    if (changed_)
        return {};
    const std::uint64_t end = place.offset + place.length;
    // The byte before a game is read with it: a game begins a line.
    const std::uint64_t from = place.offset > 0 ? place.offset - 1 : 0;
    if (from < blockStart_ || end > blockStart_ + block_.size()) {
        // From this game on, at least the whole game.
        const std::uint64_t wanted = readUpTo > from ? readUpTo - from : 0;
        block_.resize(std::max<std::uint64_t>(std::min(kBlock, wanted), end - from));
        const std::int64_t got = file_.read(from, block_.size(), block_.data());
        block_.resize(got > 0 ? std::size_t(got) : 0);
        blockStart_ = from;
        changed_ = FileStamp::of(path_) != searched_;
    }
    if (changed_ || end > blockStart_ + block_.size() || !beginsALine(block_, place.offset - blockStart_, place.offset)) {
        changed_ = true;
        return {};
    }
    return std::string_view(block_).substr(place.offset - blockStart_, place.length);
}
