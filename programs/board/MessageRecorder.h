#pragma once

#include <QFile>
#include <QString>
#include <cstdint>

// Appends one line per received message, "message wParam lParam" in decimal,
// flushed at once so that a reader sees every line as soon as it is handled.
class MessageRecorder {
public:
    // An empty path records nothing.
    explicit MessageRecorder(const QString& path);

    // False when the file could not be opened for appending.
    bool isOpen() const { return file_.isOpen(); }
    void record(std::uint32_t message, std::int64_t wParam, std::int64_t lParam);

private:
    QFile file_;
};
