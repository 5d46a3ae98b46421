#pragma once

#include "qt/shared_ui/ProgramInfo.h"

// The Tarnel program's title, version information and icon.
ProgramInfo tarnelProgramInfo();
