#pragma once
// The final report of a build, for the user.

#include "lib/book/BuildStats.h"

#include <ostream>
#include <string>

namespace book {

void printBuildReport(std::ostream& out, const BuildStats& stats, const std::string& target, bool written,
                      double seconds);

}  // namespace book
