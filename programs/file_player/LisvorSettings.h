#pragma once

#include <QString>

// The Lisvor program's settings file pamet.pam: five lines ended by CR LF,
// MainTop and MainLeft (twips), BoardTop and BoardLeft (screen pixels), each
// -100 when not recorded, and LastFile, the chosen game file's full path, in
// double quotes.
struct LisvorSettings {
    static constexpr int kNotRecorded = -100;

    int MainTop = kNotRecorded;
    int MainLeft = kNotRecorded;
    int BoardTop = kNotRecorded;
    int BoardLeft = kNotRecorded;
    QString LastFile;
};

// What reading the file gave. `settings` holds every value read before a
// fault; a place of -100 or less, or one not reached, stays -100.
struct LisvorSettingsReading {
    enum Outcome { Missing, Incorrect, Complete };
    Outcome outcome = Missing;
    LisvorSettings settings;
};

// Reads the file at this path.
LisvorSettingsReading readLisvorSettings(const QString& path);
// Writes the whole file, replacing the old one only once the new one is
// complete. False when it cannot be written.
bool writeLisvorSettings(const QString& path, const LisvorSettings& settings);
