#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>

// What tells a file that changed since it was searched: its size and the time
// it was last written. Offsets found in a file hold only while its stamp does.
struct FileStamp {
    qint64 size = -1;
    QDateTime modified;

    static FileStamp of(const QString& path)
    {
        const QFileInfo info(path);
        return info.exists() ? FileStamp{info.size(), info.lastModified()} : FileStamp{};
    }
    bool operator==(const FileStamp& other) const { return size == other.size && modified == other.modified; }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};
