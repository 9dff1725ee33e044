// CDlgRight: the table's right-hand panel, a top-level window (template 144)
// owned by the table, which keeps it beside itself and feeds it through the
// setters below. It shows an advertisement page at its top, my rank among
// the ranked players, the match's net result, games and remaining time, the
// ranking list, the table's chat history and the chat input with quick
// phrases, a link to the ranking page and a button for more rankings. The
// only thing it sends is a chat line.
//
// Threads: the user-interface thread.
#pragma once

#include "ComboBox.h"
#include "Dialog.h"
#include "Edit.h"
#include "Explorer.h"
#include "HyperLink.h"
#include "SkinListCtrl.h"
#include "SkinRichEditCtrl.h"
#include "XImgButton.h"

#include <array>
#include <cstdint>
#include <string>

class CxImage;

class CDlgRight : public CDialog {
public:
    static const UINT kTemplateId = 144;
    static const UINT_PTR kTimerId = 55;
    // Image-table slots the panel uses: 355 to 375.
    static const int kFirstSlot = 355;
    static const int kLastSlot = 375;
    static const char kPlaceholder[];

    explicit CDlgRight(CWnd* parent = nullptr);
    ~CDlgRight() override;

    // The three pictures the table loads for the panel (not owned):
    // background, count digit strip, rank digit strip.
    void SetImages(CxImage* background, CxImage* peopleCount, CxImage* peopleCount2);
    // One image-table slot from kFirstSlot to kLastSlot (not owned).
    void SetSlotImage(int slot, CxImage* image);
    BOOL Create(UINT templateId = kTemplateId, CWnd* parent = nullptr) override;
    // Lays out and prepares the controls, once the slots are set.
    void SetupControls();

    CSkinListCtrl* GetRankList() { return &m_rankList; }
    void SetRank(int rank, int total);
    void SetNetResultText(std::string text);
    void SetGameCount(int count);
    void SetRemainTime(unsigned seconds);
    void AppendChat(std::string text, COLORREF colour);
    // Navigates the advertisement pane; before the pane exists the address
    // is kept and opened as soon as it does.
    void NavigateAd(std::string address);

    // Read back by the table's tests.
    int GetRank() const { return m_rank; }
    int GetTotal() const { return m_total; }
    int GetGameCount() const { return m_gameCount; }
    std::string GetNetResultText() const { return m_netResult; }
    int GetRemainSeconds() const { return m_remainSeconds; }
    std::string GetAdAddress() const { return m_adAddress; }
    CExplorer* GetAdPane() { return m_explorer.GetSafeHwnd() ? &m_explorer : nullptr; }
    CSkinRichEditCtrl* GetChatView() { return &m_chat; }
    // How many times the panel has painted itself, and how many timer
    // ticks it has had.
    int GetPaintCount() const { return m_paints; }
    int GetTimerTicks() const { return m_timerTicks; }
    CEdit* GetInput() { return &m_input; }

    // Chat text on the wire: the six characters the server must not see
    // become "@_1" to "@_6", and back ("&#xD;&#xA;" becomes a line break).
    static std::string EscapeChat(std::string text);
    static std::string UnescapeChat(std::string text);
    // Hours, minutes and seconds of a countdown, each at least two digits.
    static std::array<std::string, 3> CountdownFields(int seconds);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnTimer(UINT_PTR id);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType);
    void OnSend();
    void OnPhrases();
    void OnMoreRankings();
    void OnInputFocus();
    void OnInputBlur();
    void OnPhraseChosen();
    void OnIgnored(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    std::string ConfigValue(const char* key) const;
    CxImage* Slot(int slot) const;
    void CreateAdPane();
    // Sets the timer for its next work, or stops it while it has none.
    void ScheduleTimer();
    void PaintPanel(HDC dc);
    // Draws a number's digits from a strip from x on; returns the x after.
    int DrawDigits(HDC dc, CxImage* strip, int x, int y, const char* digits);

    CComboBox m_combo;
    CExplorer m_explorer;
    bool m_adPaneTried = false;
    int m_total = 0;
    int m_rank = 0;
    int m_gameCount = 0;
    int m_remainSeconds = 0;
    uint32_t m_countdownStart = 0;
    int m_paints = 0;
    int m_timerTicks = 0;
    std::string m_adAddress;
    std::string m_netResult = "0";
    int m_inputHasFocus = 0;
    CxImage* m_pBackground = nullptr;
    CxImage* m_pPeopleCount = nullptr;
    CxImage* m_pPeopleCount2 = nullptr;
    std::array<CxImage*, kLastSlot - kFirstSlot + 1> m_slots{};
    CSkinListCtrl m_rankList;
    CSkinListCtrl m_list2;
    CXImgButton m_moreButton;
    CHyperLink m_link;
    CXImgButton m_sendButton;
    CXImgButton m_phraseButton;
    CEdit m_input;
    CSkinRichEditCtrl m_chat;
};
