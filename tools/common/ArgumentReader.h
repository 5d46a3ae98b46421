#pragma once
// Reads a tool's arguments the one way every tool here takes them: an option
// as "--name value" or "--name=value" (a short one as "-o value"), "-" as an
// operand (standard input), "--" ending the options. The first fault is kept
// for the tool to report as its one line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

    // Moves to the next argument; false when there is none left.
    bool next();
    // Whether the argument is an option ("--depth", "-o"), else an operand.
    bool isOption() const { return option_; }
    // The option's name without any "=value", or the operand.
    const std::string& name() const { return name_; }
    // The option's value: after '=' or the next argument; absent, with a
    // fault, when there is none.
    std::optional<std::string> value();
    // The value as a whole number from min to max; absent, with `why` as the
    // fault, when it is anything else.
    std::optional<std::uint64_t> number(std::uint64_t min, std::uint64_t max, const std::string& why);

    // The option is none of the tool's.
    void unknown() { fail("unknown option " + whole_); }
    // Keeps the first fault only.
    void fail(std::string message);
    const std::string& error() const { return error_; }

private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
    bool optionsEnded_ = false;
    bool option_ = false;
    std::string whole_, name_;
    std::optional<std::string> inlineValue_;  // after '=', until taken
    std::string error_;
};

// Digits alone, read as a number from min to max.
std::optional<std::uint64_t> readWholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max);

}  // namespace tools
