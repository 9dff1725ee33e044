// What the lobby shows, read from a test's process: its game tree (through
// memory of the lobby's process, as the tree's item records hold pointers)
// the account values its left pane draws, the room chat and its boxes.
#pragma once

#include "LobbyDriver.h"
#include "WindowTest.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace lobbyviews {

// The lobby's game tree, read from the test's process through memory of the
// lobby's process (the tree's item records hold pointers).
class RemoteTree {
public:
    explicit RemoteTree(HWND tree) : m_tree(tree) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(tree, &pid);
        m_process =
            ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (m_process)
            m_remote = static_cast<char*>(
                ::VirtualAllocEx(m_process, nullptr, 4096, MEM_COMMIT, PAGE_READWRITE));
    }
    ~RemoteTree() {
        if (m_remote) ::VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
        if (m_process) ::CloseHandle(m_process);
    }
    bool Ready() const { return m_remote != nullptr; }

    HTREEITEM Next(HTREEITEM item, UINT code) const {
        return reinterpret_cast<HTREEITEM>(
            ::SendMessageA(m_tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    std::string Text(HTREEITEM item) const {
        TVITEMA tvi{};
        tvi.mask = TVIF_TEXT;
        tvi.hItem = item;
        tvi.pszText = m_remote + 1024;
        tvi.cchTextMax = 1024;
        SIZE_T done = 0;
        ::WriteProcessMemory(m_process, m_remote, &tvi, sizeof(tvi), &done);
        ::SendMessageA(m_tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(m_remote));
        char text[1024] = "";
        ::ReadProcessMemory(m_process, m_remote + 1024, text, sizeof(text) - 1, &done);
        return text;
    }
    // The item's picture in the tree's image list.
    int Image(HTREEITEM item) const {
        TVITEMA tvi{};
        tvi.mask = TVIF_IMAGE;
        tvi.hItem = item;
        tvi.iImage = -1;
        SIZE_T done = 0;
        ::WriteProcessMemory(m_process, m_remote, &tvi, sizeof(tvi), &done);
        ::SendMessageA(m_tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(m_remote));
        ::ReadProcessMemory(m_process, m_remote, &tvi, sizeof(tvi), &done);
        return tvi.iImage;
    }
    // Every caption, depth first, each indented by two blanks a level.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        Walk(Next(nullptr, TVGN_ROOT), 0, lines);
        return lines;
    }
    HTREEITEM Find(const std::string& caption) const {
        return FindBelow(Next(nullptr, TVGN_ROOT), caption);
    }
    // Selects the item and double-clicks its middle.
    void DoubleClick(HTREEITEM item) const {
        ::SendMessageA(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        RECT rect{};
        std::memcpy(&rect, &item, sizeof(item));
        SIZE_T done = 0;
        ::WriteProcessMemory(m_process, m_remote, &rect, sizeof(rect), &done);
        ::SendMessageA(m_tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(m_remote));
        ::ReadProcessMemory(m_process, m_remote, &rect, sizeof(rect), &done);
        const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ::PostMessageA(m_tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageA(m_tree, WM_LBUTTONUP, 0, at);
        ::PostMessageA(m_tree, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        ::PostMessageA(m_tree, WM_LBUTTONUP, 0, at);
    }

private:
    void Walk(HTREEITEM item, int depth, std::vector<std::string>& lines) const {
        for (; item; item = Next(item, TVGN_NEXT)) {
            lines.push_back(std::string(2 * depth, ' ') + Text(item));
            Walk(Next(item, TVGN_CHILD), depth + 1, lines);
        }
    }
    HTREEITEM FindBelow(HTREEITEM item, const std::string& caption) const {
        for (; item; item = Next(item, TVGN_NEXT)) {
            if (Text(item) == caption) return item;
            if (HTREEITEM found = FindBelow(Next(item, TVGN_CHILD), caption)) return found;
        }
        return nullptr;
    }

    HWND m_tree;
    HANDLE m_process = nullptr;
    char* m_remote = nullptr;
};

// The account values that the left pane draws (money, name and the three
// others), each read from the screen once two readings agree.
inline std::vector<std::vector<uint32_t>> AccountShown(HWND left) {
    static const RECT kValues[] = {{156, 27, 239, 38},
                                   {12, 80, 93, 98},
                                   {156, 45, 239, 58},
                                   {156, 63, 239, 76},
                                   {156, 79, 239, 97}};
    auto read = [&] {
        ::RedrawWindow(left, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT at{};
        ::GetWindowRect(left, &at);
        std::vector<std::vector<uint32_t>> values;
        for (const RECT& r : kValues)
            values.push_back(wintest::CaptureScreen(RECT{at.left + r.left, at.top + r.top,
                                                         at.left + r.right, at.top + r.bottom})
                                 .pixels);
        return values;
    };
    std::vector<std::vector<uint32_t>> last;
    lobbydriver::WaitUntil(
        [&] {
            auto now = read();
            const bool same = now == last;
            last = now;
            return same;
        },
        5000);
    return last;
}

// Pixels of more than one colour: something is drawn there.
inline bool Drawn(const std::vector<uint32_t>& pixels) {
    return std::adjacent_find(pixels.begin(), pixels.end(), std::not_equal_to<uint32_t>()) !=
           pixels.end();
}

// The room chat's text in the right pane (without carriage returns); empty
// when there is no pane.
inline std::string RoomChat(HWND main) {
    HWND pane = lobbydriver::RightPane(main);
    std::string text = pane ? lobbydriver::ItemText(pane, 1016) : "";
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The lobby's shown windows with that caption (its boxes).
inline std::vector<HWND> Boxes(const lobbydriver::Lobby& lobby, const char* caption) {
    std::vector<HWND> boxes;
    for (HWND h : lobby.Windows())
        if (lobbydriver::CaptionOf(h) == caption) boxes.push_back(h);
    return boxes;
}

} // namespace lobbyviews
