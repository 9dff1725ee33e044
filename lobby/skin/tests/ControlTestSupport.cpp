/*
 * Supplies the control tests with a message-logging owner window, message pumps and one shared
 * skin. Controls send to the owner, and the test pumps and then inspects the received list.
 */
#include "ControlTestSupport.h"

#include "LobbySkin.h"
#include "SkinRes.h"
#include "SkinTestFiles.h"

#include <gtest/gtest.h>

namespace controltest {

RecordingOwner::RecordingOwner(int width, int height, int x, int y) {
    CreateEx(0, nullptr, "lobby controls", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
             CRect(x, y, x + width, y + height), nullptr, 0);
}

RecordingOwner::~RecordingOwner() {
    if (m_hWnd) DestroyWindow();
}

LRESULT RecordingOwner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Registered messages start at 0xC000 and are left out.
    if ((message >= WM_USER && message < 0xC000) || message == WM_COMMAND) {
        const Received r{message, wParam, lParam};
        if (onMessage) onMessage(r);
        received.push_back(r);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void Pump() {
    MSG msg;
    while (loom::PumpOneMessage(msg)) {
    }
}

void PumpFor(int ms) {
    const DWORD end = ::GetTickCount() + static_cast<DWORD>(ms);
    // The signed difference survives a wrap of the tick count: end 5 and now 0xFFFFFFFB still
    // leave 10 ms.
    while (static_cast<int>(end - ::GetTickCount()) > 0) {
        Pump();
        ::Sleep(5);
    }
    Pump();
}

CSkinRes* Skin() {
    // Loaded on the first call only, so a failed load is reported just in the test that made it.
    static CSkinRes* skin = [] {
        auto* s = new CSkinRes;
        EXPECT_EQ(s->Load((skintest::GeneratedSkinFolder() + "Skin.ini").c_str()), 1);
        SetLobbySkin(s);
        return s;
    }();
    return skin;
}

} // namespace controltest
