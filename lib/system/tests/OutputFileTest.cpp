// A replacement appears whole or not at all, and takes the place of the file
// it replaces with that file's permissions.

#include "lib/system/OutputFile.h"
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

}  // namespace
