/*
 * Typed wrappers that turn each control method into an EM_ message, packing arguments into WPARAM
 * and LPARAM and casting the result back. Structures travel as pointers, often to locals, which
 * works because SendMessage returns only once the message has been handled. LoadRichEdit2 stands
 * apart and loads the library that registers the window class.
 */
#include "RichEditCtrl.h"

#include <vector>

namespace loom {

bool LoadRichEdit2() {
    // The static is initialised by the first call only, so a failed load is remembered too. The
    // handle is not released here, which keeps the library loaded.
    static const HMODULE module = ::LoadLibraryA("riched20.dll");
    return module != nullptr;
}

} // namespace loom

DWORD CRichEditCtrl::SetEventMask(DWORD mask) {
    return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask)));
}

void CRichEditCtrl::SetSel(long start, long end) {
    CHARRANGE range{start, end};
    SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT2A& format) {
    // The control tells the structure's version by its size; the caller still sets dwMask to
    // choose which members apply.
    format.cbSize = sizeof(format);
    return static_cast<BOOL>(
        SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
}

void CRichEditCtrl::ReplaceSel(const char* text, BOOL canUndo) {
    SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
}

void CRichEditCtrl::LineScroll(int lines, int chars) {
    // The message takes the horizontal count in WPARAM and the vertical one in LPARAM, the reverse
    // of the parameter order.
    SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), lines);
}

int CRichEditCtrl::GetFirstVisibleLine() {
    return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE, 0, 0));
}

int CRichEditCtrl::GetLineCount() {
    return static_cast<int>(SendMessage(EM_GETLINECOUNT, 0, 0));
}

int CRichEditCtrl::LineIndex(int line) {
    return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line), 0));
}

long CRichEditCtrl::LineFromChar(long index) {
    return static_cast<long>(SendMessage(EM_EXLINEFROMCHAR, 0, index));
}

CPoint CRichEditCtrl::PosFromChar(long index) {
    POINTL point{0, 0};
    SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), index);
    return CPoint(static_cast<int>(point.x), static_cast<int>(point.y));
}

int CRichEditCtrl::CharFromPos(CPoint point) {
    POINTL at{point.x, point.y};
    return static_cast<int>(SendMessage(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&at)));
}

void CRichEditCtrl::GetRect(LPRECT rect) {
    SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(rect));
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL useSystem, COLORREF colour) {
    return static_cast<COLORREF>(
        SendMessage(EM_SETBKGNDCOLOR, useSystem, static_cast<LPARAM>(colour)));
}

void CRichEditCtrl::RequestResize() {
    SendMessage(EM_REQUESTRESIZE, 0, 0);
}

BOOL CRichEditCtrl::SetOLECallback(IRichEditOleCallback* callback) {
    return static_cast<BOOL>(SendMessage(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(callback)));
}

CString CRichEditCtrl::GetTextRange(long first, long last) {
    // Also catches a last of -1, so that value does not mean "to the end" here.
    if (last < first) return CString();
    // Two bytes per character leave room for double-byte ANSI text, plus a terminator: 3 to 8
    // gives 12 bytes. The zero fill yields an empty string if nothing is written.
    std::vector<char> buffer(static_cast<size_t>(last - first) * 2 + 2, '\0');
    TEXTRANGEA range{};
    range.chrg.cpMin = first;
    range.chrg.cpMax = last;
    range.lpstrText = buffer.data();
    SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    return CString(buffer.data());
}

long CRichEditCtrl::GetTextLength() {
    // Without GTL_USECRLF a paragraph break counts as one character.
    GETTEXTLENGTHEX info{GTL_DEFAULT, CP_ACP};
    return static_cast<long>(SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&info), 0));
}

CRichEditCtrl::~CRichEditCtrl() = default;
