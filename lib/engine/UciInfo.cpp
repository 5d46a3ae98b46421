/*
 * Parses one UCI "info" line into an Info by splitting it into blank-separated words and acting on
 * each keyword in turn. Numeric fields read the word after their keyword. A pv collects
 * move-shaped words until it meets some other word, which is then handed back to the main loop.
 * The file also turns a side-to-move score into White's view and formats scores for people with a
 * true minus sign.
 */
#include "lib/engine/UciInfo.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

// The words of a line, one at a time.
class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}
    // Skips spaces and tabs, then yields the run up to the next space or tab, or to the line's
    // end, where npos is capped by the size. Returns false once only blanks remain, leaving word
    // as it was.
    bool next(std::string_view& word)
    {
        const std::size_t start = rest_.find_first_not_of(" \t");
        if (start == std::string_view::npos)
            return false;
        rest_.remove_prefix(start);
        const std::size_t end = std::min(rest_.find_first_of(" \t"), rest_.size());
        word = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return true;
    }

private:
    std::string_view rest_;
};

// The next word is consumed even when it is not a number, so "depth x" loses x. The whole word
// must parse: "12x" stops short of its end and fails, and from_chars takes no leading '+'. out
// changes only on success.
template <typename Number>
bool readNumber(Words& words, Number& out)
{
    std::string_view word;
    if (!words.next(word))
        return false;
    Number value{};
    const auto [end, failed] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (failed != std::errc() || end != word.data() + word.size())
        return false;
    out = value;
    return true;
}

// "e2e4", "e7e8q", "0000" (the null move).
bool isMoveWord(std::string_view word)
{
    if (word == "0000")
        return true;
    const auto square = [&](std::size_t at) {
        return word[at] >= 'a' && word[at] <= 'h' && word[at + 1] >= '1' && word[at + 1] <= '8';
    };
    // The size test runs first, so square() reads only indices 0 to 3 of a word at least four
    // long; a fifth character must be one of q, r, b or n.
    return (word.size() == 4 ||
            (word.size() == 5 && std::string_view("qrbn").find(word[4]) != std::string_view::npos)) &&
           square(0) && square(2);
}

}  // namespace

// Negating flips which side a bound limits. With Black to move, cp 30 lowerbound (Black at least
// +0.30) becomes −30 upperbound for White. Exact scores keep their bound.
Score forWhite(const Score& score, chess::Colour sideToMove)
{
    if (sideToMove == chess::Colour::White)
        return score;
    Score white = score;
    white.value = -score.value;
    if (score.bound != Score::Bound::Exact)
        white.bound = score.bound == Score::Bound::Lower ? Score::Bound::Upper : Score::Bound::Lower;
    return white;
}

std::string scoreText(const Score& score)
{
    const char* minus = "\u2212";
    if (score.kind == Score::Kind::Mate)
        return std::string("#") + (score.value < 0 ? minus : "") + std::to_string(std::abs(score.value));
    char digits[32];
    // Division and remainder of the absolute value give pawns and two-digit hundredths: −40 gives
    // 0 and 40, so "−0.40", and 125 gives "+1.25". Zero gets no sign.
    std::snprintf(digits, sizeof digits, "%d.%02d", std::abs(score.value) / 100, std::abs(score.value) % 100);
    return std::string(score.value > 0 ? "+" : score.value < 0 ? minus : "") + digits;
}

std::optional<Info> parseInfo(std::string_view line)
{
    Words words(line);
    std::string_view word;
    if (!words.next(word) || word != "info")
        return std::nullopt;
    Info info;
    // Only depth, nodes, nps, a score or a nonempty pv set this; seldepth, multipv, hashfull and
    // time alone leave the result empty.
    bool useful = false;
    bool pending = false;  // a word read past the end of the pv, still to be looked at
    // std::exchange clears pending and yields its old value, so a word the pv loop stopped on is
    // examined once before reading resumes. In "pv e2e4 depth 5", "depth" is handled here.
    while (std::exchange(pending, false) || words.next(word)) {
        if (word == "depth")
            useful |= readNumber(words, info.depth);
        else if (word == "seldepth")
            readNumber(words, info.seldepth);
        else if (word == "multipv")
            readNumber(words, info.multipv);
        else if (word == "nodes")
            useful |= readNumber(words, info.nodes);
        else if (word == "nps")
            useful |= readNumber(words, info.nps);
        else if (word == "hashfull")
            readNumber(words, info.hashfull);
        else if (word == "time")
            readNumber(words, info.timeMs);
        else if (word == "score") {
            std::string_view kind;
            Score score;
            // A bad kind or value drops this score and keeps any earlier one; the words read are
            // not put back. A later good score replaces an earlier one with a fresh Exact bound.
            if (!words.next(kind) || (kind != "cp" && kind != "mate") || !readNumber(words, score.value))
                continue;
            score.kind = kind == "mate" ? Score::Kind::Mate : Score::Kind::Centipawns;
            info.score = score;
            useful = true;
        } else if (word == "lowerbound" && info.score)
            info.score->bound = Score::Bound::Lower;
        else if (word == "upperbound" && info.score)
            info.score->bound = Score::Bound::Upper;
        else if (word == "string")
            break;  // the rest is free text
        else if (word == "pv") {
            // The moves run to the end of the line, or to the next other word.
            while (words.next(word)) {
                if (!isMoveWord(word)) {
                    pending = true;
                    break;
                }
                info.pv.emplace_back(word);
            }
            useful |= !info.pv.empty();
        }
    }
    // A multipv of 0 or below is read as the first line.
    if (info.multipv < 1)
        info.multipv = 1;
    return useful ? std::optional<Info>(info) : std::nullopt;
}

}  // namespace engine
