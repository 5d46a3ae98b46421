/*
 * Saves the game shown in the pane in one of three ways: Save writes it back into its own file
 * through saveInPlace, Save As writes it as a new file through saveAsFile, and Append adds it to
 * the end of a file the user picks. Each path first checks that the pane has a game or moves, and
 * asks through mayDropUnread before text that could not be read is lost. A failure is shown both
 * as a status and as an error prompt. origin_ says where the game's text lives; a successful Save
 * or Save As replaces it and marks the pane saved, so the next Save goes there. settle asks before
 * the game shown gives way to another, and it may call save.
 */
#include "programs/explorer/window/GameSaving.h"

#include "lib/system/File.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/Prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// Two paths name one file when their absolute paths match or when sys::sameFile says so for their
// encoded names. An empty path matches nothing, so a game with no origin, or no listed file, never
// blocks Save As.
bool sameFile(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() &&
           (QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath() ||
            sys::sameFile(QFile::encodeName(a).toStdString(), QFile::encodeName(b).toStdString()));
}

}  // namespace

GameSaving::GameSaving(GamePane& pane, QSettings& settings, Prompts& prompts, QObject* parent)
    : QObject(parent), pane_(pane), settings_(settings), prompts_(prompts)
{
}

QString GameSaving::folder() const
{
    // Dialogs open in the folder of the game's own file, or else in the folder stored under
    // lastFolder in the settings.
    return origin_.file.isEmpty() ? settings_.value(QStringLiteral("lastFolder")).toString()
                                  : QFileInfo(origin_.file).absolutePath();
}

bool GameSaving::mayDropUnread()
{
    // True at once when the game was read without a fault; otherwise the user is asked, with the
    // line where reading stopped, and it is true only on yes.
    return !pane_.game().error ||
           prompts_.askYesNo(tr("The game's text could not be read past line %1; saving it writes only the moves "
                                "read, and the rest of its text is lost. Save all the same?")
                                 .arg(pane_.game().error->line));
}

bool GameSaving::save()
{
    // Nothing shown and no moves played: nothing is written and false is returned.
    if (!pane_.hasGameOrMoves())
        return false;
    if (origin_.file.isEmpty())
        return saveAs();
    if (origin_.compressed) {
        // Returns false when the user declines or Save As fails.
        return prompts_.askYesNo(tr("%1 is compressed: a game cannot be written back into it. Save the game "
                                    "to a plain PGN file instead?")
                                     .arg(origin_.file)) &&
               saveAs();
    }
    // This check comes after the origin checks. Moves played on the empty board never count as
    // modified(), yet they have no file, so they must reach Save As first.
    if (!pane_.modified()) {
        emit statusChanged(tr("The game is as its file has it: nothing to save."));
        return true;
    }
    // The question about unread text comes only once an in-place write is about to be tried.
    if (!mayDropUnread())
        return false;
    const SavedGame saved = saveInPlace(origin_, pane_.game());
    // When the file has changed since the game was read, nothing was written; the user may save to
    // another file instead.
    if (saved.changedUnderUs) {
        emit statusChanged(tr("Not saved: %1 has changed since the game was read.").arg(origin_.file));
        return prompts_.askYesNo(tr("%1 has changed since the game was read from it, so nothing was written. "
                                    "Save the game to another file?")
                                     .arg(origin_.file)) &&
               saveAs();
    }
    if (!saved.error.isEmpty()) {
        emit statusChanged(saved.error);
        prompts_.error(saved.error);
        return false;
    }
    // origin_ takes the game's new place in the file. The old origin goes out with savedInPlace so
    // that receivers can shift the games after it. markSaved runs before the signals, so receivers
    // already see the game as saved.
    const GameOrigin before = std::exchange(origin_, saved.origin);
    pane_.markSaved();
    emit savedInPlace(saved, before);
    emit statusChanged(tr("Saved in %1").arg(origin_.file));
    return true;
}

bool GameSaving::saveAs()
{
    // Both checks come before the dialog, so no file is asked for when nothing will be written.
    if (!pane_.hasGameOrMoves() || !mayDropUnread())
        return false;
    const QString target = prompts_.fileToSaveGameAs(folder());
    // An empty target means the dialog was cancelled.
    if (target.isEmpty())
        return false;
    // One game written over a file of many would lose the others.
    if (sameFile(target, origin_.file) || sameFile(target, listedFile_)) {
        prompts_.error(tr("%1 holds the games listed: Save writes the game back into it in its place. "
                          "Choose another file.")
                           .arg(target));
        return false;
    }
    const SavedGame saved = saveAsFile(target, pane_.game());
    if (!saved.error.isEmpty()) {
        emit statusChanged(saved.error);
        prompts_.error(saved.error);
        return false;
    }
    // From now on the game belongs to the new file, and a later Save writes into it, not into the
    // file it came from.
    origin_ = saved.origin;
    pane_.markSaved();
    emit written(target);
    emit statusChanged(tr("Saved as %1").arg(target));
    return true;
}

bool GameSaving::appendToFile()
{
    if (!pane_.hasGameOrMoves() || !mayDropUnread())
        return false;
    const QString target = prompts_.fileToAppendTo(folder());
    if (target.isEmpty())
        return false;
    // The free appendToFile from GameSave, not this method.
    const SavedGame saved = ::appendToFile(target, pane_.game());
    if (!saved.error.isEmpty()) {
        emit statusChanged(saved.error);
        prompts_.error(saved.error);
        return false;
    }
    // A game of a file stays that file's (Save writes it there); a new one now has a home.
    if (origin_.file.isEmpty()) {
        origin_ = saved.origin;
        pane_.markSaved();
    } else if (sameFile(target, origin_.file)) {
        origin_.stamp = saved.origin.stamp;  // its own text stands where it stood
    }
    emit written(target);
    emit statusChanged(tr("Added to the end of %1").arg(target));
    return true;
}

// True when nothing is unsaved or the user discards the changes. Save passes on whatever save()
// returns, so a cancelled or failed save keeps the game shown. Cancel falls through to false.
bool GameSaving::settle(const QString& doing)
{
    if (!pane_.modified())
        return true;
    switch (prompts_.askSaveChanges(tr("The game shown has changes that are not saved. Save them before %1?")
                                        .arg(doing))) {
    case Prompts::SaveChoice::Save:
        return save();
    case Prompts::SaveChoice::Discard:
        return true;
    case Prompts::SaveChoice::Cancel:
        break;
    }
    return false;
}
