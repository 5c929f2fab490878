#pragma once
// The program's version, as the title and the about box show it.
#include "lumvex_version.h"

namespace lumvex {

struct ProgramVersion {
    int major = kVersionMajor, minor = kVersionMinor, revision = kVersionRevision;
};

}  // namespace lumvex
