#pragma once

#include <QString>
#include <stdexcept>

// The numbered text table (101 to 226) that every caption, tool tip, title and
// message comes from. One data file per language, built into each program.

// The text with this number; throws std::out_of_range for a number outside the table.
QString LoadText(int number);
