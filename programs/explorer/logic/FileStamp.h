#pragma once

#include "lib/system/File.h"

#include <QFile>
#include <QString>

// What tells a file that changed since it was searched: its device and inode
// (another file moved over it), its size and the time it was last written, to
// the nanosecond. Offsets found in a file hold only while its stamp does.
struct FileStamp {
    bool exists = false;
    sys::FileIdentity identity;

    static FileStamp of(const QString& path)
    {
        const sys::FileStatus status = sys::statusOf(QFile::encodeName(path).toStdString());
        return status.kind == sys::FileKind::Missing ? FileStamp{} : FileStamp{true, status.identity};
    }
    bool operator==(const FileStamp& other) const { return exists == other.exists && identity == other.identity; }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The one thing said when a file no longer is the one searched.
QString changedSinceSearched(const QString& path);
