#pragma once
// A comment as the move list shows it: the commands programs embed in
// comments read as people read them ("[%eval -1.5]" as "−1.5", "[%clk
// 0:03:00]" as "(0:03:00)"), those meant for a board (arrows, squares) left out.

#include <string>
#include <string_view>

std::string commentForReading(std::string_view comment);
