#pragma once

#include <QString>
#include <optional>

// Where the stepper's text comes from: a window of the database at a found
// game (Tarnel program) or a whole PGN file (Lisvor program).
struct GameTextLoad {
    std::optional<QString> text;  // the text to play; none on failure
    QString failure;              // the message to show on failure
    bool endNotice = false;       // the failure message is followed by the end notice
};

constexpr int kDatabaseWindowBytes = 1800;     // read at a found game, one character each
constexpr qint64 GameFileLimitBytes = 65535;  // files of this size or more are refused

// The database relative to the program's directory, with the platform's separator.
QString databaseRelativePath();
// 1800 bytes of the database from the 0-based offset; what lies past the end of
// the file stays blanks. AppDir ends with a separator.
GameTextLoad readDatabaseGame(const QString& AppDir, qint64 offset);
// The whole file, below 65535 bytes. It is opened for reading only.
GameTextLoad readGameFile(const QString& LastFile);
