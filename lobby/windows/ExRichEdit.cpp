/*
 * Breaks a chat line into plain runs and face codes and appends them to the history. Each code is
 * looked up in the face map, and its file is embedded as a picture; if that fails, the code goes
 * in as plain text in the line's colour. The face map must be set first, or AppendText shows
 * nothing.
 */
#include "ExRichEdit.h"

#include "GifEmbed.h"
#include "RoomChatText.h"
#include "SkinStringMap.h"

#include <cstring>
#include <string>

namespace {

// The system allocates the text, so it is released with LocalFree after copying. A code without a
// system text is shown in hexadecimal.
CString Describe(HRESULT result) {
    char* text = nullptr;
    ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    CString description;
    if (text) {
        description = text;
        ::LocalFree(text);
    } else {
        description.Format("COM error 0x%08X", static_cast<unsigned>(result));
    }
    return description;
}

} // namespace

BEGIN_MESSAGE_MAP(CExRichEdit, CRichEditCtrl)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CExRichEdit::OnSetFocus(CWnd*) {
    Default();
}

int CExRichEdit::AppendText(const char* text, COLORREF colour) {
    CAutoLock<CCirSecLock> guard(this);
    if (!m_faceMap || !text || !*text) return -1;
    roomchat::SplitFaceCodes(
        text,
        [this](const std::string& code) {
            return std::string(m_faceMap->Lookup(code.c_str()).GetString());
        },
        [&](const std::string& plain) { AppendPlainText(plain.c_str(), colour); },
        [&](const std::string& code, const std::string& file) {
            if (!InsertGif(file.c_str())) AppendPlainText(code.c_str(), colour);
        });
    return 0;
}

void CExRichEdit::AppendPlainText(const char* text, COLORREF colour) {
    // With nothing selected, the format applies to the text inserted next and leaves earlier lines
    // alone.
    SetSel(-1, -1);
    CHARFORMAT2A format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_COLOR | CFM_CHARSET;
    // In twips: 200 / 20 = 10 points.
    format.yHeight = 200;
    format.crTextColor = colour;
    format.bCharSet = GB2312_CHARSET;
    // The structure starts zeroed, so the last byte left out here stays the terminator.
    std::strncpy(format.szFaceName, "宋体", LF_FACESIZE - 1);
    SetSelectionCharFormat(format);
    SetSel(-1, -1);
    ReplaceSel(text, FALSE);
}

int CExRichEdit::InsertGif(const char* file) {
    const HRESULT result = imageole::InsertGif(m_hWnd, file);
    if (SUCCEEDED(result)) return 1;
    // Boxes here would stack up under the store lock, one per face of
    // every line: the first failure is told once, and the codes stay text.
    if (!m_gifFailureReported) {
        m_gifFailureReported = 1;
        if (m_onGifFailure) m_onGifFailure(Describe(result));
    }
    return 0;
}

void CExRichEdit::ScrollToEnd() {
    PostMessage(WM_VSCROLL, SB_BOTTOM, 0);
}

void CExRichEdit::ClearAll() {
    SendMessage(EM_HIDESELECTION, TRUE, 0);
    // A read-only control ignores WM_CLEAR, so the flag is lifted for the deletion and put back
    // afterwards.
    SendMessage(EM_SETREADONLY, FALSE, 0);
    SetSel(0, -1);
    SendMessage(WM_CLEAR, 0, 0);
    SetSel(-1, -1);
    SendMessage(EM_SETREADONLY, TRUE, 0);
    SendMessage(EM_HIDESELECTION, FALSE, 0);
}

int CExRichEdit::IsGifControlAvailable() {
    return SUCCEEDED(imageole::ProbeGifControl()) ? 1 : 0;
}
