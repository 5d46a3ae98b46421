#include "lib/pgn_text/PlayerName.h"

#include "lib/pgn_text/TextFold.h"
#include "lib/pgn_text/Wildcard.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace pgn_text {

namespace {

constexpr std::array<std::string_view, 8> kTitles = {"gm", "im", "fm", "cm", "wgm", "wim", "wfm", "wcm"};
constexpr std::array<std::string_view, 26> kParticles = {
    "d'", "da",  "dal", "dalla", "das", "de", "degli", "dei", "del", "della", "den", "der", "des",
    "di", "dos", "du",  "l'",    "la",  "le", "mac",   "mc",  "o'",  "ten",   "ter", "van", "von"};

template <std::size_t N>
bool isOneOf(std::string_view word, const std::array<std::string_view, N>& list)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Folded words, split at blanks and punctuation; hyphens and apostrophes stay
// inside a word ("Vachier-Lagrave", "O'Kelly", "Kasparov's"), and so do `?`
// and `*` when `typed`. What brackets hold and titles are left out. A comma
// ends the first part; `comma` tells whether there was one.
struct Parts {
    std::vector<std::string> before, after;
    bool comma = false;
};

Parts partsOf(std::string_view text, bool typed)
{
    std::string folded;
    foldText(text, folded);
    Parts parts;
    std::string word;
    int depth = 0;  // inside brackets
    const auto endWord = [&] {
        if (!word.empty() && !isOneOf(word, kTitles))
            (parts.comma ? parts.after : parts.before).push_back(word);
        word.clear();
    };
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const char c = folded[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == '[' || c == '{' || c == '<') {
            endWord();
            ++depth;
        } else if (c == ')' || c == ']' || c == '}' || c == '>') {
            endWord();
            depth = std::max(0, depth - 1);
        } else if (depth > 0) {
            continue;
        } else if (c == '\'' || c == '`' || folded.compare(i, 3, "\u2019") == 0 ||
                   folded.compare(i, 3, "\u2018") == 0 || folded.compare(i, 2, "\u00b4") == 0) {
            word += '\'';  // the apostrophes files use
            i += byte < 0x80 ? 0 : byte >= 0xE0 ? 2 : 1;
        } else if (byte >= 0x80 || std::isalnum(byte) || c == '-' || (typed && (c == '?' || c == '*'))) {
            word += c;
        } else {
            endWord();
            if (c == ',' && !parts.comma)
                parts.comma = true;
        }
    }
    endWord();
    return parts;
}

std::string surnameOf(std::vector<std::string>::const_iterator first, std::vector<std::string>::const_iterator last)
{
    std::string surname;
    for (; first != last; ++first)
        for (const char c : *first)
            if (c != '-' && c != '\'')
                surname += c;
    return surname;
}

std::size_t lettersOf(std::string_view word)
{
    return std::size_t(std::count_if(word.begin(), word.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '-' && c != '\'';
    }));
}

std::vector<PlayerName> readingsOf(std::string_view text, bool typed)
{
    const Parts parts = partsOf(text, typed);
    if (parts.comma)
        return {{surnameOf(parts.before.begin(), parts.before.end()), parts.after}};
    // A particle joins the word after it into one: no reading splits them.
    std::vector<std::string> words;  // "van der wiel" as one
    std::vector<char> withParticle;  // per word of `words`
    for (std::size_t i = parts.before.size(); i-- > 0;) {
        const std::string& word = parts.before[i];
        if (!words.empty() && isOneOf(word, kParticles)) {
            words.back().insert(0, word);
            withParticle.back() = true;
        } else {
            words.push_back(word);
            withParticle.push_back(false);
        }
    }
    std::reverse(words.begin(), words.end());
    std::reverse(withParticle.begin(), withParticle.end());
    const std::size_t n = words.size();
    if (n <= 1)
        return {{surnameOf(words.begin(), words.end()), {}}};
    // Given names never hold a particle.
    const auto noParticle = [&](std::size_t from, std::size_t to) {
        return std::find(withParticle.begin() + std::ptrdiff_t(from), withParticle.begin() + std::ptrdiff_t(to),
                         true) == withParticle.begin() + std::ptrdiff_t(to);
    };
    std::vector<PlayerName> readings;
    for (std::size_t surnameWords = 1; surnameWords < n; ++surnameWords)
        if (noParticle(surnameWords, n))
            readings.push_back({surnameOf(words.begin(), words.begin() + std::ptrdiff_t(surnameWords)),
                                {words.begin() + std::ptrdiff_t(surnameWords), words.end()}});
    if (lettersOf(words.back()) > 1 && noParticle(0, n - 1))
        readings.push_back({surnameOf(words.end() - 1, words.end()), {words.begin(), words.end() - 1}, true});
    // What is typed may be a surname of several words ("O'Kelly de Galway",
    // "Vachier Lagrave"). Not what a file writes: a surname without given
    // names would let anyone of the first surname name it.
    if (typed || readings.empty())
        readings.push_back({surnameOf(words.begin(), words.end()), {}});
    return readings;
}

// `value` starts with `text`, or fits the pattern `text` followed by a star.
bool startsWith(const std::string& value, const std::string& text, bool pattern)
{
    return pattern ? fitsPattern(value, text + '*') : value.compare(0, text.size(), text) == 0;
}

// A given name sought and one written: one begins the other ("G", "Garry"),
// or with wildcards, the written one fits the sought one (its first letter,
// when it is an initial).
bool agree(const std::string& sought, const std::string& written)
{
    if (!hasWildcards(sought)) {
        const std::size_t n = std::min(sought.size(), written.size());
        return sought.compare(0, n, written, 0, n) == 0;
    }
    if (startsWith(written, sought, true))
        return true;
    return lettersOf(written) == 1 &&
           (sought.front() == '*' || sought.front() == '?' || sought.compare(0, written.size(), written) == 0);
}

}  // namespace

std::vector<PlayerName> readingsOfName(std::string_view utf8)
{
    return readingsOf(utf8, false);
}

std::vector<PlayerName> readingsOfTyped(std::string_view utf8)
{
    return readingsOf(utf8, true);
}

bool namesPlayer(const std::vector<PlayerName>& written, const std::vector<PlayerName>& sought, bool prefix)
{
    for (const PlayerName& s : sought) {
        if (s.surname.empty())
            continue;
        const bool pattern = hasWildcards(s.surname);
        for (const PlayerName& w : written) {
            const bool surname = prefix    ? startsWith(w.surname, s.surname, pattern)
                                 : pattern ? fitsPattern(w.surname, s.surname)
                                           : w.surname == s.surname;
            bool given = surname;
            for (std::size_t i = 0; given && i < s.given.size() && i < w.given.size(); ++i)
                given = agree(s.given[i], w.given[i]);
            if (given)
                return true;
        }
    }
    return false;
}

}  // namespace pgn_text
