/*
 * Drives the library call from tests. A Query holds a text and an on/off flag for each of the
 * seven steps, indexed by Step. callNajdi passes them as pointer, length and flag triples in that
 * order. It records the return value and the NextOffset out-parameter in a Found. Its `next`
 * starts as Unwritten, so a test can tell a call that left the out-parameter alone from one that
 * wrote -1.
 */
#pragma once

#include "lib/search_library/Najdi.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

// The seven criteria of one Najdi_ call, in tag order (Site, year, Round,
// White, Black, Result, ECO), built fluently: Query().white("Carlsen").
struct Query {
    enum Step { Site, Year, Round, White, Black, Result, Eco };

    // Sets the text and turns the step on together; steps never set keep an empty text and flag 0.
    Query& on(Step step, std::string text)
    {
        texts[step] = std::move(text);
        flags[step] = 1;
        return *this;
    }
    Query& site(std::string t) { return on(Site, std::move(t)); }
    Query& year(std::string t) { return on(Year, std::move(t)); }
    Query& round(std::string t) { return on(Round, std::move(t)); }
    Query& white(std::string t) { return on(White, std::move(t)); }
    Query& black(std::string t) { return on(Black, std::move(t)); }
    Query& result(std::string t) { return on(Result, std::move(t)); }
    Query& eco(std::string t) { return on(Eco, std::move(t)); }

    std::array<std::string, 7> texts;
    std::array<std::int32_t, 7> flags = {};
};

// What one call gave: the result and NextOffset (Unwritten when untouched).
struct Found {
    // A value the call is not expected to write, so seeing it back means NextOffset was untouched.
    static constexpr std::int32_t Unwritten = -12345;
    std::int32_t result = 0;
    std::int32_t next = Unwritten;
    // Both fields must agree, so a right result with a wrong NextOffset fails a test.
    bool operator==(const Found& o) const { return result == o.result && next == o.next; }
};

inline std::ostream& operator<<(std::ostream& out, const Found& f)
{
    return out << "{result " << f.result << ", next " << f.next << "}";
}

inline Found callNajdi(std::int32_t start, const Query& q = Query())
{
    Found found;
    // Steps that are off still pass a pointer to their empty text with length 0.
    auto text = [&](int i) { return q.texts[i].data(); };
    auto length = [&](int i) { return static_cast<std::int32_t>(q.texts[i].size()); };
    // Arguments go in tag order, each step as text, length, flag.
    found.result = Najdi_(start, &found.next, text(0), length(0), q.flags[0], text(1), length(1), q.flags[1], text(2),
                          length(2), q.flags[2], text(3), length(3), q.flags[3], text(4), length(4), q.flags[4],
                          text(5), length(5), q.flags[5], text(6), length(6), q.flags[6]);
    return found;
}
