// What the two programs' hyperlink controls and the lobby's image buttons
// share: the hand cursor, the texts of the shell's error results, the
// browser command found in the registry, and which addresses are web
// addresses.
//
// Threads: any; the cursor belongs to the thread that uses it.
#pragma once

#include "CString.h"

#include <windows.h>

namespace hyperlink {

// A copy of cursor 106 (the hand) of the Windows folder's "\winhlp32.exe",
// or null when there is none (the caller keeps the normal cursor). The
// caller destroys the copy with DestroyCursor.
HCURSOR LoadHandCursor();

// The text shown for a shell error result: "Unable to open hyperlink:\n\n"
// is not part of it.
CString ErrorText(int code);

// The browser's open command cut where its address argument begins: at the
// first "%1" in double quotes (the opening quote included), else at the
// first %1, else whole.
CString CutBrowserCommand(const char* command);

} // namespace hyperlink
