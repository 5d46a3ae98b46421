#pragma once

#include "ProgramInfo.h"

/// The Lisvor program's title, version information and icon.
ProgramInfo lisvorProgramInfo();
