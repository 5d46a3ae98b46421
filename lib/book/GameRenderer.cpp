/*
 * Writes one parsed game as database text. The roster tags come first, in fixed order, with a
 * blank or absent value replaced by its unknown marker, or, for Result, by the move text's
 * termination. The other kept tags follow, then the move text. Every value goes through the
 * Transcoder before it is cut to its byte limit and has its game markers neutralised. Each step
 * adds its counts to BuildStats.
 */
#include "lib/book/GameRenderer.h"

#include "lib/book/MoveText.h"

namespace book {

namespace {

bool isBlank(std::string_view value)
{
    return value.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

// Worked example: the value `abc\d` with limit 4 gives the prefix `abc\`. That prefix ends in one
// backslash, which is odd, so it is cut to 3. With utf8, the value `e` plus a two-byte letter and
// limit 2 has value[2] as a continuation byte, so the cut backs off to 1.
std::size_t fittedLength(std::string_view value, std::size_t limit, bool utf8)
{
    if (value.size() <= limit)
        return value.size();
    std::size_t length = limit;
    // Back off continuation bytes: the cut falls before a character's lead byte.
    if (utf8)
        while (length > 0 && (static_cast<unsigned char>(value[length]) & 0xC0) == 0x80)
            --length;
    // An odd run of backslashes at the end would escape the closing quote.
    std::size_t backslashes = 0;
    // Only backslashes inside the kept prefix are counted, so an all-backslash prefix stops at
    // length 0.
    while (backslashes < length && value[length - 1 - backslashes] == '\\')
        ++backslashes;
    if (backslashes % 2 == 1)
        --length;
    return length;
}

void GameRenderer::appendTag(std::string& out, std::string_view name, std::string_view value, Transcoder& transcoder,
                             std::size_t limit, bool& shortened, BuildStats& stats)
{
    // The transcoding comes before the cut, so the limit counts output bytes rather than input
    // bytes.
    value_.clear();
    stats.charactersReplaced += transcoder.append(value_, value);
    const std::size_t length = fittedLength(value_, limit, transcoder.output() == pgn_text::Encoding::Utf8);
    // The caller reads this flag to count cut roster values per tag.
    shortened = length < value_.size();
    value_.resize(length);
    // Neutralising runs on the value that has already been cut, so a marker that straddles the cut
    // is never touched.
    stats.markersChanged += neutraliseMarkers(value_);
    out += '[';
    out += name;
    out += " \"";
    out += value_;
    out += "\"]";
    out += lineEnd_;
}

void GameRenderer::render(const PgnGame& game, std::string_view termination, Transcoder& transcoder, std::string& out,
                          BuildStats& stats)
{
    for (std::size_t i = 0; i < kRosterSize; ++i) {
        std::string_view value = game.roster[i];
        if (!game.hasRoster[i] || isBlank(value)) {
            // The termination replaces Result only when the move text ends with one. Otherwise the
            // unknown value for that tag is written, as for every other tag.
            value = i == kResultIndex && !termination.empty() ? termination : kRosterUnknown[i];
            ++stats.filled[i];
        }
        bool shortened = false;
        appendTag(out, kRosterNames[i], value, transcoder, maxValueBytes(i, lineEnd_.size()), shortened, stats);
        stats.shortened[i] += shortened;
    }
    for (const Tag& tag : game.otherTags) {
        bool shortened = false;
        // A limit of npos means the other tags are never cut, so their shortened flag stays false.
        appendTag(out, tag.name, tag.value, transcoder, std::string_view::npos, shortened, stats);
    }
    out += lineEnd_;
    // Tags were neutralised one by one, so only the move text appended from here onwards is
    // rescanned.
    const std::size_t movesStart = out.size();
    stats.charactersReplaced += transcoder.append(out, game.moves);
    stats.markersChanged += neutraliseMarkers(out, movesStart);
    out += lineEnd_;
    out += lineEnd_;
}

}  // namespace book
