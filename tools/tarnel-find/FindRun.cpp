#include "tools/tarnel-find/FindRun.h"

#include "lib/pgn_scan/PgnScan.h"
#include "tools/tarnel-find/IndexedFind.h"
#include "tools/tarnel-find/RecordFormat.h"
#include "lib/pgn_compressed/Decompressor.h"
#include "tools/common/ProgressBar.h"
#include "lib/pgn_text/SafeOutputFile.h"
#include "lib/pgn_text/TextFold.h"
#include "lib/players/PlayersTable.h"
#include "lib/players/RepeatFilter.h"
#include "lib/positions/OpeningNames.h"
#include "lib/positions/OpeningTree.h"
#include "lib/positions/PositionFinder.h"
#include "lib/system/File.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace pgn_scan {

namespace {

// Copies a game's bytes from the searched file to the output.
class GameCopier {
public:
    explicit GameCopier(const std::string& path) : file_(path) {}

    bool copy(const GameRecord& record, pgn_text::SafeOutputFile& out)
    {
        std::uint64_t done = 0;
        while (done < record.length) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(record.length - done, buffer_.size()));
            const std::int64_t got = file_.readAt(record.offset + done, buffer_.data(), want);
            if (got <= 0)
                return false;
            out.write(std::string_view(buffer_.data(), static_cast<std::size_t>(got)));
            done += static_cast<std::uint64_t>(got);
        }
        return true;
    }

private:
    sys::File file_;
    std::vector<char> buffer_ = std::vector<char>(1 << 16);
};

// Whether the games' text can be read again from the file: not so for "-",
// standard input, which is read once as it comes, a pipe or a redirected file
// alike (never a file of that name: that one is "./-").
bool isRegularFile(const std::string& path)
{
    return path != "-" && sys::statusOf(path).kind == sys::FileKind::Regular;
}

// Ends a run that a signal stopped: an -o file is not written.
int stopped(const FindCommandLine& line, pgn_text::SafeOutputFile* out, std::FILE* messages)
{
    if (out)
        out->abandon();
    std::fprintf(messages, "tarnel-find: interrupted%s\n",
                 line.outputPath.empty() ? "" : ("; " + line.outputPath + " was not written").c_str());
    return 130;
}

// The position --position, --moves or --tree ask for; nothing when none does.
// False, with the reason said, when it is no position.
bool soughtPosition(const FindCommandLine& line, std::optional<chess::Position>& position, std::FILE* messages)
{
    std::string why;
    if (line.positionFen) {
        position = chess::Position::fromFen(*line.positionFen, &why);
        if (!position)
            std::fprintf(messages, "tarnel-find: --position: %s\n", why.c_str());
        return bool(position);
    }
    if (line.positionMoves) {
        position = positions::positionAfter(*line.positionMoves, &why);
        if (!position)
            std::fprintf(messages, "tarnel-find: --moves: %s\n", why.c_str());
        return bool(position);
    }
    if (line.tree)
        position = chess::Position::starting();
    return true;
}

}  // namespace

int runFind(const FindCommandLine& line, std::FILE* messages, bool progressBar, std::atomic<bool>* interrupted)
{
    // One flag stops the scan: set by the signal, or when the limit is reached (the run then ends too).
    std::atomic<bool> ownStop{false};
    std::atomic<bool>& stop = interrupted ? *interrupted : ownStop;
    bool limitHit = false;
    std::optional<chess::Position> sought;
    if (!soughtPosition(line, sought, messages))
        return 2;
    std::optional<positions::PositionFinder> finder;
    std::optional<positions::OpeningTree> tree;
    // The opening condition: names folded as the text sought is.
    std::optional<positions::OpeningClassifier> classifier;
    std::string openingSought;
    if (line.opening) {
        classifier.emplace(positions::OpeningNames::builtIn());
        pgn_text::foldText(*line.opening, openingSought);
    }
    std::string foldedName;
    std::optional<players::PlayersTable> playersTable;
    if (line.players)
        playersTable.emplace();
    // Repeats are told by the players' keys, which depend on every spelling
    // the files use: a first pass gathers those (a pipe, read once, keys its
    // names by their first reading).
    // What follows the repeat check, for the file being read.
    std::function<void(const GameRecord&)> keepGame;
    std::optional<players::RepeatFilter> duplicates;
    if (line.unique) {
        players::NamePool spellings;
        ScanOptions options;
        options.cancel = &stop;
        options.encoding = line.encoding;
        for (const std::string& path : line.files)
            if (isRegularFile(path) && !stop)
                scanFile(
                    path, line.query,
                    [&](const GameRecord& record) {
                        spellings.add(record.white);
                        spellings.add(record.black);
                    },
                    options);
        std::optional<players::PlayerKeys> keys;
        if (!stop)
            keys = players::keysOf(spellings, &stop);
        if (!keys)
            return stopped(line, nullptr, messages);
        duplicates.emplace(std::move(spellings), std::move(*keys), std::max(1u, std::thread::hardware_concurrency()),
                           [&](const GameRecord& record) { keepGame(record); });
    }
    if (sought) {
        finder.emplace(positions::PositionTarget(*sought));
        if (line.tree)
            tree.emplace(sought->sideToMove());
    }

    // Writing the output over an input would destroy it before it is read.
    for (const std::string& path : line.files)
        if (!line.outputPath.empty() && sys::sameFile(line.outputPath, path)) {
            std::fprintf(messages, "tarnel-find: %s is also an input; choose another output file\n",
                         line.outputPath.c_str());
            return 2;
        }
    pgn_text::SafeOutputFile out(line.outputPath);
    if (!out.open()) {
        std::fprintf(messages, "tarnel-find: %s\n", out.error().c_str());
        return 2;
    }
    const bool severalFiles = line.files.size() > 1;
    bool failed = false;
    std::uint64_t found = 0;
    for (const std::string& path : line.files) {
        std::unique_ptr<pgn_text::ProgressBar> bar;
        ScanOptions options;
        // A position is looked for in each game's text, which comes with the scan.
        const bool readsMoves = finder || classifier || duplicates;
        options.countOnly = line.output == FindCommandLine::Output::Count && !readsMoves && !playersTable;
        options.captureText = readsMoves;
        options.cancel = &stop;
        options.encoding = line.encoding;
        std::uint64_t foundHere = 0;
        if (progressBar) {
            bar = std::make_unique<pgn_text::ProgressBar>(messages);
            options.progress = [&](std::uint64_t done, std::uint64_t total) {
                bar->update(done, total, found + foundHere);
            };
        }
        // A game's text is read again from a file; a pipe's, or a compressed
        // file's, comes with the scan.
        const pgn_compressed::Compression compression =
            isRegularFile(path) ? pgn_compressed::compressionOfFile(path) : pgn_compressed::Compression::None;
        const std::string_view compressed =
            compression == pgn_compressed::Compression::None ? std::string_view() : pgn_compressed::compressionName(compression);
        std::unique_ptr<GameCopier> copier;
        if (line.output == FindCommandLine::Output::Pgn && !readsMoves) {
            if (isRegularFile(path) && compression == pgn_compressed::Compression::None)
                copier = std::make_unique<GameCopier>(path);
            else
                options.captureText = true;
        }
        std::string copyError;
        const std::string name = path == "-" ? std::string("standard input") : path;
        const std::string_view label = severalFiles ? std::string_view(name) : std::string_view();

        // A game found, and where it reached the position sought.
        const auto keepFound = [&](const GameRecord& record, const positions::PositionHit& hit) {
            ++foundHere;
            if (line.limit && found + foundHere >= line.limit)
                limitHit = stop = true;
            // Instead of the games: the tree of the moves from the position, or the players.
            if (tree)
                return tree->add(hit, record);
            if (playersTable)
                return playersTable->add(record);
            switch (line.output) {
            case FindCommandLine::Output::Lines:
                // A game of a zip archive of several PGN files is named by its file there too.
                out.write(recordLine(record, record.member.empty() ? std::string(label) : name + ":" + record.member));
                break;
            case FindCommandLine::Output::Json:
                out.write(recordJson(record, name, compressed));
                break;
            case FindCommandLine::Output::Pgn:
                if (copier && !copier->copy(record, out))
                    copyError = "read error while copying games";
                else if (!copier && record.textCut)
                    copyError = "a game too long to copy from a pipe (at byte " + std::to_string(record.offset) + ")";
                else if (!copier)
                    out.write(record.text);
                break;
            case FindCommandLine::Output::Count:
                break;
            }
        };
        keepGame = [&](const GameRecord& record) {
            if (limitHit)
                return;  // games still coming back from the repeat check
            positions::PositionHit hit;
            if (finder && !(hit = finder->find(record.text)).reached)
                return;
            keepFound(record, hit);
        };
        // A file's index answers a position, a tree or an opening without reading the games' moves.
        std::optional<ScanResult> indexed;
        if (!line.noIndex && readsMoves && !duplicates && isRegularFile(path)) {
            IndexedAsk ask;
            ask.query = &line.query;
            ask.position = sought ? &*sought : nullptr;
            ask.opening = classifier ? &openingSought : nullptr;
            ask.tree = bool(tree);
            ask.countOnly = line.output == FindCommandLine::Output::Count && !playersTable && !tree;
            ask.text = line.output == FindCommandLine::Output::Pgn && !tree && !playersTable;
            ask.limit = line.limit ? line.limit - found : 0;
            indexed = findThroughIndex(
                path, ask, options, keepFound, [&](const std::vector<positions::TreeLine>& lines) {
                    for (const positions::TreeLine& counted : lines) {
                        tree->add(counted);
                        foundHere += counted.games;
                    }
                });
        }
        const ScanResult result = indexed ? *indexed : scanFile(
            path, line.query,
            [&](const GameRecord& record) {
                if (readsMoves && record.textCut) {
                    copyError = "a game too long to look into (at byte " + std::to_string(record.offset) + ")";
                    return;
                }
                if (classifier) {
                    const positions::OpeningName* opening = classifier->classify(record.text);
                    foldedName.clear();
                    if (opening)
                        pgn_text::foldText(opening->name, foldedName);
                    if (!opening || foldedName.find(openingSought) == std::string::npos)
                        return;
                }
                if (duplicates)
                    duplicates->add(record);
                else
                    keepGame(record);
            },
            options);
        if (duplicates)
            duplicates->finish();
        if (bar)
            bar->finish();

        if (!result.error.empty() && !(stop && !limitHit)) {  // an interrupted read is said once, below
            std::fprintf(messages, "tarnel-find: %s\n", result.error.c_str());
            failed = true;
        }
        if (!copyError.empty()) {
            std::fprintf(messages, "tarnel-find: %s: %s\n", name.c_str(), copyError.c_str());
            failed = true;
        }
        if (line.output == FindCommandLine::Output::Count) {
            if (options.countOnly)
                foundHere = result.matches;
            if (line.limit && found + foundHere > line.limit)
                foundHere = line.limit - found;
            if (result.error.empty())
                out.write((severalFiles ? name + ":" : std::string()) + std::to_string(foundHere) + "\n");
        }
        found += foundHere;
        if ((line.limit && found >= line.limit) || stop)
            break;
    }
    // The limit stops a scan through the signal's flag: from here on it says a signal only.
    if (limitHit)
        stop = false;
    if (stop)
        return stopped(line, &out, messages);
    if (playersTable) {
        const bool json = line.output == FindCommandLine::Output::Json;
        if (!json)
            out.write(players::kPlayersTextHeader);
        const bool whole = playersTable->eachPlayer(
            [&](players::Player&& player) {
                out.write(json ? players::playerJson(player) : players::playerText(player));
            },
            &stop);
        if (!whole)
            return stopped(line, &out, messages);
    }
    if (tree) {
        const auto lines = tree->lines();
        out.write(line.output == FindCommandLine::Output::Json ? positions::treeJson(lines)
                                                               : positions::treeText(lines));
    }
    // A file is written whole or not at all: after an error it is not.
    if (failed && !line.outputPath.empty()) {
        out.abandon();
        std::fprintf(messages, "tarnel-find: %s was not written\n", line.outputPath.c_str());
        return 2;
    }
    if (stop)
        return stopped(line, &out, messages);
    if (!out.commit()) {
        std::fprintf(messages, "tarnel-find: %s\n", out.error().c_str());
        return 2;
    }
    return failed ? 2 : found > 0 ? 0 : 1;
}

}  // namespace pgn_scan
