/*
 * Computes the tag fingerprint that recognises a bookmarked game, moves bookmarks along when a
 * game in their file is rewritten in place, and reads and writes the list under the settings array
 * "bookmarks". Saving clears the array first, so loading returns the entries last saved, less any
 * without a name or file.
 */
#include "programs/explorer/logic/Bookmark.h"

#include "lib/pgn_scan/GameRecord.h"

#include <QCryptographicHash>
#include <QSettings>

QString Bookmark::fingerprintOf(const pgn_scan::GameRecord& game)
{
    // SHA-1 over the eight tags in a fixed order, returned as 40 hex characters.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const std::string* tag :
         {&game.event, &game.site, &game.date, &game.round, &game.white, &game.black, &game.result, &game.eco}) {
        hash.addData(QByteArrayView(tag->data(), qsizetype(tag->size())));
        // Without a separator, white "ab" with black "c" and white "a" with black "bc" would hash
        // alike.
        hash.addData(QByteArrayView("\x1f", 1));  // no tag value holds this separator
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool followRewrite(QList<Bookmark>& bookmarks, const QString& file, quint64 offset, qint64 shift,
                   const QString& fingerprint)
{
    bool changed = false;
    for (Bookmark& bookmark : bookmarks) {
        if (bookmark.file != file)
            continue;
        // Only games after the rewritten one move. For example, a bookmark at 5000 after a game at
        // 1000 rewritten with shift -40 goes to 4960.
        if (bookmark.offset > offset && shift != 0) {
            bookmark.offset = quint64(qint64(bookmark.offset) + shift);
            changed = true;
        } else if (bookmark.offset == offset && bookmark.fingerprint != fingerprint) {
            bookmark.fingerprint = fingerprint;
            changed = true;
        }
    }
    return changed;
}

QList<Bookmark> loadBookmarks(QSettings& settings)
{
    QList<Bookmark> bookmarks;
    // The stored size is only a claim: what is read is bounded by the entries there.
    const int count = settings.beginReadArray(QStringLiteral("bookmarks"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        // An index with no keys ends the read, so a count larger than the entries stored yields
        // only those present.
        if (settings.childKeys().isEmpty())
            break;
        Bookmark bookmark{settings.value(QStringLiteral("name")).toString(),
                          settings.value(QStringLiteral("file")).toString(),
                          settings.value(QStringLiteral("offset")).toULongLong(),
                          settings.value(QStringLiteral("fingerprint")).toString()};
        // Entries lacking a name or a file are dropped, not kept blank.
        if (!bookmark.name.isEmpty() && !bookmark.file.isEmpty())
            bookmarks.append(bookmark);
    }
    settings.endArray();
    return bookmarks;
}

void saveBookmarks(QSettings& settings, const QList<Bookmark>& bookmarks)
{
    // Removing the group first drops entries past the new size that a longer list saved before
    // left behind.
    settings.remove(QStringLiteral("bookmarks"));
    settings.beginWriteArray(QStringLiteral("bookmarks"), int(bookmarks.size()));
    for (int i = 0; i < bookmarks.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("name"), bookmarks[i].name);
        settings.setValue(QStringLiteral("file"), bookmarks[i].file);
        settings.setValue(QStringLiteral("offset"), bookmarks[i].offset);
        settings.setValue(QStringLiteral("fingerprint"), bookmarks[i].fingerprint);
    }
    settings.endArray();
}
