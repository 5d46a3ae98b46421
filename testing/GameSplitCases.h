/*
 * Supplies the shared table of PGN game-splitting cases: gameSplitCases builds each case from a
 * name, an input text and the expected game texts, and each reader's tests loop over the list and
 * compare the games they find with the expected ones. In most cases the expected games joined in
 * order make up the whole input; where text before the first game belongs to no game, it is left
 * out.
 */
#pragma once
// The table of cases that every reader of PGN files is held to for where
// games begin and end: the plain splitter, the fast scan and the chess
// reader run each text and must find the games listed. Lines longer than
// 1 MiB are too long to read.

#include <string>
#include <vector>

namespace testkit {

// One case: name labels it in the test report, text is the input, and games is what must be found.
struct GameSplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> games;  // each game's text, from its start to the next game's
};

// Built anew on each call; each long-line case holds 1,100,000 characters on one line in both its
// input and its expected game, more than the 1 MiB (1,048,576-byte) limit.
inline std::vector<GameSplitCase> gameSplitCases()
{
    // Game a ends with a blank line after its result and b with a single newline, so two games
    // cover both endings.
    const std::string a = "[Event \"A\"]\n[White \"X\"]\n\n1. e4 e5 1-0\n\n";
    const std::string b = "[Event \"B\"]\n\n1. d4 *\n";
    // The cases pin down these rules: a repeated White tag starts a new game while a repeated
    // Annotator does not; a result ends a tagless game only at the end of its line; an Event line
    // ends an unclosed comment but a Site line inside one does not; braces after ';' or on a %
    // line open no comment; [%clk ...] in move text is no tag line; and junk before the first tag
    // line is a game of its own.
    return {
        {"two games", a + b, {a, b}},
        {"CR LF line ends",
         "[Event \"A\"]\r\n\r\n1. e4 *\r\n\r\n[Event \"B\"]\r\n\r\n1. d4 *\r\n",
         {"[Event \"A\"]\r\n\r\n1. e4 *\r\n\r\n", "[Event \"B\"]\r\n\r\n1. d4 *\r\n"}},
        {"no line end at the end", "[Event \"A\"]\n\n1. e4 *", {"[Event \"A\"]\n\n1. e4 *"}},
        {"a game without move text",
         "[Event \"A\"]\n[White \"X\"]\n\n[Event \"B\"]\n\n1. e4 *\n",
         {"[Event \"A\"]\n[White \"X\"]\n\n", "[Event \"B\"]\n\n1. e4 *\n"}},
        {"a repeated roster tag starts a game",
         "[Event \"A\"]\n[White \"X\"]\n[White \"Y\"]\n\n*\n",
         {"[Event \"A\"]\n[White \"X\"]\n", "[White \"Y\"]\n\n*\n"}},
        {"other tags may repeat",
         "[Event \"A\"]\n[Annotator \"X\"]\n[Annotator \"Y\"]\n\n*\n",
         {"[Event \"A\"]\n[Annotator \"X\"]\n[Annotator \"Y\"]\n\n*\n"}},
        {"several tags on a line, blank and % lines in a header",
         "[Event \"A\"] [Site \"S\"]\n\n%escaped\n[White \"X\"]\n\n1. e4 *\n",
         {"[Event \"A\"] [Site \"S\"]\n\n%escaped\n[White \"X\"]\n\n1. e4 *\n"}},
        {"blank lines, comments and % lines before the first game belong to none",
         "\n{intro\nmore}\n%escaped\n[Event \"A\"]\n\n*\n", {"[Event \"A\"]\n\n*\n"}},
        {"move text before the first tag line is games without tags",
         "1. e4 e5 1-0\n\n1. d4 d5 0-1 {done}\n{a note}\n1. c4 *\n[Event \"A\"]\n\n*\n",
         {"1. e4 e5 1-0\n\n", "1. d4 d5 0-1 {done}\n{a note}\n", "1. c4 *\n", "[Event \"A\"]\n\n*\n"}},
        {"a game without tags ends at a result that ends its line", "1. e4 1-0 2. d4\n3. c4 *\n",
         {"1. e4 1-0 2. d4\n3. c4 *\n"}},
        {"junk before the first game is a game without tags", "junk\n\n[Event \"A\"]\n\n*\n",
         {"junk\n\n", "[Event \"A\"]\n\n*\n"}},
        {"an indented tag line",
         "[Event \"A\"]\n\n1. e4 *\n  [Event \"B\"]\n\n*\n",
         {"[Event \"A\"]\n\n1. e4 *\n", "  [Event \"B\"]\n\n*\n"}},
        {"tag lines in a comment are its text",
         "[Event \"A\"]\n\n1. e4 {quoted:\n[Site \"Hastings\"]\n} e5 *\n[Event \"B\"]\n\n*\n",
         {"[Event \"A\"]\n\n1. e4 {quoted:\n[Site \"Hastings\"]\n} e5 *\n", "[Event \"B\"]\n\n*\n"}},
        {"an Event line ends a comment left open",
         "[Event \"A\"]\n\n1. e4 {never closed\n\n[Site \"S\"]\n[Event \"B\"]\n\n*\n",
         {"[Event \"A\"]\n\n1. e4 {never closed\n\n[Site \"S\"]\n", "[Event \"B\"]\n\n*\n"}},
        {"a brace after ';' opens nothing",
         "[Event \"A\"]\n\n1. e4 ; a {\n[Event \"B\"]\n\n*\n",
         {"[Event \"A\"]\n\n1. e4 ; a {\n", "[Event \"B\"]\n\n*\n"}},
        {"a brace on a % line opens nothing",
         "[Event \"A\"]\n\n1. e4\n%{\n[Site \"B\"]\n\n*\n",
         {"[Event \"A\"]\n\n1. e4\n%{\n", "[Site \"B\"]\n\n*\n"}},
        {"a bracket that is no tag line",
         "[Event \"A\"]\n\n1. e4\n[%clk 0:01:00]\n*\n",
         {"[Event \"A\"]\n\n1. e4\n[%clk 0:01:00]\n*\n"}},
        {"a header line over 1 MiB keeps its game whole",
         "[Event \"A\"]\n[Annotator \"" + std::string(1100000, 'x') + "\"]\n[White \"X\"]\n\n*\n[Event \"B\"]\n*\n",
         {"[Event \"A\"]\n[Annotator \"" + std::string(1100000, 'x') + "\"]\n[White \"X\"]\n\n*\n",
          "[Event \"B\"]\n*\n"}},
        {"a header line over 1 MiB keeps its game whole",
         "[Event \"A\"]\n[Annotator \"" + std::string(1100000, 'x') + "\"]\n[White \"X\"]\n\n*\n[Event \"B\"]\n*\n",
         {"[Event \"A\"]\n[Annotator \"" + std::string(1100000, 'x') + "\"]\n[White \"X\"]\n\n*\n",
          "[Event \"B\"]\n*\n"}},
        {"a value with stray quotes",
         "[Event \"The \"Big\" Open\"]\n\n*\n[Event \"B\"]\n*\n",
         {"[Event \"The \"Big\" Open\"]\n\n*\n", "[Event \"B\"]\n*\n"}},
    };
}

}  // namespace testkit
