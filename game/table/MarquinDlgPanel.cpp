// CMarquinDlg and its right-hand panel: the panel's controls once the image
// table has loaded, and what the table's logic asks of the panel, the shell
// and the updater.
#include "MarquinDlg.h"

#include "DlgRight.h"
#include "GameContext.h"
#include "ImageSet.h"
#include "ShellActions.h"
#include "TableView.h"

// The pictures are handed over before SetupControls, and the panel is placed last. With no image
// set the slots are given null.
void CMarquinDlg::SetUpRightPanelControls() {
    if (!HasRightPanel()) return;
    CImageSet* set = GetContextImageSet();
    for (int slot = CDlgRight::kFirstSlot; slot <= CDlgRight::kLastSlot; ++slot)
        m_pRight->SetSlotImage(slot, set ? set->Image(slot) : nullptr);
    m_pRight->SetupControls();
    PlaceRightPanel();
}

// Both the object and its window must exist. The setters below test this first and drop the call
// otherwise, so the logic may report at any stage of the window's life.
bool CMarquinDlg::HasRightPanel() {
    return m_pRight && m_pRight->GetSafeHwnd();
}

void CMarquinDlg::AppendChat(const std::string& line, uint32_t colour) {
    if (HasRightPanel()) m_pRight->AppendChat(line, colour);
}

void CMarquinDlg::SetRankRows(const std::vector<RankRow>& rows) {
    if (!HasRightPanel()) return;
    CSkinListCtrl* list = m_pRight->GetRankList();
    if (!list->GetSafeHwnd()) return;
    // Redrawing is off while the list is refilled, so the rows don't flicker in one by one. Any
    // new exit between here and the matching TRUE would leave the list unpainted.
    list->SendMessage(WM_SETREDRAW, FALSE, 0);
    list->DeleteAllItemsEx();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The number fills column 0 and the texts fill columns 1 to 3; a fourth text would be
        // dropped. The cells use the index the insert returned, not i.
        const int row =
            list->InsertItemEx(static_cast<int>(i), std::to_string(rows[i].number).c_str());
        for (size_t c = 0; c < rows[i].texts.size() && c < 3; ++c)
            list->SetItemTextEx(row, static_cast<int>(c) + 1, rows[i].texts[c].c_str());
    }
    // Sorting waits until the rows are full, since it may move them away from the indexes used
    // above.
    list->SortItems(0, 1);
    list->SendMessage(WM_SETREDRAW, TRUE, 0);
    list->Invalidate();
}

void CMarquinDlg::SetRank(int rank, int total) {
    if (HasRightPanel()) m_pRight->SetRank(rank, total);
}

void CMarquinDlg::SetNetResultText(const std::string& text) {
    if (HasRightPanel()) m_pRight->SetNetResultText(text);
}

void CMarquinDlg::SetGameCount(int count) {
    if (HasRightPanel()) m_pRight->SetGameCount(count);
}

void CMarquinDlg::SetRemainTime(unsigned seconds) {
    if (HasRightPanel()) m_pRight->SetRemainTime(seconds);
}

void CMarquinDlg::NavigateAd(const std::string& address) {
    if (HasRightPanel()) m_pRight->NavigateAd(address);
}

void CMarquinDlg::OpenWebAddress(const std::string& address) {
    OpenAddressWithShell(address);
}

bool CMarquinDlg::RunAndWait(const std::string& commandLine) {
    return RunAndWaitForProgram(commandLine);
}
