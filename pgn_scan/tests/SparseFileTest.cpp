// A file past 4 GiB, mostly a hole of zeros, with games before and after the
// 4 GiB mark: offsets stay exact and the zeros pass at memory speed.

#include "TestFiles.h"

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
        {kFourGiB - 150, "\n" + game("Across", 1)},   // starts before the mark and ends after it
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

}  // namespace
