// A file past 4 GiB, mostly a hole of zeros, with games before and after the
// 4 GiB mark: offsets stay exact and the hole costs nothing. Holes anywhere
// give what the same zeros written out give.

#include "lib/pgn_scan/tests/Mutations.h"
#include "lib/pgn_scan/tests/ScanCollect.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string game(const std::string& white, int number)
{
    return "[Event \"Sparse\"]\n[Site \"Here\"]\n[Date \"2024.01.01\"]\n[Round \"" + std::to_string(number) +
           "\"]\n[White \"" + white + "\"]\n[Black \"Other\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n\n";
}

TEST(SparseFile, GamesBeforeAndAfterTheFourGiBMark)
{
    constexpr std::uint64_t kFourGiB = std::uint64_t(1) << 32;
    TempFolder folder;
    const std::string path = (folder.path() / "sparse.pgn").string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);

    // Enough text first that the file does not look binary, then the hole.
    std::string head;
    std::vector<std::uint64_t> starts;
    for (int i = 0; head.size() < 70000; ++i) {
        starts.push_back(head.size());
        head += game("Head", i);
    }
    const std::uint64_t headGames = starts.size();
    const std::vector<std::pair<std::uint64_t, std::string>> pieces = {
        {kFourGiB - 150, "\n" + game("Across", 1)},  // starts before the mark and ends after it
        {kFourGiB + 4096, "\n" + game("After", 2)},
        {kFourGiB + 1000000, "\n" + game("Last", 3)},
    };
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    for (const auto& [offset, text] : pieces) {
        ASSERT_EQ(::pwrite(fd, text.data(), text.size(), static_cast<off_t>(offset)),
                  static_cast<ssize_t>(text.size()));
        starts.push_back(offset + 1);
    }
    const std::uint64_t size = pieces.back().first + pieces.back().second.size();
    ::close(fd);

    const Collected all = collect(path);
    ASSERT_EQ(all.result.error, "");
    ASSERT_EQ(all.games.size(), starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(all.games[i].offset, starts[i]) << i;
        const std::uint64_t end = i + 1 < starts.size() ? starts[i + 1] : size;
        EXPECT_EQ(all.games[i].length, end - starts[i]) << i;
    }
    EXPECT_EQ(all.games[headGames].white, "Across");
    EXPECT_EQ(all.games.back().white, "Last");
    EXPECT_EQ(all.games.back().round, "3");
}

std::vector<std::string> described(const Collected& c)
{
    std::vector<std::string> out;
    for (const pgn_scan::GameRecord& g : c.games)
        out.push_back(std::to_string(g.offset) + "+" + std::to_string(g.length) + " " + g.event + "|" + g.white + "|" +
                      g.round);
    return out;
}

TEST(SparseFile, HolesReadAsTheZerosTheyHold)
{
    TempFolder folder;
    std::mt19937 random(8);
    std::vector<std::string> games;
    for (const std::string& file : testkit::sourceFiles()) {
        const std::vector<std::string> some = mutate::gameTexts(readWholeFile(file));
        games.insert(games.end(), some.begin(), some.begin() + std::min<std::size_t>(some.size(), 10));
    }
    std::string start;
    while (start.size() < 70000)  // text enough not to look binary
        start += games[start.size() % games.size()];
    for (int round = 0; round < 9; ++round) {
        // Text, a hole of 3 MiB cutting in anywhere (a line start, a tag line,
        // a comment), text, another hole, text or the end.
        const std::string text = start + mutate::mutatedFile(games, random);
        // The hole starts at a tag line's start, inside one, or anywhere.
        std::size_t cut = text.find("\n[", 70000 + random() % (text.size() - 70000));
        cut = cut == std::string::npos ? text.size() - 1 : cut + 1 + (round % 3 == 1 ? 5 : 0);
        if (round % 3 == 2)
            cut = 70000 + random() % (text.size() - 70000);
        const std::string after = mutate::mutatedFile(games, random);
        // Text goes on at a page start, so the hole ends right before it.
        const auto pageAfter = [](std::uint64_t offset) { return (offset + (3u << 20)) / 65536 * 65536 + 65536; };
        const std::string middle = text.substr(cut) + after;
        const std::uint64_t second = pageAfter(cut);
        const std::vector<std::pair<std::uint64_t, std::string>> pieces = {
            {0, text.substr(0, cut)},
            {second, middle},
            {pageAfter(second + middle.size()), round % 2 ? std::string("\n") + games[1] : ""}};
        const std::string sparse = (folder.path() / "sparse.pgn").string();
        const int fd = ::open(sparse.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        std::string dense;
        for (const auto& [offset, piece] : pieces) {
            ASSERT_EQ(::pwrite(fd, piece.data(), piece.size(), static_cast<off_t>(offset)),
                      static_cast<ssize_t>(piece.size()));
            dense.resize(offset, '\0');
            dense += piece;
        }
        if (pieces.back().second.empty()) {  // the file ends in a hole
            dense.resize(pieces.back().first, '\0');
            ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(dense.size())), 0);
        }
        ::close(fd);
        const std::string written = folder.write("dense.pgn", dense);
        const Collected fromHoles = collect(sparse), fromZeros = collect(written);
        EXPECT_EQ(fromHoles.result.error, "");
        EXPECT_EQ(described(fromHoles), described(fromZeros)) << "round " << round;
        EXPECT_EQ(fromHoles.result.gamesSeen, fromZeros.result.gamesSeen);
    }
}

}  // namespace
