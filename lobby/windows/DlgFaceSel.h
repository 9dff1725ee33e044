// CDlgFaceSel: the room chat's face picker (template 148), a small bordered
// pop-up grid of the skin's faces owned by the right pane. A click on a
// face hands its code to the pane (message 3032) and hides the picker; a
// right click, losing the focus or cancel hide it too. Hovered faces move
// in a preview.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "Dialog.h"

#include <vector>

class CSkinStringMap;
class FaceImage;

// Message 3032 to the right pane: wParam 0, lParam the chosen face's code
// (the picker's own zero-filled 64-byte block, valid during the call).
const UINT WM_LOBBY_FACE_CHOSEN = 3032;

class CDlgFaceSel : public CDialog {
public:
    static const UINT_PTR kFrameTimer = 1;
    static const UINT kFrameTime = 300;

    CDlgFaceSel();
    ~CDlgFaceSel() override;

    void SetFaceMap(CSkinStringMap* map) { m_faceMap = map; }
    // The right pane that a chosen face goes to.
    void SetReceiver(CWnd* pane) { m_receiver = pane; }
    const std::vector<FaceImage*>& Faces() const { return m_faces; }

    // A preset place (both -1: the owner places the picker).
    int m_x = -1;
    int m_y = -1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void OnKillFocus(CWnd* next);
    void OnRButtonDown(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FreeFaces();

    CSkinStringMap* m_faceMap = nullptr;
    CWnd* m_receiver = nullptr;
    std::vector<FaceImage*> m_faces;
    char m_code[64] = {};
    CBackBuffer m_back;
};
