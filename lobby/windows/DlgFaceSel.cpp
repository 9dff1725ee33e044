// clang-format off
#include "DlgFaceSel.h"
#include <gdiplus.h>
// clang-format on

#include "FaceImage.h"
#include "PaintDC.h"
#include "RoomChatText.h"
#include "SkinStringMap.h"
#include "resource.h"

#include <cstring>

// Builds one FaceImage per usable entry of the face map at start, draws them through a back buffer
// and sends the code of a clicked face to the receiver. Mouse moves set m_hovered on the faces;
// the frame timer reads it to step the animation, and painting reads it to pick the preview. The
// map is read in OnInitDialog, so it must be set before the window is created, while the receiver
// is looked up at the click. A choice or a lost focus hides the window and keeps the faces loaded.
BEGIN_MESSAGE_MAP(CDlgFaceSel, CDialog)
ON_WM_KILLFOCUS()
ON_WM_RBUTTONDOWN()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgFaceSel::CDlgFaceSel() : CDialog(IDD_FACESEL, nullptr) {}

CDlgFaceSel::~CDlgFaceSel() {
    FreeFaces();
}

void CDlgFaceSel::FreeFaces() {
    for (FaceImage* face : m_faces)
        delete face;
    m_faces.clear();
}

BOOL CDlgFaceSel::OnInitDialog() {
    CDialog::OnInitDialog();
    FreeFaces();
    if (m_faceMap && m_faceMap->GetCount() > 0) {
        int index = 0;
        for (const auto& entry : m_faceMap->Entries()) {
            // A face that does not load still takes its cell.
            const auto origin = roomchat::FaceCellOrigin(index++);
            CRect cell(origin.first, origin.second, origin.first + roomchat::kFaceCell,
                       origin.second + roomchat::kFaceCell);
            // Faces that fail to load are left out of m_faces, so the other handlers need no
            // check; an index in the list may differ from the cell number.
            auto* face = new FaceImage;
            if (face->Init(entry.second.c_str(), entry.first.c_str(), cell))
                m_faces.push_back(face);
            else
                delete face;
        }
    }
    SetTimer(kFrameTimer, kFrameTime);
    return TRUE;
}

void CDlgFaceSel::OnCancel() {
    // The base handler is not called: the window and its loaded faces stay for the next showing.
    ShowWindow(SW_HIDE);
}

void CDlgFaceSel::OnKillFocus(CWnd*) {
    Default();
    ShowWindow(SW_HIDE);
}

void CDlgFaceSel::OnRButtonDown(UINT, CPoint) {
    ShowWindow(SW_HIDE);
    Default();
}

BOOL CDlgFaceSel::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CDlgFaceSel::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC& back = m_back.Prepare(dc, client.Size());
    back.FillSolidRect(&client, RGB(255, 255, 255));
    FaceImage* preview = nullptr;
    for (FaceImage* face : m_faces) {
        face->Draw(&back);
        if (face->m_hovered) preview = face;
    }
    if (preview && preview->GetImage()) {
        // A face of the left half shows its preview at the right.
        const int width = static_cast<int>(preview->GetImage()->GetWidth());
        // In a client 400 wide, an 80 wide preview goes to x = 310 for a face whose left is 200,
        // and to x = 10 from 201 on, so it keeps away from the hovered face.
        const int x =
            preview->GetRect().left <= client.Width() / 2 ? client.Width() - width - 10 : 10;
        preview->DrawPreview(&back, x, 10);
    }
    m_back.Present(dc, client);
}

void CDlgFaceSel::OnMouseMove(UINT, CPoint point) {
    bool changed = false;
    for (FaceImage* face : m_faces) {
        const int hovered = face->HitTest(point);
        if (hovered && !face->m_hovered) changed = true;
        face->m_hovered = hovered;
    }
    if (changed) Invalidate(FALSE);
}

void CDlgFaceSel::OnLButtonDown(UINT, CPoint point) {
    for (FaceImage* face : m_faces) {
        if (!face->HitTest(point)) continue;
        std::memset(m_code, 0, sizeof(m_code));
        // Copies at most 63 bytes, which leaves the terminating zero. SendMessage returns after
        // the receiver has handled the code, so a member buffer is enough.
        std::strncpy(m_code, face->GetName(), sizeof(m_code) - 1);
        if (m_receiver && m_receiver->GetSafeHwnd())
            m_receiver->SendMessage(WM_LOBBY_FACE_CHOSEN, 0, reinterpret_cast<LPARAM>(m_code));
        ShowWindow(SW_HIDE);
        break;
    }
    Default();
}

void CDlgFaceSel::OnTimer(UINT_PTR id) {
    if (id != kFrameTimer) return;
    bool moved = false;
    for (FaceImage* face : m_faces) {
        if (!face->m_hovered) continue;
        face->NextFrame();
        moved = true;
    }
    // Without a hovered face a tick causes no repaint.
    if (moved) Invalidate(FALSE);
}

void CDlgFaceSel::OnDestroy() {
    KillTimer(kFrameTimer);
    CDialog::OnDestroy();
}
