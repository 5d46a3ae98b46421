#pragma once

#include <QLockFile>
#include <QString>

// The test for a running previous copy: a lock file named after the
// program's title, so that each language version has its own. The lock is
// held while this object lives; a copy that ended without releasing it leaves
// a stale lock that the next start takes over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& title);

    // True when no other running copy holds the lock (this one now does).
    bool isFirst() const { return first_; }

    // The lock file's path for this title.
    static QString lockPath(const QString& title);

private:
    QLockFile lock_;
    bool first_ = false;
};
