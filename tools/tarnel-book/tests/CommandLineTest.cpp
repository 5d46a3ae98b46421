// The options of tarnel-book.

#include "tools/tarnel-book/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using book::CommandLine;

// Covers both spellings of an option with a value: the value as the next argument (--encoding
// cp1252) and joined with "=" (--eol=lf).
TEST(CommandLine, ReadsEveryOptionInBothSpellings)
{
    const CommandLine line =
        book::parseCommandLine({"-o", "book.pgn", "--eol=lf", "--encoding", "cp1252", "--input-encoding=latin1",
                                "--all-tags", "--limit-bytes", "1000", "-q", "a.pgn", "folder"});
    EXPECT_TRUE(line.error.empty()) << line.error;
    EXPECT_EQ(line.mode, CommandLine::Mode::Build);
    EXPECT_EQ(line.build.output, "book.pgn");
    EXPECT_EQ(line.build.lineEnd, "\n");
    EXPECT_EQ(line.build.outputEncoding, pgn_text::Encoding::Cp1252);
    // inputEncoding is an optional, and comparing it with an Encoding is true only when it holds
    // that value.
    EXPECT_EQ(line.build.inputEncoding, pgn_text::Encoding::Latin1);
    EXPECT_TRUE(line.build.allTags);
    EXPECT_EQ(line.build.limitBytes, 1000u);
    EXPECT_TRUE(line.quiet);
    EXPECT_EQ(line.build.inputs, (std::vector<std::string>{"a.pgn", "folder"}));

    // Nothing is given but the output and one input, so every other field shows its default.
    const CommandLine defaults = book::parseCommandLine({"-o", "b.pgn", "in.pgn"});
    EXPECT_EQ(defaults.build.lineEnd, "\r\n");
    EXPECT_EQ(defaults.build.outputEncoding, pgn_text::Encoding::Utf8);
    EXPECT_FALSE(defaults.build.inputEncoding.has_value());
    // This default equals kMaxBookBytes, the upper bound that --limit-bytes accepts.
    EXPECT_EQ(defaults.build.limitBytes, 2147483647u);

    // --check needs neither -o nor an input.
    const CommandLine check = book::parseCommandLine({"--check", "book.pgn"});
    EXPECT_TRUE(check.error.empty());
    EXPECT_EQ(check.mode, CommandLine::Mode::Check);
    EXPECT_EQ(check.checkPath, "book.pgn");
}

TEST(CommandLine, RefusesWhatMakesNoSense)
{
    // Each case must give a nonempty error. The last case gives "-o" with no value and no input.
    const std::vector<std::vector<std::string>> cases = {
        {"in.pgn"},       // no output
        {"-o", "b.pgn"},  // no input
        {"-o", "b.pgn", "--eol", "cr", "in.pgn"},
        {"-o", "b.pgn", "--encoding", "utf16", "in.pgn"},
        {"-o", "b.pgn", "--limit-bytes", "2147483648", "in.pgn"},
        {"-o", "b.pgn", "--limit-bytes", "-5", "in.pgn"},
        {"-o", "b.pgn", "--frobnicate", "in.pgn"},
        {"-o"},
    };
    for (const auto& args : cases)
        EXPECT_FALSE(book::parseCommandLine(args).error.empty()) << args.size() << ' ' << args.back();
}

}  // namespace
