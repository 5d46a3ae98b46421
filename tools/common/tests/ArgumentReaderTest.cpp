// The one way every tool reads its arguments.
#include "tools/common/ArgumentReader.h"

#include <gtest/gtest.h>

namespace {

// Reads args as a tool with the options --depth N, -o FILE and --quiet would:
// what it saw, one item a line ("option=value", "operand"), then the fault.
std::string readAs(const std::vector<std::string>& args)
{
    tools::ArgumentReader reader(args);
    std::string seen;
    while (reader.next()) {
        const std::string name = reader.name();
        if (!reader.isOption()) {
            seen += "operand " + name + "\n";
        } else if (name == "--depth") {
            if (const auto depth = reader.number(1, 99, "--depth takes 1 to 99"))
                seen += "--depth=" + std::to_string(*depth) + "\n";
        } else if (name == "-o") {
            if (const auto file = reader.value())
                seen += "-o=" + *file + "\n";
        } else if (name == "--quiet") {
            seen += "--quiet\n";
        } else {
            reader.unknown();
        }
    }
    return seen + "fault: " + reader.error();
}

TEST(ArgumentReader, ReadsEveryFormOneWay)
{
    const struct {
        std::vector<std::string> args;
        std::string seen;
    } cases[] = {
        {{"--depth", "12", "a.pgn"}, "--depth=12\noperand a.pgn\nfault: "},
        {{"--depth=12", "-o", "out.pgn"}, "--depth=12\n-o=out.pgn\nfault: "},
        // "-" is standard input; after "--" everything is an operand.
        {{"-", "--", "--quiet", "-o"}, "operand -\noperand --quiet\noperand -o\nfault: "},
        // A value may itself start with a dash.
        {{"-o", "-x.pgn"}, "-o=-x.pgn\nfault: "},
        {{"--depth"}, "fault: --depth needs a value"},
        {{"--quiet=yes", "a"}, "--quiet\noperand a\nfault: --quiet takes no value"},
        {{"--deep", "3"}, "operand 3\nfault: unknown option --deep"},
        {{"--deep=3"}, "fault: unknown option --deep=3"},
        // The first fault is the one told.
        {{"--depth", "0", "--deep"}, "fault: --depth takes 1 to 99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readAs(c.args), c.seen) << c.args.front();
}

TEST(ArgumentReader, NumbersAreDigitsAloneInTheirRange)
{
    const struct {
        const char* text;
        std::optional<std::uint64_t> value;
    } cases[] = {
        {"7", 7},         {"0", std::nullopt}, {"100", std::nullopt}, {"+7", std::nullopt}, {"-7", std::nullopt},
        {" 7", std::nullopt}, {"7x", std::nullopt}, {"", std::nullopt}, {"99", 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::readWholeNumber(c.text, 1, 99), c.value) << c.text;
    EXPECT_EQ(tools::readWholeNumber("18446744073709551615", 0, UINT64_MAX), UINT64_MAX);
    EXPECT_EQ(tools::readWholeNumber("18446744073709551616", 0, UINT64_MAX), std::nullopt);
}

}  // namespace
