#include "qt/platform/SingleInstance.h"

#include <QStandardPaths>
#include <QUrl>

QString SingleInstance::lockPath(const QString& title)
{
    // The runtime folder is the user's own, so other users' copies do not count.
    // Percent-encoding keeps every title a valid, distinct file name.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(title)) + QLatin1String(".lock");
}

SingleInstance::SingleInstance(const QString& title) : lock_(lockPath(title))
{
    lock_.setStaleLockTime(0);  // only a lock whose process has ended is stale
    // Only a lock held by another copy refuses the start; a folder where no lock
    // can be made must not keep the program from running at all.
    first_ = lock_.tryLock(0) || lock_.error() != QLockFile::LockFailedError;
}
