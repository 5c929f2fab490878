#pragma once
// What the decode helper is started with so that it may do less than the viewer: the
// viewer's own token with its privileges dropped and its integrity level lowered. A process
// at low integrity still reads what its user may read, but writes nothing of the user's
// (files, most of the registry, temporary folders), cannot touch the viewer's process or
// send its windows messages.
#include <windows.h>

#include <string>

#include "win32/handles.h"

namespace lumvex::win {

// Integrity levels, as the last part of their labels (S-1-16-N).
inline constexpr long kLowIntegrity = SECURITY_MANDATORY_LOW_RID;
inline constexpr long kMediumIntegrity = SECURITY_MANDATORY_MEDIUM_RID;

// A primary token for a child of this process: this process's own, every privilege but the
// least dropped (where the platform does that), at low integrity. Null when a step is
// refused: the child is then started as this process is.
unique_kernel LoweredToken();

// The integrity level a token carries, or a process's token; -1 when none is reported.
long TokenIntegrity(HANDLE token);
long ProcessIntegrity(HANDLE process);

// This program's folder among those a process at low integrity may write (below the user's
// LocalLow folder); empty when the platform names none.
std::wstring LowIntegrityCacheFolder();

}  // namespace lumvex::win
