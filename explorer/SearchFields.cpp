/*
 * Turns the search form's text fields into a pgnscan query, and keeps them in QSettings. toQuery
 * rebuilds the query from scratch on each call. It adds one text condition for each non-empty
 * field, and one year range when either bound is given. save and load write and read the same nine
 * keys under the "search" group, matched by position with kKeys, plus the ignoreCase flag.
 */
#include "explorer/SearchFields.h"

#include "pgn_scan/Query.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

// Settings keys, in the same order as the field pointer arrays in save and load. Both loops index
// the keys and the fields with the same i, so the three lists must stay in step and hold nine
// entries each.
const char* const kKeys[] = {"white", "black", "player", "event", "site", "eco", "yearFrom", "yearTo", "result"};

}  // namespace

bool SearchFields::toQuery(pgnscan::Query& query, QString& error) const
{
    // Clearing first means conditions from an earlier call never carry over into this one.
    query = {};
    const auto addTag = [&](const char* tag, const QString& text) {
        if (!text.isEmpty())
            query.texts.push_back(pgnscan::tagCondition(tag, text.toStdString(), pgnscan::Match::Prefix, ignoreCase));
    };
    addTag("White", white);
    addTag("Black", black);
    addTag("Event", event);
    addTag("Site", site);
    addTag("ECO", eco);
    // Player goes through playerCondition rather than a single tag condition, with the same prefix
    // match and case flag as the tags above.
    if (!player.isEmpty())
        query.texts.push_back(pgnscan::playerCondition(player.toStdString(), pgnscan::Match::Prefix, ignoreCase));
    // Result is compared exactly, and tagCondition is called without the ignoreCase flag.
    if (!result.isEmpty())
        query.texts.push_back(pgnscan::tagCondition("Result", result.toStdString(), pgnscan::Match::Exact));

    if (!yearFrom.isEmpty() || !yearTo.isEmpty()) {
        // A missing bound leaves its side of the dash empty: yearFrom "1990" with yearTo "" gives
        // "1990-", and parseRange decides whether that is a range.
        const auto range = pgnscan::parseRange((yearFrom + QLatin1Char('-') + yearTo).toStdString());
        if (!range) {
            // The ellipsis stands for an empty bound in the message only.
            error = QCoreApplication::translate("SearchFields", "The years %1 to %2 are not a range of years.")
                        .arg(yearFrom.isEmpty() ? QStringLiteral("\u2026") : yearFrom,
                             yearTo.isEmpty() ? QStringLiteral("\u2026") : yearTo);
            // query already holds the tag conditions added above, so the caller must not use it
            // when this returns false.
            return false;
        }
        query.ranges.push_back({pgnscan::RangeOf::Year, *range});
    }
    return true;
}

void SearchFields::save(QSettings& settings) const
{
    const QString* values[] = {&white, &black, &player, &event, &site, &eco, &yearFrom, &yearTo, &result};
    settings.beginGroup(QStringLiteral("search"));
    for (int i = 0; i < 9; ++i)
        settings.setValue(QLatin1String(kKeys[i]), *values[i]);
    settings.setValue(QStringLiteral("ignoreCase"), ignoreCase);
    settings.endGroup();
}

SearchFields SearchFields::load(QSettings& settings)
{
    SearchFields fields;
    QString* values[] = {&fields.white, &fields.black,    &fields.player, &fields.event, &fields.site,
                         &fields.eco,   &fields.yearFrom, &fields.yearTo, &fields.result};
    settings.beginGroup(QStringLiteral("search"));
    for (int i = 0; i < 9; ++i)
        *values[i] = settings.value(QLatin1String(kKeys[i])).toString();
    // ignoreCase defaults to false when its key is absent; missing text keys load as empty
    // strings, which toQuery ignores.
    fields.ignoreCase = settings.value(QStringLiteral("ignoreCase"), false).toBool();
    settings.endGroup();
    return fields;
}
