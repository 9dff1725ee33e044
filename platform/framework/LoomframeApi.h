// Export macro of Loomframe, the application framework DLL. Every window
// module (qtz.exe, Tovarin.exe, qtzWickbox.dll) links the one DLL, so the
// window objects they pass between each other share one set of classes, one
// window procedure and one per-thread state. In the host build the portable
// part (CString, CStringArray, geometry) is a static library and the macro is
// empty.
#pragma once

#if defined(_WIN32) && defined(LOOMFRAME_BUILD)
#define LOOMFRAME_API __declspec(dllexport)
#elif defined(_WIN32) && defined(LOOMFRAME_IMPORT)
#define LOOMFRAME_API __declspec(dllimport)
#else
#define LOOMFRAME_API
#endif
