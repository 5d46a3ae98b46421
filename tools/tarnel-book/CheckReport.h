#pragma once
// What --check tells the user about a database.

#include "lib/book/BookCheck.h"

#include <ostream>
#include <string>

namespace book {

void printCheckReport(std::ostream& out, const std::string& path, const CheckResult& result);

}  // namespace book
