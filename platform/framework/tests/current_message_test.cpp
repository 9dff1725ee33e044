// The thread's current message: readable and replaceable, so that a
// subclassing procedure that forwards another message makes Default act on
// it; and Default inside a reflected handler.
#include "Loomframe.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by the handlers and window procedures below. A test that compares it clears it first,
// because the order of the entries is part of what is checked.
std::vector<std::string> g_log;

// Its lParam carries the new title text, which SkinProc passes on unchanged.
constexpr UINT kSkinTitle = WM_APP + 20;

// A window whose WM_SETTEXT handler logs what it sees and lets the default
// procedure set the title.
class CTitleWnd : public CWnd {
public:
    LRESULT OnSetText(WPARAM, LPARAM lParam) {
        const MSG* current = loom::GetCurrentMessage();
        g_log.push_back(std::string("handler: ") + reinterpret_cast<const char*>(lParam) +
                        (current && current->message == WM_SETTEXT ? ", current WM_SETTEXT"
                                                                   : ", current other"));
        // Default takes no arguments: the message and text it passes on come from the thread's
        // current record, so the right record must be in place when the handler runs.
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CTitleWnd, CWnd)
    ON_MESSAGE(WM_SETTEXT, &CTitleWnd::OnSetText)
END_MESSAGE_MAP()
// clang-format on

WNDPROC g_underSkin = nullptr;

// A skin's subclassing procedure over the framework's: its own message
// becomes a WM_SETTEXT handed to the window's object.
LRESULT CALLBACK SkinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSkinTitle) {
        g_log.push_back("skin forwards");
        CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
        // WindowProc is called directly here, so the record for the forwarded message has to be
        // set by hand. The scope must outlive the call: without it Default in OnSetText would have
        // no WM_SETTEXT to act on.
        loom::CurrentMessageScope forwarded(hwnd, WM_SETTEXT, 0, lParam);
        return wnd->WindowProc(WM_SETTEXT, 0, lParam);
    }
    // The replaced procedure is reached through CallWindowProcA, since the value SetWindowLongPtrA
    // returns need not be a plain function address.
    return ::CallWindowProcA(g_underSkin, hwnd, message, wParam, lParam);
}

TEST(CurrentMessage, AForwardedMessageIsTheOneDefaultActsOn) {
    g_log.clear();
    CTitleWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "before", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
    // Installed after creation, so SkinProc does not run while g_underSkin is still null. The old
    // procedure is kept for forwarding and is put back at the end of the test.
    g_underSkin = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(wnd.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinProc)));
    // Reads the title back from the window, which proves that Default really set it and not merely
    // that the handler ran.
    const auto title = [&] {
        CString text;
        wnd.GetWindowText(text);
        g_log.push_back("title " + std::string(text.GetString()));
    };
    EXPECT_EQ(loom::GetCurrentMessage(), nullptr); // no handler running
    ::SendMessageA(wnd.m_hWnd, kSkinTitle, 0, reinterpret_cast<LPARAM>("skinned"));
    // The record must be gone once the message is handled, or later code would take a finished
    // message for the current one.
    EXPECT_EQ(loom::GetCurrentMessage(), nullptr);
    title();
    ::SendMessageA(wnd.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("direct"));
    title();
    const std::vector<std::string> expected = {
        "skin forwards", "handler: skinned, current WM_SETTEXT",
        "title skinned", "handler: direct, current WM_SETTEXT",
        "title direct",
    };
    EXPECT_EQ(g_log, expected);
    ::SetWindowLongPtrA(wnd.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_underSkin));
}

TEST(CurrentMessage, SetReturnsThePreviousRecordAndScopesRestoreIt) {
    // The handle is not used as a window. It is non-null because a record without a window counts
    // as no current message.
    const MSG mine{reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234)), WM_APP, 1, 2, 0, {0, 0}};
    // The displaced record comes back by value. Its null hwnd says that nothing was current, and
    // it is kept for restoring at the end.
    const MSG none = loom::SetCurrentMessage(mine);
    EXPECT_EQ(none.hwnd, nullptr);
    {
        // The inner record hides the outer one while the block lasts; leaving the block brings
        // back the one with lParam 2.
        loom::CurrentMessageScope inner(nullptr, WM_APP + 1, 3, 4);
        EXPECT_EQ(loom::GetCurrentMessage(), nullptr); // no window: none
    }
    ASSERT_NE(loom::GetCurrentMessage(), nullptr);
    EXPECT_EQ(loom::GetCurrentMessage()->message, static_cast<UINT>(WM_APP));
    EXPECT_EQ(loom::GetCurrentMessage()->lParam, 2);
    // Putting the empty record back leaves the thread as the test found it. What comes out is the
    // record set above, with wParam 1.
    const MSG back = loom::SetCurrentMessage(none);
    EXPECT_EQ(back.wParam, 1u);
    EXPECT_EQ(loom::GetCurrentMessage(), nullptr);
}

// A control class of its own (not the framework's) that answers the
// reflected notifications it is given.
constexpr int kPing = 5;
// The control's procedure returns this and Default must hand it back, so the last log entry shows
// that the result is carried through.
constexpr LRESULT kAnswer = 77;

// Logs a plain WM_COMMAND too, so that a Default which passed on the original number instead of
// the reflected one would show in the log.
LRESULT CALLBACK PlainControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A reflected message is the original number plus kReflectBase with wParam kept, so the high
    // word is still the notification code.
    if (message == loom::kReflectBase + WM_COMMAND) {
        g_log.push_back("control's procedure: reflected command " + std::to_string(HIWORD(wParam)));
        return kAnswer;
    }
    if (message == WM_COMMAND) g_log.push_back("control's procedure: plain command");
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

const char* PlainControlClass() {
    static const char kName[] = "LoomTestPlainControl";
    // The static initialiser registers the class on the first call only, since registering the
    // same name twice fails. A failed registration shows up later as a null child window.
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainControlProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = kName;
        return ::RegisterClassA(&wc) != 0;
    }();
    (void)registered;
    return kName;
}

class CPingControl : public CWnd {
public:
    void OnPing() {
        g_log.push_back("reflected handler");
        // The argument is evaluated before push_back runs, so the control's procedure logs its
        // line ahead of this one.
        g_log.push_back("Default gave " + std::to_string(Default()));
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CPingControl, CWnd)
    ON_CONTROL_REFLECT(kPing, &CPingControl::OnPing)
END_MESSAGE_MAP()
// clang-format on

class CPingParent : public CWnd {
public:
    // Listens for the same code from control 9. Its entry is absent from the expected log because
    // the control's reflected handler takes the notification first.
    void OnParentPing() { g_log.push_back("parent handler"); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CPingParent, CWnd)
    ON_CONTROL(kPing, 9, &CPingParent::OnParentPing)
END_MESSAGE_MAP()
// clang-format on

TEST(CurrentMessage, DefaultInAReflectedHandlerRunsTheControlsProcedureWithTheReflectedMessage) {
    g_log.clear();
    CPingParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, RECT{0, 0, 80, 80}, nullptr, 0));
    // For a child window the menu argument is the control id; 9 matches the entry in the parent's
    // message map.
    HWND child = ::CreateWindowExA(0, PlainControlClass(), "", WS_CHILD, 0, 0, 20, 20,
                                   parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(9)),
                                   ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    CPingControl control;
    ASSERT_TRUE(control.SubclassWindow(child));
    // Built as a real control would send it: id in the low word, notification code in the high
    // word, and the control's own handle in lParam.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(9, kPing), reinterpret_cast<LPARAM>(child));
    const std::vector<std::string> expected = {
        "reflected handler",
        "control's procedure: reflected command " + std::to_string(kPing),
        "Default gave " + std::to_string(kAnswer),
    };
    EXPECT_EQ(g_log, expected);
}

} // namespace
