#pragma once

#include <QIcon>
#include <QString>

// What a program says of itself: its build title, version information and icon.
struct ProgramInfo {
    QString title;        // "Tarnel" or "Lisvor", the same word as the main window's title text
    QString description;  // the file description of the version information
    QString copyright;
    QIcon icon;

    // "1.0.0": major, minor and revision of the build.
    static QString version();
};

// The program's icon: a chess piece glyph drawn on a transparent square.
QIcon pieceIcon(QChar glyph);
