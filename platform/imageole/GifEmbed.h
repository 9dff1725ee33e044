// The container's side of the animated-picture object of ImageOle.dll: the
// test whether it can be created, and embedding a picture file in a rich
// edit 2.0 control.
//
// Threads: the rich edit's thread, with COM (OLE) initialised there.
#pragma once

#include <windows.h>

namespace imageole {

// Creates the object (any server kind) asking for IUnknown, runs it and asks
// it for IGifAnimator. S_OK when all of that succeeded, else the first
// failure; nothing is kept.
HRESULT ProbeGifControl();

// Embeds the picture file (narrow text, the system code page) as an
// animated-picture object at the caret of the rich edit: a storage in
// memory, the control's client site, a new object that loads the file,
// marked as contained, inserted below the baseline with the content aspect
// and no extent; the caret is scrolled into view and the control redrawn.
// S_OK, or the first failure (nothing is inserted then).
HRESULT InsertGif(HWND richEdit, const char* file);

} // namespace imageole
