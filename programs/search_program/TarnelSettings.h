#pragma once

#include "qt/shared_ui/SettingsItems.h"

#include <QString>
#include <array>
#include <utility>
#include <vector>

// The Tarnel program's settings file pamet.pam: ten places (twips, the board's
// in pixels; -100 = not recorded), the name chosen in the memory list, the
// memory entries and the terminator line -1,"nic".
struct TarnelSettings {
    enum Place {
        MainTop,
        MainLeft,
        TextTop,
        TextLeft,
        TextHeight,
        TextWidth,
        MemWinTop,
        MemWinLeft,
        BoardTop,
        BoardLeft,
        PlaceCount
    };
    static constexpr int kNotRecorded = -100;

    std::array<int, PlaceCount> places;
    QString chosenName;
    std::vector<std::pair<int, QString>> entries;  // offset, name
    // Names read in a Windows code page: written back as the bytes they came as.
    OriginalTexts originalNames;

    TarnelSettings() { places.fill(kNotRecorded); }

    // Whether a read value of this line is taken: places above -100, sizes above 0.
    static bool accepts(Place place, int value);
};

// What reading the file gave. `settings` holds every value read before a
// fault; places that failed their test, or were not reached, stay -100.
struct TarnelSettingsReading {
    enum Outcome { Missing, Incorrect, Complete };
    Outcome outcome = Missing;
    TarnelSettings settings;
    int placesRead = 0;  // lines 1 to 10 that were read as numbers
};

// Reads the file at this path.
TarnelSettingsReading readTarnelSettings(const QString& path);
// Writes the whole file (replacing it only once it is written completely).
// False when it cannot be written.
bool writeTarnelSettings(const QString& path, const TarnelSettings& settings);
