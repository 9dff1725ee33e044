// CRichEditCtrl: a rich edit 2.0 control ("RichEdit20A", usually a
// template's, bound through DDX_Control). LoadRichEdit2 must have run before
// a window holding one is created (CreateFromTemplate does not load it).
//
// Threads: the thread of the window, as for every CWnd.
#pragma once

#include "Geometry.h"
#include "LoomframeApi.h"
#include "Wnd.h"

#include <richedit.h>
#include <richole.h>

namespace loom {
// Loads the rich edit 2.0 library once for the process; true when it is there.
LOOMFRAME_API bool LoadRichEdit2();
} // namespace loom

class LOOMFRAME_API CRichEditCtrl : public CWnd {
public:
    ~CRichEditCtrl() override;

    DWORD SetEventMask(DWORD mask);
    void SetSel(long start, long end);
    BOOL SetSelectionCharFormat(CHARFORMAT2A& format);
    // EM_REPLACESEL; canUndo FALSE keeps it out of the undo buffer.
    void ReplaceSel(const char* text, BOOL canUndo = FALSE);
    void LineScroll(int lines, int chars = 0);
    int GetFirstVisibleLine();
    int GetLineCount();
    int LineIndex(int line);
    long LineFromChar(long index);
    CPoint PosFromChar(long index);
    int CharFromPos(CPoint point);
    void GetRect(LPRECT rect);
    COLORREF SetBackgroundColor(BOOL useSystem, COLORREF colour);
    void RequestResize();
    BOOL SetOLECallback(IRichEditOleCallback* callback);
    // The text of a character range.
    CString GetTextRange(long first, long last);
    long GetTextLength();
};
