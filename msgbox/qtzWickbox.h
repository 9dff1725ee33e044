// qtzWickbox: the card-game client's message boxes.
//
// MyMessageBox shows a modal, skinned message box and returns the button
// chosen: IDOK (1), IDYES (6), IDNO (7); IDCANCEL (2) when Escape or closing
// the window ends it; -1 when the box cannot be created.
//   text      lines separated by "\n"; null counts as empty
//   caption   drawn in the title band; null or "" draws none
//   type      bit 0x4: buttons 是/否, else one button 确定;
//             (type & 0x30) == 0x30: the exclamation icon; other bits ignored
//   timeoutSeconds  > 0: a countdown "(n)" under the text; at 0 the box
//             answers IDNO (是/否 box) or IDOK by itself
//   parent    owner of the modal box; null lets the framework pick it
//
// One box is current per thread: asking for a box on a thread that already
// shows one hides that one, which then answers by itself one second later
// (its caller sees the answer when the new box has closed). A box shown by
// another thread is never touched.
//
// Threads: any thread may call it; the box runs its modal loop on the
// calling thread (which needs no window of its own).
#pragma once

#include <windows.h>

class CWnd;

#if defined(QTZWICKBOX_BUILD)
#define QTZWICKBOX_API __declspec(dllexport)
#else
#define QTZWICKBOX_API __declspec(dllimport)
#endif

extern "C" QTZWICKBOX_API int MyMessageBox(const char* text, const char* caption, UINT type,
                                           int timeoutSeconds, CWnd* parent);
