#include "programs/search_program/TarnelSettings.h"

#include "qt/shared_ui/SettingsItems.h"

#include <QFile>

namespace {

// Far more than 32,767 entries need. What follows the terminator is ignored,
// so a longer file is read only this far.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
// Memory indexes are 16-bit.
constexpr size_t kMaxEntries = 32767;

}  // namespace

bool TarnelSettings::accepts(Place place, int value)
{
    return place == TextHeight || place == TextWidth ? value > 0 : value > kNotRecorded;
}

namespace {

// Reads the items into `reading` up to the terminator or the first fault;
// false at a fault.
bool readItems(SettingsItemReader& items, TarnelSettingsReading& reading)
{
    TarnelSettings& settings = reading.settings;
    for (int i = 0; i < TarnelSettings::PlaceCount; ++i) {
        const std::optional<int> value = items.nextNumber();
        if (!value)
            return false;
        ++reading.placesRead;
        const auto place = static_cast<TarnelSettings::Place>(i);
        if (TarnelSettings::accepts(place, *value))
            settings.places[i] = *value;
    }

    const std::optional<QString> chosen = items.next();
    if (!chosen)
        return false;
    for (;;) {
        const std::optional<int> offset = items.nextNumber();
        const std::optional<QString> name = items.next();
        if (!offset || !name)
            return false;
        if (*offset < 0)
            break;
        if (settings.entries.size() == kMaxEntries)
            return false;
        settings.entries.emplace_back(*offset, *name);
    }
    settings.chosenName = *chosen;
    return true;
}

}  // namespace

TarnelSettingsReading readTarnelSettings(const QString& path)
{
    TarnelSettingsReading reading;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return reading;
    SettingsItemReader items(file.read(MaxFileSize));
    const bool complete = readItems(items, reading);
    reading.outcome = complete ? TarnelSettingsReading::Complete : TarnelSettingsReading::Incorrect;
    // Entries read before a fault stay, and are written back as they came too.
    reading.settings.originalNames = items.originals();
    return reading;
}

bool writeTarnelSettings(const QString& path, const TarnelSettings& settings)
{
    SettingsItemWriter out;
    for (int value : settings.places)
        out.number(value).endLine();
    out.text(settings.chosenName, settings.originalNames).endLine();
    for (const auto& [offset, name] : settings.entries)
        if (offset >= 0)
            out.number(offset).text(name, settings.originalNames).endLine();
    out.number(-1).text(QStringLiteral("nic")).endLine();

    return out.save(path);
}
