/*
 * Walks a tool's argument list once. next sorts each argument into an option or an operand and
 * splits "--name=value" apart; value and number then take that inline value or the argument after
 * it; fail keeps only the first fault. Call value or number only after the next that produced the
 * option. An inline value left untaken becomes a fault on the following next.
 */
#include "tools/common/ArgumentReader.h"

#include <charconv>

namespace tools {

bool ArgumentReader::next()
{
    // An inline value nobody asked for means the option takes none, as "--quiet=yes" shows.
    if (option_ && inlineValue_)
        fail(name_ + " takes no value");
    option_ = false;
    inlineValue_.reset();
    while (next_ < args_.size()) {
        whole_ = name_ = args_[next_++];
        if (optionsEnded_ || name_.size() < 2 || name_[0] != '-')
            return true;
        if (name_ == "--") {
            optionsEnded_ = true;
            continue;
        }
        option_ = true;
        // Only a long option splits at '=': "--depth=12" gives name "--depth" and value "12",
        // while "-o=x" stays one name.
        if (const std::size_t equals = name_.find('='); name_.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue_ = name_.substr(equals + 1);
            name_.resize(equals);
        }
        return true;
    }
    return false;
}

std::optional<std::string> ArgumentReader::value()
{
    if (inlineValue_) {
        std::optional<std::string> value = std::move(inlineValue_);
        inlineValue_.reset();
        return value;
    }
    if (next_ < args_.size())
        return args_[next_++];
    fail(name_ + " needs a value");
    return std::nullopt;
}

std::optional<std::uint64_t> ArgumentReader::number(std::uint64_t min, std::uint64_t max, const std::string& why)
{
    const std::optional<std::string> text = value();
    if (!text)
        return std::nullopt;
    const std::optional<std::uint64_t> number = readWholeNumber(*text, min, max);
    if (!number)
        fail(why);
    return number;
}

void ArgumentReader::fail(std::string message)
{
    if (error_.empty())
        error_ = std::move(message);
}

std::optional<std::uint64_t> readWholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // Anything but digits, a sign included, is refused before from_chars runs; from_chars still
    // fails past 64 bits, as "18446744073709551616" does.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < min || value > max)
        return std::nullopt;
    return value;
}

}  // namespace tools
