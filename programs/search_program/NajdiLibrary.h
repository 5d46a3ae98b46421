#pragma once

#include "lib/search_library/Najdi.h"
#include "programs/search_program/GameFinder.h"

#include <QString>

// Calls this Najdi_ with the seven criteria as the library takes them.
GameFinder finderFor(NajdiFunction najdi);

// Loads the search library from ../Release relative to the current directory
// (at the first search; it stays loaded) and binds Najdi_ by name. Gives an
// empty finder when the library or the routine is missing; `shownPath` then
// tells which library was looked for.
GameFinder loadNajdi(QString* shownPath);
