// IPaneSwitches: what the middle pane asks of the main window: folding the
// left and right panes away and back, and which page is the room page.
#pragma once

class IPaneSwitches {
public:
    // 1 when the state changed, 0 when the pane already was in that state.
    virtual int HideLeftPane() = 0;
    virtual int ShowLeftPane() = 0;
    virtual int HideRightPane() = 0;
    virtual int ShowRightPane() = 0;
    virtual int IsRightPaneShown() const = 0;
    // The tab id of the open room page, -1 when none.
    virtual int GetRoomPageId() const = 0;

protected:
    ~IPaneSwitches() = default;
};
