/*
 * Reads and writes the Tarnel settings file through the shared item reader and writer: one number
 * per place, then the chosen name, then offset-and-name entries ended by an entry with a negative
 * offset. readTarnelSettings leaves the outcome at its default when the file cannot be opened,
 * sets it to Incorrect once it opens, and sets Complete only after the ending entry is read.
 * writeTarnelSettings writes the same order, so a file it writes reads back.
 */
#include "search_program/TarnelSettings.h"

#include "shared_ui/SettingsItems.h"

#include <QFile>

namespace {

// Far more than 32,767 entries need; a larger file is not one we wrote.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
// Memory indexes are 16-bit.
constexpr size_t MaxEntries = 32767;

}  // namespace

bool TarnelSettings::accepts(Place place, int value)
{
    // TextHeight and TextWidth need a positive value; every other place takes anything above
    // NotRecorded. A rejected value is skipped, and that place keeps its default.
    return place == TextHeight || place == TextWidth ? value > 0 : value > NotRecorded;
}

TarnelSettingsReading readTarnelSettings(const QString& path)
{
    TarnelSettingsReading reading;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return reading;

    reading.outcome = TarnelSettingsReading::Incorrect;
    // Reading one byte past the limit tells an oversized file apart from one exactly at the limit.
    const QByteArray data = file.read(MaxFileSize + 1);
    if (data.size() > MaxFileSize)
        return reading;
    SettingsItemReader items(data);

    TarnelSettings& settings = reading.settings;
    for (int i = 0; i < TarnelSettings::PlaceCount; ++i) {
        const std::optional<int> value = items.nextNumber();
        if (!value)
            return reading;
        ++reading.placesRead;
        const auto place = static_cast<TarnelSettings::Place>(i);
        if (TarnelSettings::accepts(place, *value))
            settings.places[i] = *value;
    }

    const std::optional<QString> chosen = items.next();
    if (!chosen)
        return reading;
    for (;;) {
        const std::optional<int> offset = items.nextNumber();
        const std::optional<QString> name = items.next();
        if (!offset || !name)
            return reading;
        if (*offset < 0)
            break;
        // Checked before adding, so at most MaxEntries entries are kept; one entry more makes the
        // whole reading Incorrect.
        if (settings.entries.size() == MaxEntries)
            return reading;
        settings.entries.emplace_back(*offset, *name);
    }
    // The chosen name is stored only once the list has ended properly.
    settings.chosenName = *chosen;
    reading.outcome = TarnelSettingsReading::Complete;
    return reading;
}

bool writeTarnelSettings(const QString& path, const TarnelSettings& settings)
{
    SettingsItemWriter out;
    for (int value : settings.places)
        out.number(value).endLine();
    out.text(settings.chosenName).endLine();
    for (const auto& [offset, name] : settings.entries)
        if (offset >= 0)
            out.number(offset).text(name).endLine();
    out.number(-1).text(QStringLiteral("nic")).endLine();

    return out.save(path);
}
