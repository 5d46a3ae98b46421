// Where an engine is found, by the explorer and tarnel-annotate alike.
#include "lib/engine/EngineProgram.h"
#include "lib/engine/UciEngine.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Sets PATH for one test and puts it back.
struct PathSet {
    explicit PathSet(const std::string& path) : old(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        setenv("PATH", path.c_str(), 1);
    }
    ~PathSet() { setenv("PATH", old.c_str(), 1); }
    std::string old;
};

}  // namespace

TEST(EngineProgram, ANameIsLookedForOnThePathThenWhereDebianPutsGames)
{
    TempFolder folder;
    const std::filesystem::path own = folder.path() / "myengine";
    folder.write("myengine", "#!/bin/sh\n");
    std::filesystem::permissions(own, std::filesystem::perms::owner_all);
    folder.write("notrun", "#!/bin/sh\n");  // not executable: passed over
    const PathSet path(folder.path().string() + ":/nonexistent");

    EXPECT_EQ(engine::findEngineProgram("myengine"), own.string());
    EXPECT_EQ(engine::findEngineProgram("notrun"), "notrun");
    EXPECT_EQ(engine::findEngineProgram("nowhere"), "nowhere");
    EXPECT_EQ(engine::findEngineProgram("./myengine"), "./myengine");  // a path is taken as it is
    // Debian's Stockfish is off a user's PATH, in /usr/games.
    if (std::filesystem::exists("/usr/games/stockfish")) {
        EXPECT_EQ(engine::findEngineProgram("stockfish"), "/usr/games/stockfish");
    }
}

TEST(EngineProgram, AFolderIsSaidToBeOneNotAPermissionProblem)
{
    TempFolder folder;
    engine::UciEngine uci;
    engine::EngineOptions options;
    options.program = folder.path().string();
    EXPECT_FALSE(uci.start(options));
    EXPECT_EQ(uci.error(), folder.path().string() + ": cannot be started: is a folder, not a program");
}
