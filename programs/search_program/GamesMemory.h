#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Named bookmarks of games: each entry pairs a name with a game offset in the
// database. Entries are only appended; deleting one sets its offset to -1 and
// keeps its name taken until the next start.
class GamesMemory {
public:
    static constexpr int kDeleted = -1;

    std::vector<QString> MemoryNames;
    std::vector<int> MemoryOffsets;

    // Highest index in use; -1 when empty.
    int MemoryLast() const { return int(MemoryNames.size()) - 1; }

    // Appends an entry and returns its index.
    int append(int offset, const QString& name);
    // The index of the first entry (deleted ones included) with exactly this name, or -1.
    int indexOfName(const QString& name) const;
    // The index of the first live entry with this offset, or -1.
    int indexOfOffset(int offset) const;
    // Names of the live entries, in index order.
    QStringList liveNames() const;
};
