/*
 * Keeps bookmarks_ as a copy of the list the settings hold and builds the menu from it. Each
 * change first reloads the list from the settings, edits it, saves it, rebuilds the menu and then
 * syncs the settings file. open remembers the bookmark in sought_ and starts a background job that
 * looks for its game; the result comes to showLocated, which reports an error or a game no longer
 * there, or else emits located.
 */
#include "programs/explorer/window/BookmarksMenu.h"

#include "lib/pgn_text/TagValues.h"
#include "programs/explorer/window/Prompts.h"

#include <QMenu>
#include <QSettings>

BookmarksMenu::BookmarksMenu(QMenu& menu, QSettings& settings, Prompts& prompts, QObject* parent)
    : QObject(parent), menu_(menu), settings_(settings), prompts_(prompts), bookmarks_(loadBookmarks(settings))
{
    locating_.onResult([this](const LocatedGame& found) { showLocated(found); });
    rebuild();
}

void BookmarksMenu::rebuild()
{
    // The whole menu is built again from bookmarks_, so each change calls this after saving.
    menu_.clear();
    menu_.addAction(tr("&Bookmark This Game\u2026"), QKeySequence(Qt::CTRL | Qt::Key_D), this,
                    &BookmarksMenu::bookmarkWanted);
    QMenu* remove = menu_.addMenu(tr("&Delete Bookmark"));
    remove->setEnabled(!bookmarks_.isEmpty());
    if (!bookmarks_.isEmpty())
        menu_.addSeparator();
    for (const Bookmark& bookmark : bookmarks_) {
        // The bookmark is captured by value, so the action still works after bookmarks_ is
        // replaced.
        QAction* go = menu_.addAction(bookmark.name, this, [this, bookmark] { open(bookmark); });
        go->setToolTip(bookmark.file);
        remove->addAction(bookmark.name, this, [this, bookmark] {
            reload();
            // Every entry with the same name, file and offset goes, duplicates included; the list
            // is reloaded first so changes from elsewhere are kept.
            bookmarks_.removeIf([&](const Bookmark& kept) {
                return kept.name == bookmark.name && kept.file == bookmark.file && kept.offset == bookmark.offset;
            });
            saveBookmarks(settings_, bookmarks_);
            syncSettings(settings_, prompts_, tr("Deleting the bookmark \u201c%1\u201d").arg(bookmark.name));
            rebuild();
        });
    }
}

void BookmarksMenu::add(const QString& file, const pgn_scan::GameRecord& game)
{
    const std::optional<int> year = pgn_text::readDate(game.date).year;
    // Without a year the last field is empty and trimmed drops the trailing space.
    const QString suggested =
        QStringLiteral("%1 \u2013 %2, %3 %4")
            .arg(QString::fromStdString(game.white), QString::fromStdString(game.black),
                 QString::fromStdString(game.event), year ? QString::number(*year) : QString())
            .trimmed();
    const auto name = prompts_.askText(tr("Bookmark"), tr("Name of the bookmark:"), suggested);
    // A prompt cancelled or a blank name keeps nothing.
    if (!name || name->trimmed().isEmpty())
        return;
    reload();
    bookmarks_.append({name->trimmed(), file, game.offset, Bookmark::fingerprintOf(game)});
    saveBookmarks(settings_, bookmarks_);
    rebuild();
    // The status is only told when syncing the settings succeeds.
    if (syncSettings(settings_, prompts_, tr("The bookmark \u201c%1\u201d").arg(name->trimmed())))
        emit statusChanged(tr("Bookmarked as \u201c%1\u201d").arg(name->trimmed()));
}

void BookmarksMenu::followRewrite(const QString& file, quint64 offset, qint64 shift, const QString& fingerprint)
{
    reload();
    // When no bookmark was moved, nothing is saved or rebuilt.
    if (!::followRewrite(bookmarks_, file, offset, shift, fingerprint))
        return;
    saveBookmarks(settings_, bookmarks_);
    rebuild();
    syncSettings(settings_, prompts_, tr("The bookmarks of the games after the one saved"));
}

void BookmarksMenu::reload()
{
    settings_.sync();
    bookmarks_ = loadBookmarks(settings_);
}

void BookmarksMenu::open(const Bookmark& bookmark)
{
    // showLocated names the game from sought_, which a newer open overwrites.
    sought_ = bookmark;
    emit statusChanged(tr("Looking for \u201c%1\u201d in %2\u2026").arg(bookmark.name, bookmark.file));
    // The cancel flag lets stopLooking end the search early.
    locating_.start([bookmark](JobRun<LocatedGame>& run) { run.report(locateBookmark(bookmark, run.cancelFlag())); });
}

void BookmarksMenu::showLocated(const LocatedGame& found)
{
    if (!found.error.isEmpty()) {
        emit statusChanged(found.error);
        return prompts_.error(found.error);
    }
    if (!found.game) {
        const QString gone = tr("The game \u201c%1\u201d is no longer in %2.").arg(sought_.name, sought_.file);
        emit statusChanged(gone);
        return prompts_.error(gone);
    }
    emit located(sought_, *found.game);
}
