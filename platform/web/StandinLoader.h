// Loads a stand-in control's DLL from the folder of Loomweb.dll.
#pragma once

#include <windows.h>

namespace loom::web {

// The export name of the stand-in DLL file, or null when the DLL or the
// export is missing. The DLL stays loaded for the process.
FARPROC StandinExport(const char* dllFile, const char* exportName);

} // namespace loom::web
