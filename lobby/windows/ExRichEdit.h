// CExRichEdit: the room chat's history, a read-only rich edit that shows
// received lines in their colours and turns face codes into embedded
// animated pictures (the object of "ImageOle.dll").
//
// Threads: the user-interface thread; the view's lock guards AppendText.
#pragma once

#include "CString.h"
#include "CirSecLock.h"
#include "RichEditCtrl.h"

#include <functional>

class CSkinStringMap;

class CExRichEdit : public CRichEditCtrl, public CCirSecLock {
public:
    // The face code to picture file map (not owned).
    void SetFaceMap(CSkinStringMap* map) { m_faceMap = map; }
    CSkinStringMap* GetFaceMap() const { return m_faceMap; }

    // The text with its face codes as pictures, in colour: 0; -1 without a
    // face map or for an empty text (nothing is shown then). A face that
    // cannot be embedded stays text.
    int AppendText(const char* text, COLORREF colour);
    // The text at the end in "宋体" 10 points, in colour, not undoable.
    void AppendPlainText(const char* text, COLORREF colour);
    // Embeds the picture file at the caret: 1, or 0 on a COM failure, which
    // goes to the failure handler the first time only.
    int InsertGif(const char* file);
    void ScrollToEnd();
    void ClearAll();
    // Whether the animated-picture object can be created and answers its
    // loading interface: 1 or 0.
    static int IsGifControlAvailable();

    // Told once, with the error's description, when a face cannot be
    // embedded; the chat goes on without pictures.
    void SetGifFailureHandler(std::function<void(const CString&)> handler) {
        m_onGifFailure = std::move(handler);
    }

protected:
    void OnSetFocus(CWnd* old);
    DECLARE_MESSAGE_MAP()

private:
    CSkinStringMap* m_faceMap = nullptr;
    std::function<void(const CString&)> m_onGifFailure;
    int m_gifFailureReported = 0;
};
