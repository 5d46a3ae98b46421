// Info lines as engines write them, in any order and in part, and the
// analysis they add up to.
#include "lib/engine/UciInfo.h"
#include "lib/engine/UciEngine.h"

#include <gtest/gtest.h>

namespace engine {

TEST(UciInfo, ReadsWhatItUsesInAnyOrderAndPassesOverTheRest)
{
    const auto info = parseInfo("info multipv 2 score cp -35 upperbound depth 18 seldepth 24 tbhits 0 nodes 123456 "
                                "nps 987654 hashfull 412 time 125 currmove e2e4 pv g1f3 d7d5 c2c4");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->depth, 18);
    EXPECT_EQ(info->seldepth, 24);
    EXPECT_EQ(info->multipv, 2);
    EXPECT_EQ(info->score, (Score{Score::Kind::Centipawns, -35, Score::Bound::Upper}));
    EXPECT_EQ(info->nodes, 123456u);
    EXPECT_EQ(info->nps, 987654u);
    EXPECT_EQ(info->hashfull, 412);
    EXPECT_EQ(info->timeMs, 125);
    EXPECT_EQ(info->pv, (std::vector<std::string>{"g1f3", "d7d5", "c2c4"}));

    // The pv ends at a word that is no move; what follows is still read.
    const auto after = parseInfo("info depth 3 pv e2e4 e7e5 score mate -2 nodes 7");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->pv.size(), 2u);
    EXPECT_EQ(after->score, (Score{Score::Kind::Mate, -2, Score::Bound::Exact}));
    EXPECT_EQ(after->nodes, 7u);

    for (const char* nothing : {"info string NNUE evaluation using nn.nnue", "bestmove e2e4", "info", "",
                                "info currmove e2e4 currmovenumber 1", "infos depth 3"})
        EXPECT_FALSE(parseInfo(nothing)) << nothing;
    // A number that does not read leaves its field alone.
    const auto partial = parseInfo("info depth x score cp 12 pv e2e4");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->depth, 0);
    EXPECT_EQ(partial->score->value, 12);
}

TEST(UciInfo, ScoresForPeopleFromWhitesSide)
{
    const Score black{Score::Kind::Centipawns, 40, Score::Bound::Lower};
    EXPECT_EQ(forWhite(black, chess::Colour::Black), (Score{Score::Kind::Centipawns, -40, Score::Bound::Upper}));
    EXPECT_EQ(forWhite(black, chess::Colour::White), black);
    const std::pair<Score, const char*> cases[] = {
        {{Score::Kind::Centipawns, 125}, "+1.25"},
        {{Score::Kind::Centipawns, -40}, "\u22120.40"},
        {{Score::Kind::Centipawns, 0}, "0.00"},
        {{Score::Kind::Centipawns, -5}, "\u22120.05"},
        {{Score::Kind::Mate, 3}, "#3"},
        {{Score::Kind::Mate, -2}, "#\u22122"},
    };
    for (const auto& [score, text] : cases)
        EXPECT_EQ(scoreText(score), text);
}

TEST(AnalysisCollector, KeepsTheLatestExactLineOfEachRankInSanFromWhitesSide)
{
    // Black to move: scores turn to White's side, the pv reads as SAN from here.
    const chess::Position position =
        *chess::Position::fromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    AnalysisCollector collector(position);
    EXPECT_TRUE(collector.add(*parseInfo("info depth 5 multipv 2 score cp 30 nodes 10 pv e7e5 g1f3")));
    EXPECT_TRUE(collector.add(*parseInfo("info depth 5 multipv 1 score cp -10 nodes 20 nps 1000 pv c7c5")));
    EXPECT_FALSE(collector.add(*parseInfo("info depth 6 nodes 40")));  // no line: the counts only
    // A bound after an exact line leaves the line shown.
    EXPECT_FALSE(collector.add(*parseInfo("info depth 6 multipv 1 score cp 90 lowerbound pv d7d5")));
    // An illegal move ends the line where it stands.
    EXPECT_TRUE(collector.add(*parseInfo("info depth 6 multipv 2 score mate 3 pv e7e5 e1e3 b8c6")));
    EXPECT_FALSE(collector.add(*parseInfo("info depth 7 multipv 1 score cp 1 pv e2e4")));  // no legal first move

    const Analysis& analysis = collector.analysis();
    ASSERT_EQ(analysis.lines.size(), 2u);
    EXPECT_EQ(analysis.lines[0].score, (Score{Score::Kind::Centipawns, 10}));
    EXPECT_EQ(analysis.lines[0].san, (std::vector<std::string>{"c5"}));
    EXPECT_EQ(analysis.lines[1].score, (Score{Score::Kind::Mate, -3}));
    EXPECT_EQ(analysis.lines[1].san, (std::vector<std::string>{"e5"}));
    EXPECT_EQ(analysis.lines[1].depth, 6);
    EXPECT_EQ(analysis.nodes, 40u);
    EXPECT_EQ(analysis.nps, 1000u);
    EXPECT_EQ(analysis.depth, 7);
}

}  // namespace engine
