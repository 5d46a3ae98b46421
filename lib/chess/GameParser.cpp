/*
 * Reads one game's PGN text, from a given offset, into a Game: first the tags, then a start
 * position from FEN and Variant, then the move text with its comments, glyphs, variations and
 * result. parse returns the offset where it stopped. levels_ is a stack with one Level per open
 * variation, holding where moves attach and any comment waiting for the next move. Node slots past
 * used_ are reused from the game's vector or from spare_, and run hands the unused tail back to
 * spare_. With a watch, the start and each main-line position go to it, and a false answer ends
 * the read; single-tag lines that set up nothing are skipped.
 */
#include "lib/chess/GameParser.h"

#include "lib/pgn_text/TagLine.h"

#include "lib/chess/SanReading.h"

#include <climits>
#include <cstdint>
#include <cstdio>

namespace chess {

namespace {

// Far deeper than any annotator goes.
constexpr std::size_t kDeepestVariation = 100;

// Byte classes: blanks, and bytes that may make up a move, number, result or
// glyph token.
enum : std::uint8_t { kBlank = 1, kSymbol = 2 };

// Flag bits per byte value, built at compile time.
struct ByteClasses {
    std::uint8_t of[256] = {};
};

constexpr ByteClasses makeByteClasses()
{
    ByteClasses classes;
    for (int c = 0; c < 256; ++c) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v')
            classes.of[c] |= kBlank;
        const bool reserved = c == '{' || c == '}' || c == '(' || c == ')' || c == '[' || c == ']' || c == ';' ||
                              c == '"' || c == '$' || c == '<' || c == '>';
        // Symbol bytes are printable ASCII minus PGN's reserved punctuation: 'e', '4', '-', '/',
        // '.' and '!' qualify, '{' does not. Control bytes and bytes from 0x7F up are in neither
        // class, so readSymbol reports them.
        if (c > 0x20 && c < 0x7F && !reserved)
            classes.of[c] |= kSymbol;
    }
    return classes;
}

constexpr ByteClasses kClasses = makeByteClasses();

bool isSpace(unsigned char c)
{
    return kClasses.of[c] & kBlank;
}
bool isSymbolByte(unsigned char c)
{
    return kClasses.of[c] & kSymbol;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isResult(std::string_view token)
{
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// "!" "?" "!!" "??" "!?" "?!" and the evaluation signs written as text.
int nagOfGlyph(std::string_view glyph)
{
    static constexpr std::string_view glyphs[] = {"!", "?", "!!", "??", "!?", "?!"};
    for (int i = 0; i < 6; ++i)
        if (glyph == glyphs[i])
            return i + 1;
    // Evaluation signs map to 10 and 14 to 19. Text matching nothing gives 0, which callers drop.
    static constexpr std::pair<std::string_view, int> signs[] = {{"=", 10},   {"+=", 14}, {"=+", 15}, {"+/-", 16},
                                                                 {"-/+", 17}, {"+-", 18}, {"-+", 19}};
    for (const auto& [sign, nag] : signs)
        if (glyph == sign)
            return nag;
    return 0;
}

}  // namespace

GameParser::GameParser(std::string_view text, std::size_t start, pgn_text::Encoding encoding, Game& game,
                       std::vector<GameNode>& spare, const MainLineWatch* watch)
    : text_(text), pos_(start), encoding_(encoding), game_(game), spare_(spare), watch_(watch)
{}

std::size_t GameParser::run()
{
    const std::size_t end = parse();
    // Nodes past used_ were left from an earlier game; moving them to spare_ keeps their storage
    // for later reads.
    while (game_.nodes.size() > used_) {
        spare_.push_back(std::move(game_.nodes.back()));
        game_.nodes.pop_back();
    }
    return end;
}

namespace {

// The names files give the variant: "Chess960", "chess 960", "Fischerandom", "fischer random".
bool isChess960(std::string_view variant)
{
    // Drops spaces and hyphens and lowers ASCII capitals, so "Fischer-Random" becomes
    // "fischerrandom".
    std::string name;
    for (const char c : variant)
        if (c != ' ' && c != '-')
            name += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return name == "chess960" || name == "960" || name == "fischerandom" || name == "fischerrandom" ||
           name == "frc";
}

}  // namespace

std::size_t GameParser::parse()
{
    levels_.clear();
    levels_.push_back(Level{});
    // false means fail already recorded a malformed tag.
    if (!readTags())
        return pos_;
    std::string fen;
    bool chess960 = false;
    // When FEN or Variant appears more than once, the last one wins.
    for (const auto& [name, value] : game_.tags) {
        if (name == "FEN")
            fen = value;
        else if (name == "Variant")
            chess960 = isChess960(value);
    }
    if (!fen.empty()) {
        std::string why;
        const auto start = Position::fromFen(fen, &why, chess960);
        if (!start) {
            // The error points at the start of the FEN tag's line, not at the current position.
            fail(fenAt_, "FEN tag: " + why);
            return pos_;
        }
        game_.nodes.front().position = *start;
    } else if (chess960) {
        // Without a FEN, a 960 variant keeps the standard start but flags it as 960.
        game_.nodes.front().position.setChess960(true);
    }
    if (watch_ && !(*watch_)(game_.nodes.front().position))
        return pos_;
    readMoveText();
    // A game of comments only keeps them on its start.
    if (used_ == 1)
        game_.nodes.front().commentAfter = std::move(levels_.front().before);
    return pos_;
}

void GameParser::skipSpace()
{
    while (!atEnd() && isSpace(peek()))
        ++pos_;
}

bool GameParser::readTags()
{
    for (;;) {
        skipSpace();
        if (atEnd() || peek() != '[')
            return true;
        // A header line, read by the rule every reader here shares.
        const std::size_t start = pos_;
        // The line runs to the next '\n', or to the end of the text when none follows.
        const std::size_t lineEnd = std::min(text_.find('\n', pos_), text_.size());
        std::string_view line = text_.substr(start, lineEnd - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A line of one tag that sets up nothing is skipped unread.
        if (watch_ && line.rfind("[FEN", 0) != 0 && line.rfind("[Variant", 0) != 0 &&
            line.find("][") == std::string_view::npos) {
            pos_ = lineEnd;
            continue;
        }
        if (!pgn_text::parseTagLine(line, lineTags_)) {
            fail(start, "malformed tag");
            return false;
        }
        for (const pgn_text::TagView& tag : lineTags_) {
            if (tag.name == "FEN")
                fenAt_ = start;
            std::string value;
            pgn_text::decodeValue(tag.value, encoding_, value);
            game_.tags.emplace_back(std::string(tag.name), std::move(value));
        }
        // pos_ stops on the '\n', which the next skipSpace passes over.
        pos_ = lineEnd;
    }
}

void GameParser::readMoveText()
{
    bool lineStart = true;
    while (!done_) {
        // Blanks, and the '%' lines PGN leaves to other programs.
        while (!atEnd() && isSpace(peek())) {
            // Tracks whether the last blank was a line end, so '%' starts an escape line only at
            // the start of a line or of the text.
            lineStart = peek() == '\n';
            ++pos_;
        }
        if (atEnd())
            break;
        const std::size_t at = pos_;
        const unsigned char c = peek();
        if (c == '%' && (lineStart || at == 0)) {
            while (!atEnd() && peek() != '\n')
                ++pos_;
            continue;
        }
        lineStart = false;
        switch (c) {
        case '{': {
            // Comments do not nest, and '[' inside one is plain text. An unclosed comment swallows
            // the rest of the text.
            const std::size_t end = text_.find('}', at + 1);
            if (end == std::string_view::npos) {
                pos_ = text_.size();
                return fail(at, "comment never closed");
            }
            addComment(text_.substr(at + 1, end - at - 1));
            pos_ = end + 1;
            break;
        }
        case ';': {
            // The '\n' is left for the blank loop, so lineStart is set for the next line.
            std::size_t end = text_.find('\n', at + 1);
            if (end == std::string_view::npos)
                end = text_.size();
            addComment(text_.substr(at + 1, end - at - 1));
            pos_ = end;
            break;
        }
        case '(': {
            Level& level = levels_.back();
            if (level.lastMove < 0)
                return fail(at, "variation before any move");
            // Readers and writers of the tree go down one level a variation: keep them off deep stacks.
            if (levels_.size() > kDeepestVariation)
                return fail(at, "variations nested more than " + std::to_string(kDeepestVariation) + " deep");
            // The variation is an alternative to the last move, so its moves attach under that
            // move's parent, starting a level with no move yet.
            const int parent = game_.nodes[std::size_t(level.lastMove)].parent;
            levels_.push_back(Level{parent, -1, {}, at});
            ++pos_;
            break;
        }
        case ')':
            if (levels_.size() == 1)
                return fail(at, "')' closes no variation");
            // The outer level still points at the move before '(', so play continues from there.
            levels_.pop_back();
            ++pos_;
            break;
        case '$': {
            // The standard's glyphs end at 255, but files use larger numbers of
            // their own; any is kept as written, up to what an int holds.
            std::size_t end = at + 1;
            long long nag = 0;
            // Digits stop being read once nag passes INT_MAX, so at most one digit beyond it fits
            // easily in a long long. For example, "$300" gives 300, while "$99999999999" stops at
            // 9999999999 and fails.
            while (end < text_.size() && isDigit(text_[end]) && nag <= INT_MAX)
                nag = nag * 10 + (text_[end++] - '0');
            if (end == at + 1)
                return fail(at, "'$' without a glyph number");
            if (nag > INT_MAX)
                return fail(at, "glyph number too large");
            addNag(int(nag));
            pos_ = end;
            break;
        }
        case '[':
            // At the base level, '[' means the next game's tags; pos_ stays on it for the caller.
            if (levels_.size() > 1)
                return failOpenVariation();
            return;  // the next game's tags
        default:
            // readSymbol returns false only after fail, so the read ends here.
            if (!readSymbol())
                return;
        }
    }
    // The text ran out with a variation still open.
    if (!done_ && levels_.size() > 1)
        failOpenVariation();
}

bool GameParser::readSymbol()
{
    const std::size_t at = pos_;
    while (!atEnd() && isSymbolByte(peek()))
        ++pos_;
    if (pos_ == at) {
        const unsigned char c = peek();
        // A byte no case handles is named in hex when it is not printable, otherwise quoted, as in
        // "unexpected '<'".
        if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", c);
            fail(at, std::string("unexpected byte ") + hex);
        } else {
            fail(at, std::string("unexpected '") + char(c) + "'");
        }
        return false;
    }
    std::string_view token = text_.substr(at, pos_ - at);
    // Most tokens are moves: a file or a piece letter first.
    const char first = token.front();
    // "e.p." and "ep" begin with a file letter but are not moves. Tokens such as "O-O" or "0-0"
    // fail these tests and reach readMove further down.
    if ((first >= 'a' && first <= 'h' && token != "e.p." && token != "ep") || first == 'N' || first == 'B' ||
        first == 'R' || first == 'Q' || first == 'K')
        return readMove(token, at);
    if (isResult(token)) {
        if (levels_.size() > 1) {
            failOpenVariation();
            return false;
        }
        game_.result = std::string(token);
        done_ = true;
        return true;
    }
    // Move numbers: "12", "12.", "12...", "12.e4", and dots alone.
    std::size_t skip = 0;
    while (skip < token.size() && isDigit(token[skip]))
        ++skip;
    // "12.e4" becomes "e4", "12..." becomes empty, and "12" alone is skipped. A token like "0-0"
    // has no dot after its digits and is kept whole.
    if (skip < token.size() && token[skip] == '.') {
        while (skip < token.size() && token[skip] == '.')
            ++skip;
        token.remove_prefix(skip);
    } else if (skip == token.size() || token.find_first_not_of('.') == std::string_view::npos) {
        return true;
    }
    if (token.empty())
        return true;
    if (token == "e.p." || token == "ep")
        return true;
    // A glyph written as its own token is kept only if known: "+/=" is dropped. "--" goes on to
    // readMove.
    if (token.front() == '!' || token.front() == '?' || token.front() == '+' || token.front() == '=' ||
        token.front() == '-') {
        if (token != "--") {
            if (const int nag = nagOfGlyph(token))
                addNag(nag);
            return true;
        }
    }
    // pos_ is the token's end, so subtracting the shortened token's length gives the offset of its
    // first byte.
    return readMove(token, pos_ - token.size());
}

bool GameParser::readMove(std::string_view token, std::size_t at)
{
    Level& level = levels_.back();
    const GameNode& parent = game_.nodes[std::size_t(level.current)];
    // A watched reading wants positions only: no SAN is written for its moves.
    const auto move = detail::readSan(parent.position, token, &error_, watch_ ? nullptr : &san_);
    if (!move) {
        fail(at, error_, token);
        return false;
    }
    const int node = newNode(level.current, *move, san_);
    GameNode& added = game_.nodes[std::size_t(node)];
    // A comment read before this level's first move becomes the move's commentBefore.
    if (!level.before.empty()) {
        added.commentBefore = std::move(level.before);
        level.before.clear();
    }
    level.current = node;
    level.lastMove = node;
    // Only base-level positions go to the watch; a false answer ends the read after this move is
    // stored.
    if (watch_ && levels_.size() == 1 && !(*watch_)(added.position))
        done_ = true;
    // The glyph written onto the move: "e4!?", "Nf3+?".
    const std::size_t glyph = token.find_first_of("!?");
    if (glyph != std::string_view::npos) {
        std::string_view marks = token.substr(glyph);
        while (!marks.empty() && (marks.back() == '+' || marks.back() == '#'))
            marks.remove_suffix(1);
        if (const int nag = nagOfGlyph(marks))
            added.nags.push_back(nag);
    }
    return true;
}

int GameParser::newNode(int parent, const Move& move, const std::string& san)
{
    // A slot already in the vector holds an earlier node, which is why every field is reset below.
    const std::size_t index = used_++;
    if (index == game_.nodes.size()) {
        if (!spare_.empty()) {
            game_.nodes.push_back(std::move(spare_.back()));
            spare_.pop_back();
        } else {
            game_.nodes.emplace_back();
        }
    }
    GameNode& node = game_.nodes[index];
    const Position& before = game_.nodes[std::size_t(parent)].position;
    node.parent = parent;
    node.children.clear();
    node.move = move;
    node.nags.clear();
    node.commentBefore.clear();
    node.commentAfter.clear();
    node.position = before;
    node.position.play(move);
    node.san = san;
    // The check mark is added here: '+' while the side to move still has a legal move, '#'
    // otherwise. Null moves and watched reads get none.
    if (!watch_ && !move.isNull() && node.position.inCheck())
        node.san += node.position.hasLegalMove() ? '+' : '#';
    game_.nodes[std::size_t(parent)].children.push_back(int(index));
    return int(index);
}

void GameParser::addComment(std::string_view raw)
{
    Level& level = levels_.back();
    // Once the level has a move, the comment follows it; otherwise it waits to become the level's
    // next move's commentBefore.
    std::string& target = level.lastMove >= 0 ? game_.nodes[std::size_t(level.lastMove)].commentAfter : level.before;
    // Runs of blanks and line ends become one blank, so that a comment
    // survives being wrapped into lines again.
    std::size_t i = 0;
    while (i < raw.size()) {
        // Words are split on any byte up to 0x20 and joined with single blanks, each converted to
        // UTF-8 from the file's encoding. For example, "{ good\n  move }" gives "good move",
        // appended after a blank to any comment already there.
        while (i < raw.size() && static_cast<unsigned char>(raw[i]) <= 0x20)
            ++i;
        const std::size_t start = i;
        while (i < raw.size() && static_cast<unsigned char>(raw[i]) > 0x20)
            ++i;
        if (i == start)
            break;
        if (!target.empty())
            target += ' ';
        pgn_text::appendAsUtf8(raw.substr(start, i - start), encoding_, target);
    }
}

void GameParser::addNag(int nag)
{
    const Level& level = levels_.back();
    // A glyph before any move of its level has nothing to attach to and is dropped.
    if (level.lastMove >= 0)
        game_.nodes[std::size_t(level.lastMove)].nags.push_back(nag);
}

void GameParser::fail(std::size_t at, std::string message, std::string_view token)
{
    ReadError error;
    error.offset = at;
    error.message = std::move(message);
    error.node = levels_.empty() ? 0 : levels_.back().current;
    error.token = std::string(token);
    game_.error = std::move(error);
    done_ = true;
}

void GameParser::failOpenVariation()
{
    // The outermost open variation: everything after its '(' is in doubt.
    fail(levels_[1].openedAt, "variation never closed");
    // The error node is the main line's last move rather than a node inside the variation.
    game_.error->node = levels_[0].lastMove;
}

}  // namespace chess
