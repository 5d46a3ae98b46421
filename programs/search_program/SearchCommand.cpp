/*
 * SearchCommand runs one search through the library. run() binds the finder once, then calls it up
 * to 301 times, each time starting at the `next` the previous call set. takeMatch files each match
 * into found_, checks it against the memory entries and shows the count. An error, the end of the
 * matches, a stop request or a single-game search ends the loop early. running_ refuses re-entry,
 * because pending events run between calls. Only the normal end re-enables the game controls and
 * calls runNew.
 */
#include "programs/search_program/SearchCommand.h"

#include "qt/platform/Ansi.h"
#include "lib/search_library/Najdi.h"
#include "programs/search_program/CountBox.h"
#include "qt/texts/Dialogs.h"
#include "qt/texts/Texts.h"

#include <QDir>

namespace {

QString databasePath()
{
    return QDir::toNativeSeparators(QStringLiteral("../dataTarnel/book_x_xx.pgn"));
}

}  // namespace

SearchCommand::SearchCommand(SearchHost& host, Dialogs& dialogs, FoundGames& found, const GamesMemory& memory)
    : host_(host), dialogs_(dialogs), found_(found), memory_(memory)
{}

// The finder is kept after the first success. If loader_ is empty or gives no finder, the path
// stays empty or names the library looked for, and the count is reset to "0".
bool SearchCommand::bindLibrary()
{
    if (finder_)
        return true;
    QString path;
    if (loader_)
        finder_ = loader_(&path);
    if (finder_)
        return true;
    dialogs_.message(LoadText(208) + path);
    dialogs_.message(LoadText(154));
    host_.showCount(QStringLiteral("0"));
    return false;
}

void SearchCommand::run()
{
    // Pending events run between library calls, so a second click can arrive here.
    if (running_)
        return;
    running_ = true;
    // Done clears running_ on every return, including the early ones.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};

    StopRequested = false;
    host_.enableGameControls(false);
    Criteria criteria;
    criteria.on = host_.criterionTicks();
    host_.showCount(QStringLiteral("0"));
    host_.clearMemoryChoice();
    if (!bindLibrary())
        return;

    std::int32_t next = 0;
    for (int i = 0; i < FoundGames::kLimit; ++i) {
        // The first call starts at offset 0. Each later call starts at the `next` set by the
        // previous call.
        const std::int32_t start = i == 0 ? 0 : next;
        if (start < 0) {
            dialogs_.message(LoadText(153));
            return;
        }
        // The texts are read again before every call, so edits made while events ran apply to the
        // following calls.
        const std::array<QString, 7> texts = host_.criterionTexts();
        for (size_t k = 0; k < texts.size(); ++k)
            criteria.texts[k] = toAnsi(texts[k]);

        const std::int32_t result = finder_(start, &next, criteria);
        if (result < 0 && result != NajdiNoMatch) {
            showLibraryError(result);
            dialogs_.message(LoadText(154));
            host_.showCount(QStringLiteral("0"));
            return;
        }
        if (result >= 0) {
            const Step step = takeMatch(i, result, next);
            if (step == Step::Abort)
                return;
            if (step == Step::Finish)
                break;
        }
        if (!host_.processEvents())
            return;  // the program is ending
        if (result == NajdiNoMatch || StopRequested)
            break;
        // After the 301st iteration, LoadText(157) is shown and the loop ends by its own bound.
        if (i == FoundGames::kLimit - 1)
            dialogs_.message(LoadText(157));
    }
    host_.enableGameControls(true);
    host_.runNew();
}

// For each memory entry holding this offset: when searching all, Yes narrows the result to that
// one game and finishes, while No goes on to the next entry. When not searching all, only the
// first find (FoundCount 1) may select the entry; a later one aborts with a message.
SearchCommand::Step SearchCommand::takeMatch(int i, std::int32_t result, std::int32_t next)
{
    found_.FoundCount = i + 1;
    for (int j = 0; j <= memory_.MemoryLast(); ++j) {
        if (memory_.MemoryOffsets[j] != result)
            continue;
        if (host_.searchAll()) {
            if (!dialogs_.askYesNo(LoadText(156)))
                continue;
            found_.FoundCount = 1;
            host_.showCount(formatCount(1));
            found_.FoundOffsets[1] = result;
            host_.chooseMemoryEntry(memory_.MemoryNames[j]);
            return Step::Finish;
        }
        if (found_.FoundCount != 1) {
            dialogs_.message(LoadText(155));
            return Step::Abort;
        }
        host_.chooseMemoryEntry(memory_.MemoryNames[j]);
    }
    found_.FoundOffsets[found_.FoundCount] = result;
    host_.showCount(formatCount(found_.FoundCount));
    // The search finishes when `next` is 0 or less, or when only one game was asked for.
    return next <= 0 || !host_.searchAll() ? Step::Finish : Step::Continue;
}

void SearchCommand::showLibraryError(std::int32_t code)
{
    QString text;
    // Library codes are negative, so the code's magnitude chooses the text. The two file errors
    // add the database path after the program folder.
    if (code == NajdiCannotOpen || code == NajdiReadFailed)
        text = LoadText(-code) + appDir_ + databasePath();
    else if (code <= NajdiReadTooLong && code >= NajdiNoGameMarker)
        text = LoadText(-code);
    else
        text = QString::number(code);  // not a code the library defines
    dialogs_.message(text);
}
