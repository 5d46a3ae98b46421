#pragma once

#include <QString>
#include <optional>

// The count box holds the number of the chosen found game as text that the
// user may type into. These are its reading and writing rules.

// Reads the box: blanks and tabs anywhere are ignored and the longest leading
// part that forms a decimal number counts ("2x" is 2, "abc" and "" are 0,
// "3.7" is 3.7; an exponent such as "1e2" is accepted). Empty when the number
// is too large to be represented.
std::optional<double> readCountBox(const QString& text);

// Writes a number: one leading blank when it is 0 or more, a minus sign otherwise.
QString formatCount(long long value);
