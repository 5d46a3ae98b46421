#pragma once

#include <QString>

// A PGN date as people read it: "1983.??.??" as "1983", "1983.05.??" as
// "May 1983", "1983.05.12" as "12 May 1983"; "?" for a date not known at all.
// A month or day that does not read (lib/pgn_text/TagValues.h) is left out;
// anything else, "19??.??.??" too, is shown as written.
QString readableDate(const QString& pgnDate);
