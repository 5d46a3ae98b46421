/*
 * Builds one database file from PGN inputs, streaming game by game. run expands the inputs, opens
 * a BookFile, and gives each file to a fresh FileRun. FileRun rejects UTF-16 or binary heads, sets
 * up the input encoding, and passes each game from SourceGameReader to addGame. addGame skips
 * tagless, overlong or unterminated games, renders the rest into the book's pending buffer, then
 * keeps or drops each one. The first outcome other than Done stops the loop. The book is committed
 * only when the build was neither cancelled nor failed on a write, and at least one game was
 * written.
 */
#include "lib/book/BookBuilder.h"

#include "lib/book/BookCheck.h"

#include "lib/book/BookFile.h"
#include "lib/book/CompressedInput.h"
#include "lib/book/GameRenderer.h"
#include "lib/book/HeaderCheck.h"
#include "lib/book/MoveText.h"
#include "lib/book/SourceGameReader.h"
#include "lib/book/Transcoder.h"
#include "lib/pgn_compressed/Decompressor.h"
#include "lib/pgn_text/EncodingSniff.h"
#include "lib/pgn_text/LineReader.h"
#include "lib/pgn_text/Utf8FileCheck.h"
#include "lib/system/File.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace book {

namespace {

namespace fs = std::filesystem;

// At most this many skipped-game messages are printed for each file; further skips only raise
// suppressed_.
constexpr std::size_t kMessagesPerFile = 10;
// 8 << 20 is 8 MiB of consumed input between progress updates.
constexpr std::uint64_t kProgressStep = 8 << 20;  // bytes between progress reports
constexpr std::size_t kBinaryProbe = 64 << 10;    // bytes looked at for NUL bytes

// A missing end in the last game of a file is worded as a likely cut-off file. The final return
// covers values the switch does not name.
const char* skipText(GameSkip why, bool lastInFile)
{
    switch (why) {
    case GameSkip::NoTag:
        return "text without any tag, not a game";
    case GameSkip::NoEnd:
        return lastInFile ? "the last game has no end (file cut off?)"
                          : "no result at the end of the move text, or a comment left open";
    case GameSkip::TooLong:
        return "longer than one search chunk holds (999,992 bytes)";
    case GameSkip::LineTooLong:
        return "holds a line longer than 1 MiB";
    }
    return "";
}

}  // namespace

// One input file: its games into the book, its messages, its counts.
class BookBuilder::FileRun {
public:
    // Done lets run go on to the next file; every other value ends the build.
    enum class Outcome { Done, Full, WriteFailed, Cancelled };

    FileRun(BookBuilder& builder, const std::string& path, BookFile& book, GameRenderer& renderer)
        : b_(builder), path_(path), book_(book), renderer_(renderer), transcoder_(builder.options_.outputEncoding)
    {}

    Outcome run(sys::File& file, std::uint64_t bytesBefore)
    {
        pgn_text::LineReader lines(file, 4 * pgn_text::LineReader::kMaxLine, b_.options_.cancel);
        // Only the first 64 KiB are probed, so a NUL byte later in the file does not mark the file
        // as binary here.
        const std::string_view head = lines.head(kBinaryProbe);
        // These are the little-endian and big-endian UTF-16 byte-order marks.
        if (head.size() >= 2 && (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF"))
            return skipFile(FileSkip::Utf16, "UTF-16 text; save it as UTF-8 first");
        if (head.find('\0') != std::string_view::npos)
            return skipFile(FileSkip::Binary, "not a text file (NUL bytes)");

        if (b_.options_.inputEncoding) {
            transcoder_.setInput(*b_.options_.inputEncoding);
        } else {
            // The resolver runs later, when the transcoder needs the input encoding. It copies
            // head into its own string, so it does not depend on the reader's buffer staying as it
            // is now.
            transcoder_.setInputResolver([this, &file, head = std::string(head)] {
                // A pipe cannot be read twice: its first 64 KiB decide.
                const bool regular = file.status().kind == sys::FileKind::Regular;
                // A regular file is checked whole with isUtf8File. A pipe or other stream is
                // judged from its head alone, and an inconclusive sniff counts as UTF-8.
                if (regular
                        ? pgn_text::isUtf8File(file)
                        : pgn_text::sniffEncoding(head).value_or(pgn_text::Encoding::Utf8) == pgn_text::Encoding::Utf8)
                    return pgn_text::Encoding::Utf8;
                ++b_.stats_.filesReadAsLatin;
                b_.say() << path_ << ": not valid UTF-8, read as cp1252 (Latin-1)\n";
                return pgn_text::Encoding::Cp1252;
            });
        }

        SourceGameReader reader(b_.options_.lineEnd, b_.options_.allTags);
        std::uint64_t nextReport = kProgressStep;
        // Each game goes to addGame, and the callback returns addGame's answer, which is false
        // once the build must stop.
        const SourceGameReader::Outcome read = reader.readAll(lines, [&](PgnGame& game) {
            // Progress is reported at most once for each 8 MiB consumed: after a report at 9 MiB,
            // the next comes at 17 MiB or later. bytesBefore adds the bytes of the files already
            // read.
            if (b_.progress_ && lines.bytesConsumed() >= nextReport) {
                nextReport = lines.bytesConsumed() + kProgressStep;
                b_.progress_->update(bytesBefore + lines.bytesConsumed(), b_.bytesTotal_, b_.stats_.gamesWritten);
            }
            return addGame(game);
        });
        b_.stats_.bytesRead += lines.bytesConsumed();
        // Skips beyond the first ten messages get one summary line for the file.
        if (suppressed_ > 0)
            b_.say() << path_ << ": " << suppressed_ << " more games skipped (counted in the report)\n";
        // A failed read while cancelled is treated as the cancel, not as a read error.
        if (read == SourceGameReader::Outcome::Failed && b_.cancelled())
            return Outcome::Cancelled;
        if (read == SourceGameReader::Outcome::Failed) {
            // errno is set from the reader so that strerror below shows the reader's error.
            errno = lines.error();
            ++b_.stats_.skipped(FileSkip::ReadError);
            b_.say() << path_ << ": read error after line " << lines.lineNumber() << ": " << std::strerror(errno)
                     << "; the games before it were kept\n";
        }
        // outcome_ stays Done unless addGame stopped early with Full, WriteFailed or Cancelled.
        return outcome_;
    }

private:
    // A skipped file still returns Done, so the build goes on with the next input.
    Outcome skipFile(FileSkip why, const char* text)
    {
        ++b_.stats_.skipped(why);
        b_.say() << path_ << ": " << text << ", skipped\n";
        return Outcome::Done;
    }

    // Always returns true, so reading continues with the next game.
    bool skipGame(const PgnGame& game, GameSkip why)
    {
        ++b_.stats_.skipped(why);
        if (++messages_ <= kMessagesPerFile)
            b_.say() << path_ << ':' << game.firstLine << ": game skipped: " << skipText(why, game.lastInFile) << '\n';
        else
            ++suppressed_;
        return true;
    }

    bool addGame(PgnGame& game)
    {
        if (b_.cancelled()) {
            outcome_ = Outcome::Cancelled;
            return false;
        }
        // Text with no tags is skipped before gamesRead is counted. When a length flag is set, the
        // length reason is reported instead, and the game is counted.
        if (game.tagCount == 0 && !game.lineTooLong && !game.tooLong)
            return skipGame(game, GameSkip::NoTag);
        ++b_.stats_.gamesRead;
        if (game.lineTooLong)
            return skipGame(game, GameSkip::LineTooLong);
        if (game.tooLong)
            return skipGame(game, GameSkip::TooLong);
        // A game needs a termination at the end of its moves and no comment left open; otherwise
        // it is skipped as NoEnd.
        const std::string_view termination = terminationOf(game.moves);
        if (termination.empty() || pgn_text::endsInsideComment(game.moves, false))
            return skipGame(game, GameSkip::NoEnd);

        // The game is rendered onto the end of the pending buffer. start marks where it begins, so
        // dropGame can cut it off again.
        std::string& out = book_.pending();
        const std::size_t start = out.size();
        renderer_.render(game, termination, transcoder_, out, b_.stats_);
        const std::string_view rendered = std::string_view(out).substr(start);
        // The limit is tested on the rendered text, whose length can differ from the source after
        // rendering and transcoding.
        if (rendered.size() > kMaxGameBytes) {
            book_.dropGame(start);
            return skipGame(game, GameSkip::TooLong);
        }
        // A nonzero code names a roster tag outside its window, and tagPatternOf turns it into
        // text. The game is dropped, but reading goes on.
        if (const int code = missingTagCode(rendered)) {  // cannot happen: the layout is ours
            book_.dropGame(start);
            b_.say() << path_ << ':' << game.firstLine << ": internal error: tag " << tagPatternOf(code)
                     << " misplaced; game skipped\n";
            return true;
        }
        // keepGame keeps the game, drops it because the book would pass its limit, or reports a
        // write error.
        switch (book_.keepGame(start)) {
        case BookFile::Add::Written:
            ++b_.stats_.gamesWritten;
            return true;
        case BookFile::Add::Full:
            b_.stats_.stoppedAtLimit = true;
            b_.say() << path_ << ':' << game.firstLine << ": the database is full at " << book_.size()
                     << " bytes (the search reads at most " << kMaxBookBytes
                     << "); stopped before this game, it and all after it are left out\n";
            outcome_ = Outcome::Full;
            // Returning false ends this file, and the Full outcome ends run's loop, so later files
            // add nothing even where smaller games would still fit.
            return false;
        case BookFile::Add::Failed:
            outcome_ = Outcome::WriteFailed;
            return false;
        }
        // This is reached only for an Add value outside the three cases; reading stops, but
        // outcome_ is left as it was.
        return false;
    }

    BookBuilder& b_;
    const std::string& path_;
    BookFile& book_;
    GameRenderer& renderer_;
    Transcoder transcoder_;
    Outcome outcome_ = Outcome::Done;
    std::size_t messages_ = 0;
    std::uint64_t suppressed_ = 0;
};

BookBuilder::BookBuilder(BuildOptions options, std::ostream& messages, pgn_text::ProgressSink* progress)
    : options_(std::move(options)), messages_(messages), progress_(progress)
{}

// Every message first finishes the progress bar, so the text does not share the bar's line.
std::ostream& BookBuilder::say()
{
    if (progress_)
        progress_->finish();  // a message takes the bar's line
    return messages_;
}

// Returns a refusal only when replaceSource is off and some input is the output file itself and
// fails checkBook. An input that already passes checkBook may be rebuilt in place.
std::string refusalToOverwriteSource(const BuildOptions& options)
{
    if (options.replaceSource)
        return {};
    for (const std::string& input : options.inputs)
        if (sys::sameFile(input, options.output) && !checkBook(input).ok())
            return input + " is a source and not a database: the database written over it would replace "
                           "its games in another form; choose another output file, or give --replace-source";
    return {};
}

// Paths that are not folders pass through as named, even missing ones. A folder adds its regular
// files with a PGN ending, sorted by path. bytesTotal_ sums the sizes of regular files only, so
// pipes add nothing to the progress total.
std::vector<std::string> BookBuilder::expandInputs()
{
    std::vector<std::string> files;
    for (const std::string& input : options_.inputs) {
        std::error_code error;
        // When the status cannot be read, is_directory returns false, so the path is kept and any
        // failure shows up when it is opened.
        if (!fs::is_directory(input, error)) {
            files.push_back(input);  // an unreadable one is reported when opened
            continue;
        }
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(input, error)) {
            if (!pgn_compressed::hasPgnEnding(entry.path().filename().string()) || !entry.is_regular_file(error))
                continue;
            // A folder of sources may hold the database too: it is not one of them. Named
            // on its own, it is, and is read as it is now (the new one is written apart).
            if (sys::sameFile(entry.path().string(), options_.output)) {
                ++stats_.skipped(FileSkip::IsOutput);
                say() << entry.path().string() << ": is the database being built, skipped\n";
                continue;
            }
            found.push_back(entry.path().string());
        }
        if (error)
            say() << input << ": cannot list the folder: " << error.message() << '\n';
        std::sort(found.begin(), found.end());  // the same database on every run
        files.insert(files.end(), found.begin(), found.end());
    }
    for (const std::string& file : files) {
        const sys::FileStatus status = sys::statusOf(file);
        if (status.kind == sys::FileKind::Regular)
            bytesTotal_ += status.size;
    }
    return files;
}

bool BookBuilder::run()
{
    const std::vector<std::string> files = expandInputs();
    // The limit is capped at kMaxBookBytes, because offsets in the layout are 32-bit signed.
    BookFile book(options_.output, std::min(options_.limitBytes, kMaxBookBytes));
    if (!book.open()) {
        say() << book.error() << '\n';
        return false;
    }
    GameRenderer renderer(options_.lineEnd);
    FileRun::Outcome outcome = FileRun::Outcome::Done;
    for (const std::string& path : files) {
        sys::File file(path);
        if (cancelled()) {  // a signal ended a wait for the file (a pipe without a writer)
            outcome = FileRun::Outcome::Cancelled;
            break;
        }
        if (!file.isOpen()) {
            ++stats_.skipped(FileSkip::Unreadable);
            say() << path << ": cannot read: " << std::strerror(errno) << ", skipped\n";
            continue;
        }
        ++stats_.filesRead;
        // This is bytesRead before this file, so progress reported inside the file adds to the
        // total of the earlier files.
        const std::uint64_t before = stats_.bytesRead;
        // A compressed file is read as its text, decompressed as it goes.
        std::optional<CompressedInput> unpacked;
        // Only regular files are checked for compression, and CompressedInput is built from the
        // path itself; a pipe is always read as plain text.
        if (file.status().kind == sys::FileKind::Regular &&
            pgn_compressed::compressionOfFile(path) != pgn_compressed::Compression::None)
            unpacked.emplace(path);
        // FileRun is built fresh for each file, so its message count and outcome start over, while
        // the book and renderer are shared across files.
        outcome = FileRun(*this, path, book, renderer).run(unpacked ? unpacked->text() : file, before);
        // A decompression error is reported only when the run otherwise finished with Done.
        if (unpacked && outcome == FileRun::Outcome::Done && !unpacked->error().empty()) {
            ++stats_.skipped(FileSkip::ReadError);  // a read that failed part way, as a disk's does
            say() << path << ": " << unpacked->error() << "; the games before it were kept\n";
        }
        if (progress_)
            progress_->update(stats_.bytesRead, bytesTotal_, stats_.gamesWritten);
        // Full, WriteFailed and Cancelled all end the loop; after Full, the build still goes on to
        // commit below.
        if (outcome != FileRun::Outcome::Done)
            break;
    }
    if (progress_)
        progress_->finish();
    if (outcome == FileRun::Outcome::Cancelled) {
        say() << "interrupted; " << options_.output << " left unchanged\n";
        return false;
    }
    if (outcome == FileRun::Outcome::WriteFailed) {
        say() << book.error() << "; " << options_.output << " left unchanged\n";
        return false;
    }
    // When no game was written, the target is left untouched and run returns false, even if every
    // input was read without error.
    if (stats_.gamesWritten == 0) {
        say() << "no game to write; " << options_.output << " left unchanged\n";
        return false;
    }
    if (!book.commit()) {
        say() << book.error() << "; " << options_.output << " left unchanged\n";
        return false;
    }
    // bytesWritten is set only on success, from the bytes kept in the book.
    stats_.bytesWritten = book.size();
    return true;
}

}  // namespace book
