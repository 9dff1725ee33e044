// A table scene over the installed pictures, without the table window: the
// image set and the desk read from the installation folder, a table logic
// whose view answers from them and hands redraws to the scene, and busy
// scenes for each main state. Composes into a kept back buffer through the
// product surface, as the window does. For the drawing's window tests and
// the composition benchmark.
//
// Threads: one thread, which also owns any window the caller presents to.
#pragma once

#include "BackBuffer.h"
#include "TableLogic.h"
#include "TableScene.h"

#include <memory>
#include <string>

class CImageSet;
class CxImage;

class CTableSceneRig : public ITableView {
public:
    // Reads the pictures from folder (the installation). compatible: the back
    // buffer and the desk are bitmaps compatible with the screen, drawn into
    // through AlphaBlend, instead of the window's DIB sections.
    explicit CTableSceneRig(const std::string& folder, bool compatible = false);
    ~CTableSceneRig() override;

    // Busy scenes: three seated players with hands, plays, prompts, clock
    // and status; a 20-card hand in the play state, a bomb film on frame 2.
    void Deal();    // state 4, half way through the deal
    void Bidding(); // state 5, calls shown
    void Play();    // state 12
    void Result();  // state 15, shown hands, the result darkened
    void Offline(); // state 16

    // One composition of the dirty list into the back buffer; copies the
    // dirty parts to target when given. Returns whether anything was drawn.
    bool Compose(CDC* target);
    // A full redraw: InvalidateAll and Compose.
    bool Redraw(CDC* target);

    CTableLogic& Table() { return *m_table; }
    CTableScene& Scene() { return *m_scene; }
    CBackBuffer& Back() { return m_back; }
    CImageSet& Images() { return *m_images; }
    CxImage& Desk() { return *m_desk; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // ITableView
    void ShowButton(int, bool) override {}
    void EnableButton(int, bool) override {}
    bool IsButtonEnabled(int) override { return false; }
    void SetButtonCaption(int, const std::string&) override {}
    int MessageBox(const std::string&, const char*, int, int, bool) override { return 1; }
    void PlaySound(const std::string&) override {}
    void AppendChat(const std::string&, uint32_t) override {}
    void ReportToLobby(const TableStatusReport&) override {}
    void AddDirtyRect(const TableRect& r) override;
    void InvalidateAll() override;
    void Compose() override {}
    bool IsForeground() override { return true; }
    void BringToForeground() override {}
    void Flash() override {}
    void BeginWindowDrag(const TablePoint&) override {}
    bool IsLaidOut() override { return true; }
    int ClientWidth() override { return m_width; }
    int ClientHeight() override { return m_height; }
    int ImageWidth(int slot) override;
    int ImageHeight(int slot) override;
    bool IsGroupPaneShown() override { return false; }
    void CloseGroupPane() override {}
    void ShowGroupPane() override {}
    void CloseResultWindow() override {}
    void OnContinue() override {}
    void OnCancel() override {}
    void QuitTable() override {}
    void FilmCleanUp() override;
    void FilmSteps() override;
    void DealFilmStep() override;
    void PrepareDeal() override;
    void ResetFilms() override;
    void OpenWebAddress(const std::string&) override {}
    bool RunAndWait(const std::string&) override { return false; }
    bool HasRightPanel() override { return false; }
    void SetRankRows(const std::vector<RankRow>&) override {}
    void SetRank(int, int) override {}
    void SetNetResultText(const std::string&) override {}
    void SetGameCount(int) override {}
    void SetRemainTime(unsigned) override {}
    void NavigateAd(const std::string&) override {}
    void SetGroupCount(int) override {}

private:
    class Clock : public ITableClock {
    public:
        uint32_t TickCount() override;
        uint32_t Time() override;
    };
    class NoLink;
    void Seat(int state);
    CCard* Card(int index) { return m_table->m_cards[index]; }

    std::unique_ptr<CImageSet> m_images;
    std::unique_ptr<CxImage> m_desk;
    int m_width = 0;
    int m_height = 0;
    Clock m_clock;
    std::unique_ptr<NoLink> m_link;
    std::unique_ptr<CTableLogic> m_table;
    std::unique_ptr<CTableScene> m_scene;
    HDC m_screen;
    bool m_compatible;
    CBackBuffer m_back;
    CBackBuffer m_deskBuffer;
    bool m_deskDrawn = false;
};
