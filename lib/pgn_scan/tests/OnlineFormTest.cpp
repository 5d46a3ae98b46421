// Games as online-play sites publish them (a clock and an evaluation after
// every move, "?" ratings, more tags), made by the project's own generator:
// found, counted and treed as the same games without those.
#include "testing/OnlineForm.h"
#include "testing/ChildRun.h"
#include "testing/TempFolder.h"
#include "testing/TestData.h"

#include <gtest/gtest.h>

TEST(OnlineForm, GamesWithClocksAndEvaluationsAreFoundAndTreedAsWithout)
{
    TempFolder folder;
    const std::string source = readWholeFile(testkit::sourceFile("london1851.pgn"));
    const std::string online = testkit::onlineForm(source);
    ASSERT_NE(online.find("[%clk 0:02:59]"), std::string::npos);
    ASSERT_NE(online.find("[TimeControl \"180+2\"]"), std::string::npos);
    const std::string plainFile = folder.write("plain.pgn", source), onlineFile = folder.write("online.pgn", online);
    const std::string tool = TARNEL_TREE_DIR "/tools/tarnel-find";
    const auto run = [&](std::vector<std::string> args, const std::string& file) {
        args.push_back(file);
        const testkit::ChildRun result = testkit::runChild(tool, args);
        EXPECT_EQ(result.status == 0 || result.status == 1, true) << result.err;
        return result.out;
    };
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--count"},
             {"--player", "Staunton", "--count"},
             {"--moves", "e4 e5 Nf3", "--count"},
             {"--tree", "--moves", "e4"},
             {"--tree"},
         })
        EXPECT_EQ(run(args, onlineFile), run(args, plainFile)) << args.front();
    EXPECT_NE(run({"--json", "--limit", "1"}, onlineFile).find("\"whiteElo\":\"?\""), std::string::npos);
}
