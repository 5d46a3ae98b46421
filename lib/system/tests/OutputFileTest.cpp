// A replacement appears whole or not at all, and takes the place of the file
// it replaces with that file's permissions; parts of another file copied into
// it; a file of several names written in place.

#include "lib/system/OutputFile.h"
#include "lib/system/File.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(OutputFile, AReplacementKeepsThePermissionsOfTheFileItReplaces)
{
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TempFolder folder;
        const std::string path = folder.write("games.pgn", "old");
        fs::permissions(path, mode);

        sys::OutputFile out;
        ASSERT_TRUE(out.openReplacement(path));
        ASSERT_TRUE(out.write("new games"));
        EXPECT_EQ(readWholeFile(path), "old");  // not a byte until it is complete
        EXPECT_EQ(namesIn(folder.path()).size(), 2u);
        ASSERT_EQ(out.commit(), sys::OutputFile::Commit::Done);

        EXPECT_EQ(readWholeFile(path), "new games");
        EXPECT_EQ(fs::status(path).permissions(), mode);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"games.pgn"});
    }
}

TEST(OutputFile, ANewFileHasTheUsualPermissionsAndAnAbandonedOneLeavesNothing)
{
    TempFolder folder;
    const std::string path = (folder.path() / "games.pgn").string();
    {
        sys::OutputFile out;
        ASSERT_TRUE(out.openReplacement(path));
        ASSERT_TRUE(out.write("text"));
    }  // abandoned
    EXPECT_TRUE(namesIn(folder.path()).empty());

    sys::OutputFile out;
    ASSERT_TRUE(out.openReplacement(path));
    ASSERT_EQ(out.commit(), sys::OutputFile::Commit::Done);
    const fs::perms made = fs::status(path).permissions();
    const fs::path probe = folder.path() / "probe";  // what the user's umask gives any new file
    std::ofstream(probe).put('x');
    EXPECT_EQ(made, fs::status(probe).permissions());
}

TEST(OutputFile, PartsOfAFileCopiedInOnOneFileSystemOrAcross)
{
    TempFolder folder;
    const std::string source = folder.write("source.pgn", "0123456789abcdef");
    const sys::File file(source);
    // /dev/shm is another file system, where the system's copy gives way to
    // reads and writes; so does a part that lands elsewhere in its page.
    for (const fs::path& where : {folder.path(), fs::path("/dev/shm")}) {
        if (!fs::is_directory(where))
            continue;
        SCOPED_TRACE(where.string());
        const std::string path = (where / ("copied-" + folder.path().filename().string())).string();
        for (const auto& [offset, length] : {std::pair(0, 17), std::pair(12, 5)}) {
            sys::OutputFile out;
            ASSERT_TRUE(out.openReplacement(path));
            EXPECT_FALSE(out.copyFrom(file, std::uint64_t(offset), std::uint64_t(length)));  // one byte past the end
        }
        sys::OutputFile out;
        ASSERT_TRUE(out.openReplacement(path));
        ASSERT_TRUE(out.copyFrom(file, 0, 3));
        ASSERT_TRUE(out.write("-"));
        ASSERT_TRUE(out.copyFrom(file, 10, 6));
        ASSERT_EQ(out.commit(), sys::OutputFile::Commit::Done);
        EXPECT_EQ(readWholeFile(path), "012-abcdef");
        fs::remove(path);
    }
}

TEST(OutputFile, AFileOfSeveralNamesWrittenInPlaceFromWhereItChanges)
{
    TempFolder folder;
    const std::string path = folder.write("games.pgn", "same start, old end of it");
    const std::string other = (folder.path() / "other.pgn").string();
    fs::create_hard_link(path, other);
    const sys::File file(path);
    for (const std::string end : {"new end", "a new end longer than the old one"}) {
        sys::OutputFile out;
        ASSERT_TRUE(out.openReplacement(path));
        ASSERT_TRUE(out.copyFrom(file, 0, 12));
        ASSERT_TRUE(out.write(end));
        ASSERT_EQ(out.commitInPlace(12), sys::OutputFile::Commit::Done);
        EXPECT_EQ(readWholeFile(other), "same start, " + end);
        EXPECT_EQ(fs::hard_link_count(path), 2u);
        EXPECT_EQ(namesIn(folder.path()).size(), 2u);
    }
}

}  // namespace
