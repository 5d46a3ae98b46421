#pragma once
// Finds the games of a PGN text fed block by block, and tests each header
// against a query.
//
// A header is a run of tag lines (blank lines and '%' lines between them are
// passed over); the move text runs from the first other line to the next tag
// line outside a brace comment. A tag line whose first tag is Event starts a
// new game even inside a comment, so one unclosed brace cannot swallow the
// rest of the file; a roster tag repeated inside a header starts a new game,
// so a game without move text is not merged with the next. ';' and a '%' at a
// line's start hide the rest of their line outside a comment. These are the
// rules tarnel-book splits games by. Text before the first tag line belongs to
// no game.

#include "lib/pgn_scan/GameRecord.h"
#include "lib/pgn_scan/QueryMatcher.h"
#include "lib/pgn_text/TagPair.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pgn_scan {

class GameScanner {
public:
    static constexpr std::size_t kMaxLine = 1 << 20;  // bytes, line end aside, as tarnel-book

    // `onMatch` is null for counting only. Lines longer than `maxLine` are
    // move text.
    GameScanner(QueryMatcher& matcher, std::function<void(GameRecord&)> onMatch, std::size_t maxLine = kMaxLine);

    // Reports each game's text with it (GameRecord::text), up to kMaxText bytes a game.
    static constexpr std::size_t kMaxText = 64 << 20;
    void setCaptureText(bool capture) { capture_ = capture; }

    // Once `cancel` is set no more matches are reported and feed returns at once.
    void setCancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }
    bool stopped() const { return stopped_; }

    // Scans data[0, size), the file's bytes from `offset` on. The block ends
    // at a line end unless `atEnd` or it holds no line end at all;
    // `startsMidLine` says its first byte is not at a line start.
    void feed(const char* data, std::size_t size, std::uint64_t offset, bool startsMidLine, bool atEnd);
    // The file ends at `fileSize`: the last game is complete.
    void finish(std::uint64_t fileSize);

    std::uint64_t gamesSeen() const { return gamesSeen_; }
    std::uint64_t matches() const { return matches_; }

private:
    // Preamble: before the first tag line, where move text makes games
    // without tags. LongHeaderLine: inside a header line too long to read.
    enum class Mode { Preamble, Header, LongHeaderLine, Moves, Brace, LineComment };

    std::size_t headerLines(std::size_t pos);
    std::size_t preamble(std::size_t pos);
    // Whether the tag line at pos starts a game from the preamble.
    bool preambleTagLine(std::size_t pos);
    void endPreambleToken();
    void captureUpTo(std::uint64_t end);
    // The usual header line, [Name "plain value"]: the position after its
    // line end, or 0 for any other line; `role` is the name's.
    std::size_t plainTagLine(std::size_t pos, std::string_view& name, std::string_view& raw,
                             const TagRole*& role) const;
    // Many such lines at once with AVX2: the position of the first it leaves.
    std::size_t plainLines(std::size_t pos);
    std::size_t moveText(std::size_t pos);
    bool lineStartBefore(std::size_t bracket, std::size_t& lineStart) const;
    std::size_t lineEnd(std::size_t from) const;
    bool readTagLine(std::size_t lineStart, std::size_t end);
    void startGame(std::uint64_t offset);
    void endHeader();
    void endGame(std::uint64_t offset);
    void lookUpRoles();
    void addTags();
    void addTag(const TagRole& role, std::string_view raw);
    void keepValues();

    QueryMatcher& matcher_;
    std::function<void(GameRecord&)> onMatch_;
    std::size_t maxLine_;
    bool avx2_ = false;

    // The block being fed.
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::uint64_t offset_ = 0;
    bool startsMidLine_ = false;
    bool atEnd_ = false;

    Mode mode_ = Mode::Preamble;
    bool inGame_ = false;      // a tag line has been read since the last game ended
    bool headerOpen_ = false;  // the current game's header has not been judged yet
    std::uint64_t gameStart_ = 0;
    unsigned rosterSeen_ = 0;
    std::vector<pgn_text::TagView> lineTags_;
    std::vector<const TagRole*> lineRoles_;

    // The current header's values for the record: views into the block, or
    // into `kept_` once the block is left behind.
    std::array<std::string_view, QueryMatcher::kRecordTags> values_{};
    std::array<std::string, QueryMatcher::kRecordTags> kept_;
    bool pending_ = false;  // `record_` waits for its game's end
    GameRecord record_;

    // The preamble's reading of move text, a byte at a time: comments, the
    // current token (its first bytes), and what the line held so far.
    struct Preamble {
        bool inBrace = false;
        bool lineComment = false;  // after ';', or on a '%' line
        bool atLineStart = true;
        std::uint64_t lineStart = 0;
        bool lineHasToken = false;
        bool lastTokenResult = false;
        bool afterResult = false;  // a game without tags ended its last line with its result
        char token[8] = {};
        std::size_t tokenLength = 0;
    } pre_;

    // The text of the game being read, for a caller that wants it whole.
    bool capture_ = false;
    bool capturing_ = false;
    bool textCut_ = false;
    std::uint64_t capturedTo_ = 0;
    std::string text_;

    const std::atomic<bool>* cancel_ = nullptr;
    bool stopped_ = false;
    std::uint64_t gamesSeen_ = 0;
    std::uint64_t matches_ = 0;
};

}  // namespace pgn_scan
