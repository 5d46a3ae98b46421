/*
 * GamesMemory keeps an append-only list of bookmarks in two parallel vectors, one of names and one
 * of offsets, which share their indexes. Lookups scan from index 0 and return the first hit. A
 * deleted entry is marked by a negative offset.
 */
#include "programs/search_program/GamesMemory.h"

int GamesMemory::append(int offset, const QString& name)
{
    MemoryNames.push_back(name);
    MemoryOffsets.push_back(offset);
    return MemoryLast();
}

int GamesMemory::indexOfName(const QString& name) const
{
    for (size_t i = 0; i < MemoryNames.size(); ++i)
        if (MemoryNames[i] == name)
            return int(i);
    return -1;
}

int GamesMemory::indexOfOffset(int offset) const
{
    // A negative offset never matches, so a deleted entry at -1 is never found.
    if (offset < 0)
        return -1;
    for (size_t i = 0; i < MemoryOffsets.size(); ++i)
        if (MemoryOffsets[i] == offset)
            return int(i);
    return -1;
}

QStringList GamesMemory::liveNames() const
{
    QStringList names;
    for (size_t i = 0; i < MemoryNames.size(); ++i)
        if (MemoryOffsets[i] >= 0)
            names << MemoryNames[i];
    return names;
}
