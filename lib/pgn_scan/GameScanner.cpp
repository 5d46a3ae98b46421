/*
 * Splits a PGN text, fed as consecutive blocks, into games and tests each header against a
 * QueryMatcher. feed runs a mode machine: preamble reads text before the first tag line,
 * headerLines reads tag lines, moveText looks for the next tag line at a line start, and
 * LongHeaderLine skips a header line that is longer than a block. Tags reach the matcher through
 * addTag. When the first move-text line appears, endHeader judges the header and fills record_.
 * The next game's start calls endGame, which reports that record with its length. values_ may
 * point into the caller's block, so feed copies them into kept_ before it returns. Blocks must be
 * fed in file order, and finish must be called after the last one.
 */
#include "lib/pgn_scan/GameScanner.h"

#include "lib/pgn_text/ByteSearch.h"
#include "lib/pgn_text/GameSplitter.h"
#include "lib/pgn_text/TagLine.h"
#include "lib/pgn_text/TagPair.h"
#include "lib/pgn_text/VectorLevel.h"  // PGNTEXT_AVX2_TARGET, which the vector reading of header lines needs

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pgn_scan {

namespace {

// A membership set over all 256 byte values, so testing a byte costs one indexed read.
struct ByteTable {
    bool set[256] = {};
};

// Marks each byte that isTagNameChar accepts. The table is later indexed by the byte as unsigned
// char.
constexpr ByteTable nameChars()
{
    ByteTable t;
    for (int c = 0; c < 256; ++c)
        t.set[c] = pgn_text::isTagNameChar(static_cast<char>(c));
    return t;
}

// These bytes end the fast reading of a value. A quote closes it, a backslash means escapes that
// the fast path leaves to the full parser, and a line end means the value cannot continue.
constexpr ByteTable valueStops()
{
    ByteTable t;
    t.set[static_cast<unsigned char>('"')] = t.set[static_cast<unsigned char>('\\')] = true;
    t.set[static_cast<unsigned char>('\n')] = t.set[static_cast<unsigned char>('\r')] = true;
    return t;
}

// Both tables are filled at compile time, so the scan does no setup.
constexpr ByteTable kNameCharTable = nameChars();
constexpr ByteTable kValueStopTable = valueStops();
constexpr const bool* kNameChar = kNameCharTable.set;
constexpr const bool* kValueStop = kValueStopTable.set;

#if defined(PGNTEXT_AVX2_TARGET)
// Gates every vector path below. avx2_ then decides at run time whether they are used.
#define PGNSCAN_AVX2_LINES 1

// The usual header line in 64 bytes at once: where its line end, quotes,
// backslashes and first blank are. Returns the line's length with its line
// end, 0 when the line is not [Name "plain value"], or kNotSure when the
// line is longer than 63 bytes. The name's characters are left to the caller.
constexpr std::size_t kNotSure = ~std::size_t(0);

// Bit i set when byte i of the 64 equals c.
__attribute__((target("avx2"))) inline std::uint64_t maskOf(__m256i low, __m256i high, char c)
{
    // cmpeq yields 0xFF per equal byte, and movemask packs the top bit of each byte. The high 32
    // bytes fill bits 32 to 63.
    const __m256i v = _mm256_set1_epi8(c);
    const auto lowBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, v)));
    const auto highBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, v)));
    return lowBits | static_cast<std::uint64_t>(highBits) << 32;
}

// Needs 64 readable bytes at line (its caller checks this) and leaves checking the leading '[' to
// that caller. Example: for [Event "x"] followed by a newline, e=11 and s=6. c=10, the quotes are
// at 7 and 9, name is "Event", raw is "x", and the result is 12.
__attribute__((target("avx2"))) std::size_t plainTagLineAvx2(const char* line, std::size_t maxLine,
                                                             std::string_view& name, std::string_view& raw)
{
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + 32));
    // Without a line end in the window the line cannot be judged here, so the scalar path reads
    // it.
    const std::uint64_t newlines = maskOf(low, high, '\n');
    if (newlines == 0)
        return kNotSure;
    const unsigned e = static_cast<unsigned>(__builtin_ctzll(newlines));
    // Keeps only the bytes before the line end, so the following lines in the window do not count.
    const std::uint64_t before = (std::uint64_t(1) << e) - 1;
    const std::uint64_t blanks = maskOf(low, high, ' ') & before;
    if (blanks == 0)
        return 0;
    const unsigned s = static_cast<unsigned>(__builtin_ctzll(blanks));  // ends the name
    // The byte before the line end, or the byte before the '\r' of a CRLF line end.
    unsigned c = e - 1;                                                 // the closing bracket
    if (c > 0 && line[c] == '\r')
        --c;
    // s<2 means an empty name. c<=s+2 leaves no room for two quotes. c+1 is the line's length
    // without its line end, which maxLine bounds.
    if (s < 2 || c <= s + 2 || line[c] != ']' || c + 1 > maxLine)
        return 0;
    // Quotes and backslashes in one mask: only the two quotes may be there.
    const __m256i quote = _mm256_set1_epi8('"'), backslash = _mm256_set1_epi8('\\');
    const auto lowBits = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(low, quote), _mm256_cmpeq_epi8(low, backslash))));
    const auto highBits = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(high, quote), _mm256_cmpeq_epi8(high, backslash))));
    const std::uint64_t stops = (lowBits | static_cast<std::uint64_t>(highBits) << 32) & before;
    // Exactly two stop bytes may sit in the line, at s+1 and c-1. The explicit byte checks then
    // rule out a backslash in either spot.
    const std::uint64_t bothQuotes = (std::uint64_t(1) << (s + 1)) | (std::uint64_t(1) << (c - 1));
    if (stops != bothQuotes || line[s + 1] != '"' || line[c - 1] != '"')
        return 0;
    // The name lies between '[' and the first blank, and raw lies between the quotes. The returned
    // length counts the line end.
    name = std::string_view(line + 1, s - 1);
    raw = std::string_view(line + s + 2, c - 1 - (s + 2));
    return e + 1;
}

// Bit i set when byte i of the 64 has its top bit set.
__attribute__((target("avx2"))) inline std::uint64_t bits(__m256i low, __m256i high)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

#endif

}  // namespace

// Chooses the vector paths by the CPU found at run time, so a build with the AVX2 target still
// runs the scalar paths elsewhere.
GameScanner::GameScanner(QueryMatcher& matcher, std::function<void(GameRecord&)> onMatch, std::size_t maxLine)
    : matcher_(matcher), onMatch_(std::move(onMatch)), maxLine_(maxLine)
{
#if defined(PGNSCAN_AVX2_LINES)
    avx2_ = pgn_text::vectorLevel() == pgn_text::VectorLevel::Avx2;
#endif
}

// Each handler returns the position where it stopped and may switch mode_. The loop runs until the
// block is used up or a report sets stopped_.
void GameScanner::feed(const char* data, std::size_t size, std::uint64_t offset, bool startsMidLine, bool atEnd)
{
    data_ = data;
    size_ = size;
    offset_ = offset;
    startsMidLine_ = startsMidLine;
    atEnd_ = atEnd;
    // A block that starts mid-line follows a block without a line end, so that line is over a
    // block long and counts as move text.
    if (startsMidLine && mode_ == Mode::Header) {  // a long line is move text
        endHeader();
        mode_ = Mode::Moves;
    }
    std::size_t pos = 0;
    while (pos < size_ && !stopped_) {
        switch (mode_) {
        case Mode::Preamble:
            pos = preamble(pos);
            break;
        case Mode::Header:
            pos = headerLines(pos);
            break;
        // Skips the rest of an over-long header line. If its end is not in this block, the mode
        // carries over to the next block.
        case Mode::LongHeaderLine:
            pos = lineEnd(pos);
            if (pos < size_) {
                mode_ = Mode::Header;
                ++pos;
            }
            break;
        default:
            pos = moveText(pos);
            break;
        }
    }
    // The caller may reuse the block, so values of a header that is still open are copied out of
    // it.
    if (headerOpen_)
        keepValues();
    // Takes the rest of this block into the game's text, so the next block continues from its own
    // offset.
    captureUpTo(offset_ + size_);
}

// Appends bytes [capturedTo_, end) of the current block. If capturedTo_ lies before this block's
// offset, text was skipped between blocks, so the text is dropped and marked cut. The same happens
// once the total would pass kMaxText.
void GameScanner::captureUpTo(std::uint64_t end)
{
    if (!capturing_)
        return;
    if (capturedTo_ < offset_ || text_.size() + (end - capturedTo_) > kMaxText) {
        capturing_ = false;  // the text before this block is gone, or too long to hold
        textCut_ = true;
        text_.clear();
        return;
    }
    text_.append(data_ + (capturedTo_ - offset_), static_cast<std::size_t>(end - capturedTo_));
    capturedTo_ = end;
}

// Decides whether the line at pos begins the first tagged game. cut means the line reaches the
// block's end while more data follows, so it cannot be read whole.
bool GameScanner::preambleTagLine(std::size_t pos)
{
    const std::size_t end = lineEnd(pos);
    std::size_t first = pos;
    while (first < end && pgn_text::isTagBlank(data_[first]))
        ++first;
    if (first >= end || data_[first] != '[')
        return false;
    const bool cut = end == size_ && !atEnd_;
    // A tag line inside an unclosed brace of an untagged game starts a game only when its first
    // tag is Event.
    if (!cut && readTagLine(pos, end))  // a game starts here, unless a comment holds the line
        return !inGame_ || !pre_.inBrace || lineTags_.front().name == "Event";
    const std::size_t contentEnd = end > pos && data_[end - 1] == '\r' ? end - 1 : end;
    // An unreadable or over-long bracket line starts a game only when no untagged game is open.
    return !inGame_ && (cut || contentEnd - pos > maxLine_);  // a header line too long to read
}

// Only the first 8 bytes of a token are stored, so the view is clipped to those bytes.
void GameScanner::endPreambleToken()
{
    if (pre_.tokenLength == 0)
        return;
    pre_.lastTokenResult =
        pgn_text::isResultToken(std::string_view(pre_.token, std::min(pre_.tokenLength, sizeof pre_.token)));
    pre_.tokenLength = 0;
}

// Reads untagged move text byte by byte. Comments are tracked, and on each line the last token is
// checked for being a result. A line's first token starts a new untagged game when no game is open
// or the previous line with tokens ended in a result.
std::size_t GameScanner::preamble(std::size_t pos)
{
    while (pos < size_) {
        const char c = data_[pos];
        if (pre_.atLineStart) {
            pre_.atLineStart = false;
            pre_.lineStart = offset_ + pos;
            pre_.lineHasToken = false;
            if (preambleTagLine(pos)) {  // the first game with tags: the preamble is over
                // endHeader must run before endGame, because endGame reports only a record that
                // endHeader left pending.
                endHeader();
                endGame(offset_ + pos);
                mode_ = Mode::Header;
                return pos;
            }
            // A '%' at a line's start outside a brace hides the line.
            if (c == '%' && !pre_.inBrace)
                pre_.lineComment = true;
        }
        ++pos;
        // The line's last token is judged before afterResult is updated. Only lines that held
        // tokens change afterResult.
        if (c == '\n') {
            endPreambleToken();
            if (pre_.lineHasToken)
                pre_.afterResult = pre_.lastTokenResult;
            pre_.lineComment = false;
            pre_.atLineStart = true;
        } else if (pre_.lineComment) {
        } else if (pre_.inBrace) {
            // Bytes inside a brace are skipped until '}'. A newline inside the brace still resets
            // the line state above.
            pre_.inBrace = c != '}';
        } else if (c == '{' || c == ';') {
            endPreambleToken();
            pre_.inBrace = c == '{';
            pre_.lineComment = c == ';';
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            endPreambleToken();
        } else {
            // The game starts at lineStart, so its text includes any blanks before the token.
            if (!pre_.lineHasToken && (!inGame_ || pre_.afterResult)) {  // a game without tags starts
                endGame(pre_.lineStart);
                if (stopped_)
                    return size_;
                startGame(pre_.lineStart);
                // An untagged game has an empty header, so it is judged at once, and the mode goes
                // back to byte reading.
                endHeader();
                mode_ = Mode::Preamble;
            }
            pre_.lineHasToken = true;
            // Bytes past the eighth are counted but not stored.
            if (pre_.tokenLength < sizeof pre_.token)
                pre_.token[pre_.tokenLength] = c;
            ++pre_.tokenLength;
        }
    }
    return pos;
}

// With no more data, the last header is judged and the last game ends at the file's size.
void GameScanner::finish(std::uint64_t fileSize)
{
    endHeader();
    endGame(fileSize);
}

// Returns the index of the next '\n' at or after from, or size_ if the block holds none.
std::size_t GameScanner::lineEnd(std::size_t from) const
{
    const void* nl = std::memchr(data_ + from, '\n', size_ - from);
    return nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - data_) : size_;
}

// A '[' counts only when tag blanks alone precede it on its line. At the block's first byte, the
// '[' is at a line start unless the block starts mid-line.
bool GameScanner::lineStartBefore(std::size_t bracket, std::size_t& lineStart) const
{
    std::size_t i = bracket;
    while (i > 0 && pgn_text::isTagBlank(data_[i - 1]))
        --i;
    if (i == 0 ? startsMidLine_ : data_[i - 1] != '\n')
        return false;
    lineStart = i;
    return true;
}

// A trailing '\r' is not counted against maxLine_. A line may hold several tags, which go into
// lineTags_ as views into the block.
bool GameScanner::readTagLine(std::size_t lineStart, std::size_t end)
{
    if (end > lineStart && data_[end - 1] == '\r')
        --end;
    if (end - lineStart > maxLine_)
        return false;
    return pgn_text::parseTagLine(std::string_view(data_ + lineStart, end - lineStart), lineTags_);
}

std::size_t GameScanner::plainTagLine(std::size_t pos, std::string_view& name, std::string_view& raw,
                                      const TagRole*& role) const
{
    const char* const line = data_ + pos;
    const char* const end = data_ + size_;
    if (*line != '[')
        return 0;
#if defined(PGNSCAN_AVX2_LINES)
    // Uses the vector reading only when 64 bytes remain. kNotSure falls through to the scalar
    // reading below.
    if (avx2_ && size_ - pos >= 64) {
        const std::size_t length = plainTagLineAvx2(line, maxLine_, name, raw);
        if (length != kNotSure) {
            if (length == 0)
                return 0;
            // A name the query table holds is known to be made of name
            // characters: most lines need no look at them.
            role = matcher_.roleOfPadded(name);  // 64 bytes can be read from the line
            // Names the matcher does not flag as plainName are checked byte by byte.
            if (!role || !role->plainName)
                for (const char c : name)
                    if (!kNameChar[static_cast<unsigned char>(c)])
                        return 0;
            return pos + length;
        }
    }
#endif
    const char* p = line + 1;
    while (p < end && kNameChar[static_cast<unsigned char>(*p)])
        ++p;
    if (p == line + 1 || end - p < 2 || p[0] != ' ' || p[1] != '"')
        return 0;
    name = std::string_view(line + 1, static_cast<std::size_t>(p - line - 1));
    p += 2;
    const char* const value = p;
    while (p < end && !kValueStop[static_cast<unsigned char>(*p)])
        ++p;
    // The value must end in a quote directly followed by ']'. p+2-line is the line's length
    // without its line end, bounded by maxLine_.
    if (end - p < 2 || p[0] != '"' || p[1] != ']' || p + 2 - line > static_cast<std::ptrdiff_t>(maxLine_))
        return 0;
    raw = std::string_view(value, static_cast<std::size_t>(p - value));
    p += 2;
    if (p < end && *p == '\r')
        ++p;
    // Anything else after ']' (for example a second tag) is left to the full parser. A line ending
    // at the block's end is whole only when atEnd_.
    if (p < end && *p == '\n')
        ++p;
    else if (p < end || !atEnd_)
        return 0;
    role = matcher_.roleOf(name);
    return static_cast<std::size_t>(p - data_);
}

#if defined(PGNSCAN_AVX2_LINES)
// The usual header lines, as plainTagLine reads them, several from one
// 64-byte load (most are about 20 bytes long) and with no call per line.
// Stops at the first line it cannot take whole, which the caller reads, and
// returns its position.
__attribute__((target("avx2"))) std::size_t GameScanner::plainLines(std::size_t pos)
{
    const __m256i newline = _mm256_set1_epi8('\n'), blank = _mm256_set1_epi8(' ');
    const __m256i quote = _mm256_set1_epi8('"'), backslash = _mm256_set1_epi8('\\');
    // Each pass loads a 64-byte window at a line start and builds the newline, blank and stop
    // masks once for all the lines in it.
    while (size_ - pos >= 64 && data_[pos] == '[') {
        const char* const w = data_ + pos;
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + 32));
        const std::uint64_t newlines = bits(_mm256_cmpeq_epi8(low, newline), _mm256_cmpeq_epi8(high, newline));
        const std::uint64_t blanks = bits(_mm256_cmpeq_epi8(low, blank), _mm256_cmpeq_epi8(high, blank));
        const std::uint64_t stops =
            bits(_mm256_or_si256(_mm256_cmpeq_epi8(low, quote), _mm256_cmpeq_epi8(low, backslash)),
                 _mm256_or_si256(_mm256_cmpeq_epi8(high, quote), _mm256_cmpeq_epi8(high, backslash)));
        unsigned o = 0;  // the line's start in the window
        while (o < 64 && w[o] == '[') {
            const std::uint64_t ahead = newlines >> o;
            // If the line's end lies past the window, the loop reloads from this line. If that
            // line is the window's first, it is over 63 bytes long and is returned.
            if (ahead == 0)
                break;  // ends past the window: load again from it
            const unsigned e = o + static_cast<unsigned>(__builtin_ctzll(ahead));
            // The bits from o up to, but not including, e.
            const std::uint64_t line = ((std::uint64_t(1) << e) - 1) & ~((std::uint64_t(1) << o) - 1);
            if ((blanks & line) == 0)
                return pos + o;
            const unsigned b = static_cast<unsigned>(__builtin_ctzll(blanks & line));  // ends the name
            unsigned c = e - 1;                                                        // the closing bracket
            if (c > o && w[c] == '\r')
                --c;
            // Same checks as plainTagLineAvx2, shifted by the line's start o. b<o+2 means an empty
            // name.
            if (b < o + 2 || c <= b + 2 || w[c] != ']' || c - o + 1 > maxLine_)
                return pos + o;
            const std::uint64_t bothQuotes = (std::uint64_t(1) << (b + 1)) | (std::uint64_t(1) << (c - 1));
            if ((stops & line) != bothQuotes || w[b + 1] != '"' || w[c - 1] != '"')
                return pos + o;
            const std::string_view name(w + o + 1, b - o - 1);
            // The padded lookup is used only when at least 8 bytes remain from the name's start.
            const TagRole* role = size_ - (pos + o + 1) >= 8 ? matcher_.roleOfPadded(name) : matcher_.roleOf(name);
            if (!role || !role->plainName)
                for (const char ch : name)
                    if (!kNameChar[static_cast<unsigned char>(ch)])
                        return pos + o;
            const std::uint64_t at = offset_ + pos + o;
            // A roster tag already seen in this header means the previous game had no move text,
            // so that game ends here and a new one starts.
            if (!inGame_) {
                startGame(at);
            } else if (role && role->roster >= 0 && (rosterSeen_ & (1u << role->roster))) {
                endHeader();
                endGame(at);
                if (stopped_)
                    return size_;
                startGame(at);
            }
            if (role)
                addTag(*role, std::string_view(w + b + 2, c - 1 - (b + 2)));
            o = e + 1;
        }
        // The first line in the window could not be read here, so the caller reads it.
        if (o == 0)
            return pos;
        pos += o;
    }
    return pos;
}
#endif

// Reads header lines until a line that is neither a tag, blank nor escape line appears. That line
// then starts the move text.
std::size_t GameScanner::headerLines(std::size_t pos)
{
    while (pos < size_) {
#if defined(PGNSCAN_AVX2_LINES)
        // The vector batch leaves pos at the first line it could not read.
        if (avx2_) {
            pos = plainLines(pos);
            if (stopped_ || pos >= size_)
                return size_;
        }
#endif
        // The blank line after a header and the first line of moves, told
        // by their first byte without looking for their ends.
        const char lead = data_[pos];
        // Empty lines between and after tag lines are skipped.
        if (lead == '\n') {
            ++pos;
            continue;
        }
        // A line starting with any other byte is move text, found without searching for its end.
        if (lead != '[' && lead != ' ' && lead != '\t' && lead != '%' && lead != '\r')
            break;
        std::string_view name, raw;
        const TagRole* role = nullptr;
        std::size_t next = plainTagLine(pos, name, raw, role);
        if (next != 0) {  // one tag: no lists
            // A line without a role never ends a game, since only roster roles set rosterSeen_.
            if (!inGame_) {
                startGame(offset_ + pos);
            } else if (role && role->roster >= 0 && (rosterSeen_ & (1u << role->roster))) {
                endHeader();
                endGame(offset_ + pos);
                if (stopped_)
                    return size_;
                startGame(offset_ + pos);
            }
            if (role)
                addTag(*role, raw);
            pos = next;
            continue;
        }
        {
            const std::size_t end = lineEnd(pos);
            // Under the block contract, a line with no end and more data to come is longer than a
            // block.
            const bool cut = end == size_ && !atEnd_;  // a line longer than a block
            std::size_t first = pos;
            while (first < end && pgn_text::isTagBlank(data_[first]))
                ++first;
            if (!cut && first < end && data_[first] == '[' && readTagLine(pos, end)) {
                next = end + 1;
            } else {
                const std::size_t contentEnd = end > pos && data_[end - 1] == '\r' ? end - 1 : end;
                const bool blank = first >= contentEnd;
                const bool escape = first == pos && data_[pos] == '%';
                const bool tooLong = cut || contentEnd - pos > maxLine_;
                // Blank and escape lines are skipped only while within maxLine_. A longer one
                // counts as move text.
                if ((blank || escape) && !tooLong) {
                    pos = end + 1;  // blank and escape lines around a header
                    continue;
                }
                // A line that looks like a tag but is too long is not parsed and stays in the
                // current game.
                if (tooLong && first < end && data_[first] == '[') {
                    // A header line too long to read: the game stays whole.
                    if (!inGame_)
                        startGame(offset_ + pos);
                    if (cut) {
                        mode_ = Mode::LongHeaderLine;  // to its end in a later block
                        return size_;
                    }
                    pos = end + 1;
                    continue;
                }
                break;
            }
        }
        // For a line holding several tags, a new game starts if any of its roster tags was already
        // seen in this header.
        lookUpRoles();
        if (!inGame_) {
            startGame(offset_ + pos);
        } else {
            unsigned repeated = 0;
            for (const TagRole* role : lineRoles_)
                if (role && role->roster >= 0)
                    repeated |= rosterSeen_ & (1u << role->roster);
            if (repeated) {
                endHeader();
                endGame(offset_ + pos);
                if (stopped_)
                    return size_;
                startGame(offset_ + pos);
            }
        }
        addTags();
        pos = next;
    }
    // The header may go on in the next block, so it stays open.
    if (pos >= size_)
        return size_;
    endHeader();
    mode_ = Mode::Moves;
    return pos;
}

// Jumps between the bytes that matter. In a brace, only '}' and a possible Event line count, and
// '[' fills the four search slots. Outside a brace, '{', ';', '[' and '%' count.
std::size_t GameScanner::moveText(std::size_t pos)
{
    const char* p = data_ + pos;
    const char* const end = data_ + size_;
    while (p < end) {
        const char* hit;
        // A line comment that finds no newline lasts into the next block.
        if (mode_ == Mode::LineComment) {
            hit = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (!hit)
                return size_;
            mode_ = Mode::Moves;
            p = hit + 1;
            continue;
        }
        const bool inBrace = mode_ == Mode::Brace;
        hit =
            inBrace ? pgn_text::findAnyOf4(p, end, '}', '[', '[', '[') : pgn_text::findAnyOf4(p, end, '{', ';', '[', '%');
        if (hit == end)
            return size_;
        p = hit + 1;
        const std::size_t at = static_cast<std::size_t>(hit - data_);
        switch (*hit) {
        case '{':
            mode_ = Mode::Brace;
            break;
        case '}':
            mode_ = Mode::Moves;
            break;
        case ';':
            mode_ = Mode::LineComment;
            break;
        case '%':
            // '%' hides its line only at a line start, judged at the block's first byte by
            // startsMidLine_.
            if (at == 0 ? !startsMidLine_ : data_[at - 1] == '\n')
                mode_ = Mode::LineComment;
            break;
        case '[': {
            std::size_t lineStart;
            // A '[' that is not first on its line is move text.
            if (!lineStartBefore(at, lineStart))
                break;
            std::string_view name, raw;
            const TagRole* role = nullptr;
            // The plain reading needs the '[' at the line's very start. Otherwise the full parser
            // reads the line.
            std::size_t next = lineStart == at ? plainTagLine(at, name, raw, role) : 0;
            const bool plain = next != 0;
            if (plain) {
                lineTags_.clear();
                lineTags_.push_back({name, raw});
            } else {
                const std::size_t lineEndAt = lineEnd(at);
                if (lineEndAt == size_ && !atEnd_)
                    break;  // longer than a block: not a tag line
                if (!readTagLine(lineStart, lineEndAt))
                    break;
                next = lineEndAt < size_ ? lineEndAt + 1 : size_;
            }
            // Inside a brace, only a line whose first tag is Event ends the comment. The mode
            // stays Brace for any other line.
            if (inBrace && lineTags_.front().name != "Event")
                break;  // a comment's text
            // The previous game ends at this line's start, and the line's tags begin the new
            // header. The returned position hands the next line to headerLines.
            endGame(offset_ + lineStart);
            if (stopped_)
                return size_;
            startGame(offset_ + lineStart);
            if (plain) {
                if (role)
                    addTag(*role, raw);
            } else {
                lookUpRoles();
                addTags();
            }
            return next;
        }
        }
    }
    return size_;
}

// Resets the per-game state. The previous game must already have ended through endGame, since the
// text and values are cleared here.
void GameScanner::startGame(std::uint64_t offset)
{
    capturing_ = capture_;
    textCut_ = false;
    capturedTo_ = offset;
    text_.clear();
    inGame_ = true;
    headerOpen_ = true;
    gameStart_ = offset;
    rosterSeen_ = 0;
    values_.fill(std::string_view());
    matcher_.beginGame();
    mode_ = Mode::Header;
}

// lineRoles_ runs parallel to lineTags_, with null for names the matcher gives no role.
void GameScanner::lookUpRoles()
{
    lineRoles_.clear();
    for (const pgn_text::TagView& tag : lineTags_)
        lineRoles_.push_back(matcher_.roleOf(tag.name));
}

// Tags without a role are not shown to the matcher.
void GameScanner::addTags()
{
    for (std::size_t i = 0; i < lineTags_.size(); ++i)
        if (lineRoles_[i])
            addTag(*lineRoles_[i], lineTags_[i].value);
}

// The roster bit lets a repeated roster tag split headers. The record slot keeps the raw,
// undecoded value until endHeader.
void GameScanner::addTag(const TagRole& role, std::string_view raw)
{
    if (role.roster >= 0)
        rosterSeen_ |= 1u << role.roster;
    if (role.record >= 0)
        values_[static_cast<std::size_t>(role.record)] = raw;
    matcher_.onTag(role, raw);
}

// Only views into the current block are copied. Views already pointing into kept_ stay valid,
// because kept_ changes only here.
void GameScanner::keepValues()
{
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const std::string_view value = values_[i];
        if (value.data() >= data_ && value.data() < data_ + size_) {
            kept_[i].assign(value.data(), value.size());
            values_[i] = kept_[i];
        }
    }
}

// headerOpen_ makes this run once per game. Matches are counted even when onMatch_ is null.
void GameScanner::endHeader()
{
    if (!headerOpen_)
        return;
    headerOpen_ = false;
    const bool matches = matcher_.matches();
    if (matches)
        ++matches_;
    if (!matches || !onMatch_) {
        capturing_ = false;  // nobody wants this game's text
        text_.clear();
        return;
    }
    // The order must follow the record slot numbers that TagRole::record uses.
    std::string* const fields[QueryMatcher::kRecordTags] = {
        &record_.event, &record_.site,   &record_.date, &record_.round,    &record_.white,
        &record_.black, &record_.result, &record_.eco,  &record_.whiteElo, &record_.blackElo};
    for (std::size_t i = 0; i < values_.size(); ++i)
        pgn_text::decodeValue(values_[i], matcher_.encoding(), *fields[i]);
    record_.offset = gameStart_;
    pending_ = true;
}

// gamesSeen_ counts every game, matched or not. A pending record is reported now that its end is
// known.
void GameScanner::endGame(std::uint64_t offset)
{
    if (!inGame_)
        return;
    inGame_ = false;
    ++gamesSeen_;
    if (pending_) {
        pending_ = false;
        // Example: a game starting at 1000 with the next one at 1850 gets length 850.
        record_.length = offset - gameStart_;
        if (capture_) {
            captureUpTo(offset);
            record_.text = std::move(text_);
            record_.textCut = textCut_;
            capturing_ = false;
        }
        onMatch_(record_);
        // The cancel flag is read only after a reported match. stopped_ then ends the feed loop.
        if (cancel_ && cancel_->load(std::memory_order_relaxed))
            stopped_ = true;
    }
}

}  // namespace pgn_scan
