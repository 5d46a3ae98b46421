#pragma once

#include "ProgramInfo.h"

/// The Tarnel program's title, version information and icon.
ProgramInfo tarnelProgramInfo();
