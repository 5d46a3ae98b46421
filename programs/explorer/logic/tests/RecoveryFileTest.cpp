// Unsaved work kept for the next start: read back as kept, whatever the file's
// name; a PGN file pgn-extract reads the game from; gone once cleared; and
// whole after the process that keeps it is killed, even in the middle of a write.
#include "programs/explorer/logic/RecoveryFile.h"

#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "testing/PgnExtract.h"
#include "testing/TempFolder.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The game as the user left it: `round` tells one from another, `comment` makes it as long as wanted.
std::string gamePgn(int round, const std::string& comment = "")
{
    return chess::writeGame(chess::readGame("[Event \"Club\"]\n[Round \"" + std::to_string(round) + "\"]\n\n1. e4 {" +
                                            comment + "} c5 2. Nf3 d6 (2... Nc6) 3. d4 *\n"));
}

QString path(const TempFolder& folder, const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString((folder.path() / name).string()));
}

}  // namespace

TEST(RecoveryFile, KeepsAnEntryForTheNextStartUntilCleared)
{
    TempFolder folder;
    // A file name as users have them, bytes the '%' lines must carry whole.
    const QString source = path(folder, "Partien 100% \xE2\x80\x93 M\xC3\xBCller\nneu.pgn");
    QFile(source).open(QIODevice::WriteOnly);
    RecoveryEntry ofFile{source, FileStamp::of(source), GameList::Place{123456789012, 4321}, gamePgn(1)};
    ASSERT_TRUE(ofFile.stamp.exists);
    RecoveryEntry newGame{QString(), FileStamp{}, std::nullopt, gamePgn(2)};
    RecoveryEntry gone{path(folder, "gone.pgn"), FileStamp{true, {UINT64_MAX, 1ull << 40, 7, -5, 999999999}},
                       GameList::Place{0, 0}, gamePgn(3)};

    const QString kept = path(folder, "settings/explorer recovery.pgn");  // its folder not there yet
    RecoveryFile file(kept);
    EXPECT_EQ(file.pending(), std::nullopt);
    const std::string extract = testkit::pgnExtractProgram();
    for (const RecoveryEntry* entry : {&ofFile, &newGame, &gone}) {
        ASSERT_EQ(file.keep(*entry).toStdString(), "");
        EXPECT_EQ(RecoveryFile(kept).pending(), *entry);  // as the next start finds it
        EXPECT_EQ(entry->sourceUnchanged(), entry != &gone);
        // Any PGN reader takes the file for the game: pgn-extract skips the '%' lines.
        if (!extract.empty()) {
            const testkit::ExtractRun theirs = testkit::runPgnExtract(extract, QFile::encodeName(kept).toStdString());
            ASSERT_EQ(theirs.games.size(), 1u);
            const chess::Game game = chess::readGame(entry->pgn);
            EXPECT_EQ(theirs.games[0].finalFen, game.nodes[std::size_t(game.mainLine().back())].position.fen());
        }
    }
    // The same entry again is not written again: the file is the one written before.
    const FileStamp before = FileStamp::of(kept);
    ASSERT_EQ(file.keep(gone).toStdString(), "");
    EXPECT_EQ(FileStamp::of(kept), before);

    file.clear();
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_EQ(RecoveryFile(kept).pending(), std::nullopt);
    ASSERT_EQ(file.keep(gone).toStdString(), "");  // kept again after a clear
    EXPECT_EQ(file.pending(), gone);

    // Where no file can be: said, not thrown.
    EXPECT_NE(RecoveryFile(source + QStringLiteral("/below a file.pgn")).keep(gone), QString());
}

TEST(RecoveryFile, AFileThatIsNoEntryIsNoneAndStaysForAnotherLook)
{
    TempFolder folder;
    const RecoveryEntry entry{QStringLiteral("/games/a.pgn"), FileStamp{}, GameList::Place{10, 20}, gamePgn(1)};
    const QString kept = path(folder, "recovery.pgn");
    RecoveryFile(kept).keep(entry);
    QFile read(kept);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const std::string whole = read.readAll().toStdString();
    const std::size_t place = whole.find("% place");
    ASSERT_NE(place, std::string::npos);
    const std::string damaged[] = {
        "",
        gamePgn(1),                                                          // a PGN file of the user's
        whole.substr(0, place) + whole.substr(whole.find('\n', place) + 1),  // no place
        whole.substr(0, place) + "% place ten 20\n" + whole.substr(whole.find('\n', place) + 1),
        whole.substr(0, place) + "% colour red\n" + whole.substr(place),
    };
    for (const std::string& text : damaged) {
        const QString file = QString::fromStdString(folder.write("damaged.pgn", text));
        EXPECT_EQ(RecoveryFile(file).pending(), std::nullopt) << text;
        EXPECT_TRUE(QFile::exists(file));
    }
}

TEST(RecoveryFile, AProcessKilledWhileKeepingLeavesAWholeEntry)
{
    TempFolder folder;
    const QString kept = path(folder, "recovery.pgn");
    const auto writing = [&] {  // the temporary file of a write under way
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            if (file.path().filename().string().rfind(".recovery.pgn.partial-", 0) == 0)
                return file.path();
        return std::filesystem::path();
    };
    // Entries long enough for a write to be caught in the middle.
    const std::string comment(200000, 'x');
    std::vector<RecoveryEntry> entries;
    for (int round = 0; round < 64; ++round)
        entries.push_back({QStringLiteral("/games/club.pgn"), FileStamp{}, GameList::Place{std::uint64_t(round), 99},
                           gamePgn(round, comment)});
    int killedWriting = 0;
    for (int attempt = 0; attempt < 10 && !killedWriting; ++attempt) {
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The explorer with unsaved changes, keeping them over and over until it dies; it never clears.
            close(reports[0]);
            RecoveryFile file(kept);
            for (std::size_t i = 0;; i = (i + 1) % entries.size()) {
                const bool whole = file.keep(entries[i]).isEmpty();
                if (write(reports[1], whole ? "k" : "!", 1) != 1)
                    _exit(1);
            }
        }
        close(reports[1]);
        // Killed once it has kept a few entries and is writing the next; given
        // up on when it keeps many without a write to be seen under way.
        char report = 0;
        int keptCount = 0;
        while (keptCount < 3 && read(reports[0], &report, 1) == 1 && report == 'k')
            ++keptCount;
        fcntl(reports[0], F_SETFL, O_NONBLOCK);
        for (int more = 0; keptCount == 3 && more < 500 && writing().empty();)
            more += int(read(reports[0], &report, 1) == 1);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(reports[0]);
        ASSERT_EQ(keptCount, 3) << "the child failed to keep an entry";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const std::optional<RecoveryEntry> found = RecoveryFile(kept).pending();
        ASSERT_TRUE(found);
        ASSERT_TRUE(found->place);
        ASSERT_LT(found->place->offset, entries.size());
        EXPECT_EQ(*found, entries[found->place->offset]);
        // A write cut off leaves its temporary file, never a torn entry in the file kept.
        if (const std::filesystem::path left = writing(); !left.empty()) {
            ++killedWriting;
            std::filesystem::remove(left);
        }
    }
    EXPECT_GE(killedWriting, 1) << "no kill came in the middle of a write";
}
