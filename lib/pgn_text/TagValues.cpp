/*
 * Reads Date, Elo and Result tag values. Each number is either read whole or left absent. digits()
 * is the shared reader of a digit run, and daysIn() bounds a day by its month and, when known, its
 * year.
 */
#include "lib/pgn_text/TagValues.h"

#include <algorithm>

namespace pgn_text {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// `text` all digits, and not empty: its number, held at 100000 once past it.
std::optional<int> digits(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        // Clamping at 100000 keeps the int from overflowing on long digit runs while staying above
        // every value accepted here. "99999999999" reads as 100000, which readElo then rejects.
        value = std::min(value * 10 + (c - '0'), 100000);
    }
    return value;
}

int daysIn(int month, std::optional<int> year)
{
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A known year that fails the Gregorian leap rule gives 28: 1900 gives 28, 2000 gives 29, and
    // an unknown year gives 29.
    if (month == 2 && year && !(*year % 4 == 0 && (*year % 100 != 0 || *year % 400 == 0)))
        return 28;
    return kDays[month - 1];
}

}  // namespace

GameDate readDate(std::string_view value)
{
    GameDate date;
    if (value.size() >= 4 && !(value.size() > 4 && isDigit(value[4])))
        if (const auto year = digits(value.substr(0, 4)); year && *year > 0)
            date.year = year;
    if (value.size() != 10 || value[4] != '.' || value[7] != '.')
        return date;
    if (const auto month = digits(value.substr(5, 2)); month && *month >= 1 && *month <= 12)
        date.month = month;
    // The day needs the month already read, and it is checked against the year as read.
    // "2023.02.29" keeps month 2 but gets no day, because daysIn(2, 2023) is 28.
    if (const auto day = digits(value.substr(8, 2));
        day && date.month && *day >= 1 && *day <= daysIn(*date.month, date.year))
        date.day = day;
    return date;
}

std::optional<int> readElo(std::string_view value)
{
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    const auto elo = digits(value);
    return elo && *elo >= 1 && *elo <= 3999 ? elo : std::nullopt;
}

GameResult readResult(std::string_view value)
{
    return value == "1-0"       ? GameResult::WhiteWins
           : value == "0-1"     ? GameResult::BlackWins
           : value == "1/2-1/2" ? GameResult::Draw
                                : GameResult::Unknown;
}

}  // namespace pgn_text
