#include "programs/explorer/logic/FileStamp.h"

#include <QCoreApplication>

// The message is translated in the "FileStamp" context, with the path filled in.
QString changedSinceSearched(const QString& path)
{
    return QCoreApplication::translate("FileStamp", "%1 has changed since it was searched; search it again.").arg(path);
}
