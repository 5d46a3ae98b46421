/*
 * Writes each message as one decimal line to a file opened for appending at construction. When no
 * file is open, record does nothing.
 */
#include "programs/board/MessageRecorder.h"

MessageRecorder::MessageRecorder(const QString& path) : file_(path)
{
    if (!path.isEmpty())
        file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void MessageRecorder::record(std::uint32_t message, std::int64_t wParam, std::int64_t lParam)
{
    if (!file_.isOpen())
        return;
    file_.write(QByteArray::number(message) + ' ' + QByteArray::number(qint64(wParam)) + ' ' +
                QByteArray::number(qint64(lParam)) + '\n');
    file_.flush();
}
