#include "lib/pgn_text/PlayerName.h"

#include "lib/pgn_text/TextFold.h"

#include <algorithm>
#include <cctype>

namespace pgn_text {

namespace {

// Folded words, split at blanks and punctuation; hyphens and apostrophes stay
// inside a word ("Vachier-Lagrave", "O'Kelly").
std::vector<std::string> wordsOf(std::string_view text)
{
    std::string folded;
    foldText(text, folded);
    std::vector<std::string> words;
    std::string word;
    for (const char c : folded) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || std::isalnum(byte) || c == '-' || c == '\'') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

std::string joined(const std::vector<std::string>& words)
{
    std::string surname;
    for (const std::string& word : words)
        for (const char c : word)
            if (c != '-' && c != '\'')
                surname += c;
    return surname;
}

bool agree(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    return a.compare(0, n, b, 0, n) == 0;
}

}  // namespace

std::vector<PlayerName> readingsOfName(std::string_view utf8)
{
    const std::size_t comma = utf8.find(',');
    if (comma != std::string_view::npos)
        return {{joined(wordsOf(utf8.substr(0, comma))), wordsOf(utf8.substr(comma + 1))}};
    const std::vector<std::string> words = wordsOf(utf8);
    if (words.size() <= 1)
        return {{joined(words), {}}};
    // The surname first, then the given names.
    std::vector<PlayerName> readings;
    for (std::size_t surnameWords = 1; surnameWords < words.size(); ++surnameWords) {
        const std::vector<std::string> given(words.begin() + std::ptrdiff_t(surnameWords), words.end());
        // Given names after the surname are one or two words ("Kasparov Garry", "Kasparov G", "Vachier Lagrave M").
        if (given.size() <= 2)
            readings.push_back({joined({words.begin(), words.begin() + std::ptrdiff_t(surnameWords)}), given});
    }
    // The given names first, the surname last, unless the last word is an initial.
    if (words.back().size() > 1)
        readings.push_back({words.back(), {words.begin(), words.end() - 1}});
    return readings;
}

bool namesPlayer(const std::vector<PlayerName>& written, const std::vector<PlayerName>& sought, bool prefix)
{
    for (const PlayerName& w : written)
        for (const PlayerName& s : sought) {
            if (s.surname.empty())
                continue;
            const bool surname = prefix ? w.surname.compare(0, s.surname.size(), s.surname) == 0 : w.surname == s.surname;
            bool given = surname;
            for (std::size_t i = 0; given && i < s.given.size() && i < w.given.size(); ++i)
                given = agree(s.given[i], w.given[i]);
            if (given)
                return true;
        }
    return false;
}

}  // namespace pgn_text
