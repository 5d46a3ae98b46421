// What the system layer promises of files read: a file's identity tells its
// versions apart, and offsets past 4 GiB read exactly.

#include "lib/system/File.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

TEST(FileIdentity, ChangesWithEveryNewVersionOfTheFile)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& path, TempFolder& folder)> change;
        bool changed;
    };
    const Case cases[] = {
        {"left alone", [](const std::string&, TempFolder&) {}, false},
        // The same bytes and size, another file: as mv puts a download in place.
        {"replaced by mv",
         [](const std::string& path, TempFolder& folder) { fs::rename(folder.write("new.pgn", "1. e4 e5 *\n"), path); },
         true},
        // Written again in place within the same second.
        {"touched a nanosecond later",
         [](const std::string& path, TempFolder&) {
             fs::last_write_time(path, fs::last_write_time(path) + std::chrono::nanoseconds(1));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.write("games.pgn", "1. e4 e5 *\n");
        const sys::FileStatus before = sys::statusOf(path);
        ASSERT_EQ(before.kind, sys::FileKind::Regular);
        EXPECT_EQ(before.size, 11u);
        const sys::File open(path);
        EXPECT_EQ(open.status().identity, before.identity);

        c.change(path, folder);
        EXPECT_EQ(sys::statusOf(path).identity != before.identity, c.changed);
    }
}

TEST(File, ReadsAtOffsetsPastFourGiBOfASparseFile)
{
    constexpr std::uint64_t kAt = (std::uint64_t(1) << 32) + 3;  // past what 32 bits hold
    const std::string text = "[Event \"Far\"]";
    TempFolder folder;
    const std::string path = (folder.path() / "sparse.pgn").string();
    {
        std::ofstream out(path, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(kAt));
        out << text;
    }
    const sys::File file(path);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.status().size, kAt + text.size());
    std::string read(64, '-');
    ASSERT_EQ(file.readAt(kAt - 2, read.data(), read.size()), std::int64_t(text.size() + 2));  // fewer at the end
    EXPECT_EQ(read.substr(0, text.size() + 2), std::string(2, '\0') + text);
    EXPECT_EQ(file.readAt(kAt + text.size(), read.data(), read.size()), 0);
}

}  // namespace
