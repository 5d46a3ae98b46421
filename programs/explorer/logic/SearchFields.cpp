/*
 * Turns the search bar's fields into a pgn_scan::Query and keeps them in settings. toQuery adds
 * one text condition per non-empty field with the chosen match mode and case rule, except Result,
 * which is always matched exactly. It also adds one year range built from the two year fields.
 * save and load keep every field under the "search" group, pairing the nine text fields with kKeys
 * by position.
 */
#include "programs/explorer/logic/SearchFields.h"

#include "lib/pgn_scan/Query.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>

namespace {

// The order must match the value arrays in save and load, which both loop over exactly nine
// entries.
const char* const kKeys[] = {"white", "black", "player", "event", "site", "eco", "yearFrom", "yearTo", "result"};

}  // namespace

bool SearchFields::toQuery(pgn_scan::Query& query, QString& error) const
{
    // The query is reset first, so nothing of an earlier query stays in it.
    query = {};
    // StartsWith maps to pgn_scan's Prefix.
    const pgn_scan::Match mode = match == Match::Contains ? pgn_scan::Match::Contains
                                : match == Match::Exact  ? pgn_scan::Match::Exact
                                                         : pgn_scan::Match::Prefix;
    const auto addTag = [&](const char* tag, const QString& text, bool names) {
        if (text.isEmpty())
            return;
        query.texts.push_back(pgn_scan::tagCondition(tag, text.toStdString(), mode, ignoreCase));
        // Only White and Black take the playerNames setting; Event, Site and ECO are passed false.
        query.texts.back().playerNames = names && playerNames;
    };
    addTag("White", white, true);
    addTag("Black", black, true);
    addTag("Event", event, false);
    addTag("Site", site, false);
    addTag("ECO", eco, false);
    if (!player.isEmpty()) {
        query.texts.push_back(pgn_scan::playerCondition(player.toStdString(), mode, ignoreCase));
        query.texts.back().playerNames = playerNames;
    }
    if (!result.isEmpty())
        query.texts.push_back(pgn_scan::tagCondition("Result", result.toStdString(), pgn_scan::Match::Exact));

    if (!yearFrom.isEmpty() || !yearTo.isEmpty()) {
        // The two fields are joined with a dash, an empty side staying empty: "1990" and nothing
        // give "1990-". Whether an open end is accepted is left to parseRange.
        const auto range = pgn_scan::parseRange((yearFrom + QLatin1Char('-') + yearTo).toStdString());
        if (!range) {
            // An empty side shows as an ellipsis in the message.
            error = QCoreApplication::translate("SearchFields", "The years %1 to %2 are not a range of years.")
                        .arg(yearFrom.isEmpty() ? QStringLiteral("\u2026") : yearFrom,
                             yearTo.isEmpty() ? QStringLiteral("\u2026") : yearTo);
            return false;
        }
        query.ranges.push_back({pgn_scan::RangeOf::Year, *range});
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
    settings.setValue(QStringLiteral("match"), int(match));
    settings.setValue(QStringLiteral("playerNames"), playerNames);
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
    // Missing keys give the struct's own defaults: case kept, StartsWith, player names on.
    fields.ignoreCase = settings.value(QStringLiteral("ignoreCase"), false).toBool();
    // A stored number outside 0..2 is clamped, which relies on the enumerators being StartsWith,
    // Contains, Exact in that order.
    fields.match = Match(std::clamp(settings.value(QStringLiteral("match"), 0).toInt(), 0, 2));
    fields.playerNames = settings.value(QStringLiteral("playerNames"), true).toBool();
    settings.endGroup();
    return fields;
}
