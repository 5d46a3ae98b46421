#pragma once

#include "qt/shared_ui/ProgramInfo.h"

// The Lisvor program's title, version information and icon.
ProgramInfo lisvorProgramInfo();
