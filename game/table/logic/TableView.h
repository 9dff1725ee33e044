// ITableView: everything the card table's logic asks of its window, and
// nothing else. The table window implements it; the logic never sees an
// HWND, so it builds and is tested without Windows.
//
// Threads: the table's user-interface thread only.
//
// Message boxes are modal: MessageBox returns the answer (IDOK 1, IDCANCEL 2,
// IDYES 6, IDNO 7) and may run the table's tick while it waits, so a nested
// tick may handle messages, reconnect or reset the table before it returns.
// Callers hold no seat pointer across a box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TableRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct TablePoint {
    int x = 0;
    int y = 0;
};

// Answers of a box, the values the message-box library returns.
enum {
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerYes = 6,
    kAnswerNo = 7,
};

// Box types: one OK button unless kBoxYesNo; kBoxWarning adds the warning icon.
enum {
    kBoxOk = 0,
    kBoxYesNo = 4,
    kBoxWarning = 0x30,
};

// What the lobby is told: the status kind (0 playing, 1 not laid out yet, 2
// result shown), my name, my money and the second amount (the total score
// with a result).
struct TableStatusReport {
    int kind = 0;
    std::string name;
    double money = 0.0;
    double second = 0.0;
};

// One row of the ranking list: its number and up to three texts for the
// columns after it (fewer when the server sent fewer).
struct RankRow {
    int number = 0;
    std::vector<std::string> texts;
};

class ITableView {
public:
    virtual ~ITableView() = default;

    // Action buttons by control id.
    virtual void ShowButton(int id, bool show) = 0;
    virtual void EnableButton(int id, bool enable) = 0;
    virtual bool IsButtonEnabled(int id) = 0;
    virtual void SetButtonCaption(int id, const std::string& caption) = 0;

    // A modal box (caption null: the library's own); parented on the table
    // unless unparented is set. Returns the answer.
    virtual int MessageBox(const std::string& text, const char* caption, int type, int countdown,
                           bool unparented) = 0;
    // A sound file, relative to the current directory ("qtz\sound\...").
    virtual void PlaySound(const std::string& path) = 0;
    // A line for the chat history of the right-hand panel (when it exists).
    virtual void AppendChat(const std::string& line, uint32_t colour) = 0;
    virtual void ReportToLobby(const TableStatusReport& report) = 0;

    // Redraw requests; Compose draws the dirty parts now.
    virtual void AddDirtyRect(const TableRect& rect) = 0;
    virtual void InvalidateAll() = 0;
    virtual void Compose() = 0;

    virtual bool IsForeground() = 0;
    virtual void BringToForeground() = 0;
    virtual void Flash() = 0;
    // A press outside the cards drags the borderless window.
    virtual void BeginWindowDrag(const TablePoint& point) = 0;
    // Takes (true) or gives back (false) the mouse capture, which a sweep
    // over the hand holds while the button is down; giving back a capture
    // the window does not hold does nothing.
    virtual void CaptureMouse(bool) {}

    // Layout: whether the buttons and images are laid out, the client size,
    // and the size of an image-table slot.
    virtual bool IsLaidOut() = 0;
    virtual int ClientWidth() = 0;
    virtual int ClientHeight() = 0;
    virtual int ImageWidth(int slot) = 0;
    virtual int ImageHeight(int slot) = 0;

    // The window's parts of the lobby link and the group pane.
    virtual bool IsGroupPaneShown() = 0;
    virtual void CloseGroupPane() = 0;
    virtual void ShowGroupPane() = 0;
    virtual void CloseResultWindow() = 0;
    // Continue after a result; ends the dialog.
    virtual void OnContinue() = 0;
    virtual void OnCancel() = 0;
    virtual void QuitTable() = 0;

    // Film steps of the drawing: clean-up, the per-tick steps, the deal.
    virtual void FilmCleanUp() = 0;
    virtual void FilmSteps() = 0;
    virtual void DealFilmStep() = 0;

    // ---- the shell, the updater and the right-hand panel
    // Opens a web address with the shell (the caller has checked that it is
    // one).
    virtual void OpenWebAddress(const std::string& address) = 0;
    // Starts the command line (relative to the current directory) and waits
    // for the program to end; false when it could not be started.
    virtual bool RunAndWait(const std::string& commandLine) = 0;
    // The right-hand panel's setters; HasRightPanel tells whether it exists.
    virtual bool HasRightPanel() = 0;
    virtual void SetRankRows(const std::vector<RankRow>& rows) = 0;
    virtual void SetRank(int rank, int total) = 0;
    virtual void SetNetResultText(const std::string& text) = 0;
    virtual void SetGameCount(int count) = 0;
    virtual void SetRemainTime(unsigned seconds) = 0;
    virtual void NavigateAd(const std::string& address) = 0;
    // The group pane's count of players waiting to be arranged.
    virtual void SetGroupCount(int count) = 0;

    // A deal begins: the drawing places its anchors.
    virtual void PrepareDeal() = 0;
    // The table is reset after a reconnection: the films start afresh.
    virtual void ResetFilms() = 0;
};
