/*
 * Reads and writes the settings file as four numbers followed by one text item, in the same order,
 * through SettingsItemReader and SettingsItemWriter.
 */
#include "programs/file_player/LisvorSettings.h"

#include "qt/shared_ui/SettingsItems.h"

#include <QFile>

namespace {

// Four numbers and one path (a few KB at most) are all the file holds; what
// lies beyond this many bytes is never read.
constexpr qint64 ReadLimitBytes = 64 * 1024;

}  // namespace

LisvorSettingsReading readLisvorSettings(const QString& path)
{
    LisvorSettingsReading reading;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return reading;

    // Any early return from here on reports a fault, with the values read so far kept.
    reading.outcome = LisvorSettingsReading::Incorrect;
    SettingsItemReader items(file.read(ReadLimitBytes));
    LisvorSettings& settings = reading.settings;
    for (int* place : {&settings.MainTop, &settings.MainLeft, &settings.BoardTop, &settings.BoardLeft}) {
        const std::optional<int> value = items.nextNumber();
        if (!value)
            return reading;
        // Values of -100 or less leave the default, so -250 in the file reads as -100.
        if (*value > LisvorSettings::kNotRecorded)
            *place = *value;
    }
    const std::optional<QString> lastFile = items.next();
    if (!lastFile)
        return reading;
    settings.LastFile = *lastFile;
    reading.outcome = LisvorSettingsReading::Complete;
    return reading;
}

// Values are written as they stand, in reading order, so a round trip gives back the same
// settings.
bool writeLisvorSettings(const QString& path, const LisvorSettings& settings)
{
    SettingsItemWriter out;
    for (int value : {settings.MainTop, settings.MainLeft, settings.BoardTop, settings.BoardLeft})
        out.number(value).endLine();
    out.text(settings.LastFile).endLine();

    return out.save(path);
}
