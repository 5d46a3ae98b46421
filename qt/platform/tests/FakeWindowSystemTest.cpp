/*
 * Exercises the fake window system that stands in for a real one. A lookup must match the whole
 * class and title text, ignoring case only. Posts to a removed window are dropped, and a removed
 * window can no longer be found. showNormal and move change the state and position but keep the
 * size.
 */
#include "qt/platform/FakeWindowSystem.h"

#include <gtest/gtest.h>

TEST(FakeWindowSystem, LookupsMatchWholeTextsWithoutRegardToCase)
{
    FakeWindowSystem windows;
    const auto board = windows.addWindow("Chess", "Sarvolent  ");
    const auto other = windows.addWindow("Other", "Tarnel");

    EXPECT_EQ(windows.findWindow("chess", "SARVOLENT  "), board);
    // Titles one space short or one space longer both miss, so trailing spaces are part of the
    // text that is matched.
    EXPECT_EQ(windows.findWindow("Chess", "Sarvolent "), 0u);
    EXPECT_EQ(windows.findWindow("Chess", "Sarvolent   "), 0u);
    EXPECT_EQ(windows.findWindow("Ches", "Sarvolent  "), 0u);
    EXPECT_EQ(windows.findWindowByTitle("tarnel"), other);
    // Every lookup is counted, whether it finds a window or not: four findWindow calls and one
    // findWindowByTitle call make 5.
    EXPECT_EQ(windows.lookups(), 5);

    windows.window(other).ownProcess = true;
    // A window marked as the caller's own process is skipped by the lookup by title alone.
    EXPECT_EQ(windows.findWindowByTitle("Tarnel"), 0u);
}

TEST(FakeWindowSystem, PostsToAWindowThatIsGoneAreLost)
{
    FakeWindowSystem windows;
    const auto board = windows.addWindow("Chess", "Sarvolent  ");
    windows.postMessage(board, 1085, 1026, 0);
    windows.removeWindow(board);
    windows.postMessage(board, 1094, 1571, 0);

    const std::vector<FakeWindowSystem::Post> expected{{board, 1085, 1026, 0}};
    EXPECT_EQ(windows.posts(), expected);
    EXPECT_EQ(windows.findWindow("Chess", "Sarvolent  "), 0u);
}

TEST(FakeWindowSystem, ShowNormalAndMoveKeepTheSize)
{
    FakeWindowSystem windows;
    const auto board = windows.addWindow("Chess", "Sarvolent  ", QRect(10, 20, 300, 200));
    windows.window(board).minimized = true;
    windows.showNormal(board);
    windows.move(board, -5, 40);
    EXPECT_FALSE(windows.isMinimized(board));
    EXPECT_EQ(windows.outerRect(board), QRect(-5, 40, 300, 200));
}
