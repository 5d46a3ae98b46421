/*
 * Asks the system whether a stdio stream's descriptor is a terminal.
 */
#include "lib/system/Terminal.h"

#include <unistd.h>

namespace sys {

bool isTerminal(std::FILE* stream)
{
    return ::isatty(::fileno(stream)) == 1;
}

}  // namespace sys
