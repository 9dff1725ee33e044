// CTableScene: the card table's picture. It keeps the dirty list, composes
// the scene by table state from the layers of the painters (cards, seat
// panels and status, films) onto an ITableSurface, and runs the films and
// small animations that the tick steps. It reads the table logic's members
// and draws nothing of its own accord: the window asks it to compose into
// its back buffer and copies the dirty rectangles to the screen.
//
// No Windows API: the same code composes in the client and, onto a recording
// surface, in the tests.
//
// Threads: the table's user-interface thread only.
#pragma once

#include "TableSurface.h"
#include "TableView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CTableLogic;
class CPlayerSeat;
class ITableClock;

class CTableScene {
public:
    // table and clock are not owned; the view gives the client size, the
    // layout flag, the buttons and the sounds.
    CTableScene(CTableLogic& table, ITableView& view, ITableClock& clock);
    CTableScene(const CTableScene&) = delete;
    CTableScene& operator=(const CTableScene&) = delete;

    // ---- dirty list
    void AddDirtyRect(int x, int y, int width, int height);
    void InvalidateAll();
    void ClearDirtyList();
    bool IntersectsDirty(const TableRect& rect) const;
    bool IntersectsDirtyArea(int left, int top, int right, int bottom) const;
    const std::vector<TableRect>& DirtyList() const { return m_dirty; }
    bool IsFullRedraw() const { return m_fullRedraw != 0; }

    // Composes the scene onto surface: false (nothing drawn) when the dirty
    // list is empty. The caller then copies the whole scene when
    // IsFullRedraw, else each listed rectangle. The list is not emptied.
    bool Compose(ITableSurface& surface);

    // ---- layers
    void DrawBackground(ITableSurface& s);
    void DimScene(ITableSurface& s);
    void DimSceneIf(int flag, ITableSurface& s);
    void PrepareDeal();

    // ---- card painters
    void DrawCard(ITableSurface& s, int value, int suit, int x, int y, int turned, int leftTurned);
    void DrawHands(ITableSurface& s);
    void DrawDeal(ITableSurface& s);
    void DrawBottomCards(ITableSurface& s);
    void DrawCardsLeft(ITableSurface& s);
    void DrawPlayedCards(ITableSurface& s);
    void DrawShownHands(ITableSurface& s);

    // ---- seat panels, prompts, clock, status
    void DrawReadyPrompts(ITableSurface& s);
    void DrawScorePrompts(ITableSurface& s);
    void DrawDoublePrompts(ITableSurface& s);
    void DrawGrabPrompts(ITableSurface& s);
    void DrawClock(ITableSurface& s);
    void DrawPlayers(ITableSurface& s);
    void DrawStatusPanel(ITableSurface& s);

    // ---- films
    void QueueEffect(int kind);
    void StepAnimations();
    void StepFilm();
    void StepDeal();
    void DrawFilms(ITableSurface& s);
    // Film frame, step time, plane and straight films as at construction.
    void ResetFilms();

    // Slot sizes, read through the view (0 for a slot without a picture).
    int W(int slot) const;
    int H(int slot) const;

    // What the status panel and the strip show of the game context.
    std::string m_roomName;
    int m_vip = 0;
    int m_match = 1;
    std::string m_gameId;
    std::string m_noticeText;
    int m_noticeOffset = 0;
    bool m_groupPane = false;

    // Opens the result window (the result layer calls it once per result).
    std::function<void()> m_showResult;

    // ---- film and animation state
    int m_filmFrame = -1;
    uint32_t m_filmStepTime = 0;
    bool m_filmStepTimeSet = false;
    TablePoint m_planePoint;
    bool m_planeStarted = false;
    // Straight films by screen position: 0 mine, 1 right, 2 left.
    int m_straightFrame[3] = {-1, -1, -1};
    uint32_t m_straightStepTime[3] = {};
    int m_logoFlag = 0;
    uint32_t m_logoStepTime = 0;
    uint32_t m_faceStepTime[3] = {};
    // Blink toggles of the last-cards badges: 0 right, 1 left.
    int m_badgeToggle[2] = {};

    // ---- deal geometry
    uint32_t m_dealStart = 0;
    TablePoint m_anchors[3];
    TablePoint m_playedPoints[3];
    TablePoint m_mingPaiPoint{-1, -1};
    struct InFlight {
        int x = -1;
        int y = -1;
        int slot = -1;
    };
    InFlight m_inFlight[3];
    int m_firstDeal = 0;
    int m_endDeal = 0;

private:
    int Width() const;
    int Height() const;
    // A slot drawn when its rectangle at (x, y) meets the dirty list.
    void DrawTested(ITableSurface& s, int slot, int x, int y);
    // Pictures and text drawn "always" still skip what no dirty rectangle
    // meets: only dirty rectangles reach the screen, and each is repainted
    // from the desk first.
    void Put(ITableSurface& s, int slot, int x, int y, const TableRect* clip);
    void Text(ITableSurface& s, const TableFont& font, const std::string& text,
              const TableRect& rect, uint32_t colour, unsigned flags);
    void Render(ITableSurface& s, int size, const std::string& text, const TableRect& rect,
                uint32_t colour, unsigned flags);
    // Frame frame of a strip of frames pictures, its frame landing at (x, y).
    void DrawFrame(ITableSurface& s, int slot, int frames, int frame, int x, int y);
    // Digit d of a ten-digit strip with its column landing at (x, y).
    void DrawDigit(ITableSurface& s, int slot, int digit, int x, int y);
    void DrawBadge(ITableSurface& s, const CPlayerSeat& seat, int side, int x);
    void DrawPilesAndBadges(ITableSurface& s);
    void DrawMyRow(ITableSurface& s);
    void DrawPlayedRow(ITableSurface& s, const CPlayerSeat& seat, int position);
    void DrawResultLayer(ITableSurface& s);
    void DrawMySeat(ITableSurface& s, const CPlayerSeat& me);
    void DrawSideSeat(ITableSurface& s, const CPlayerSeat& seat, bool right);
    void DrawPrompt(ITableSurface& s, int slot, int position, int kind);
    void StepStraight(int position, CPlayerSeat* seat);
    void StepFace(int position, CPlayerSeat& seat);
    void StepSideSeat(CPlayerSeat& seat, bool right);
    int StraightFrameX(int position) const;
    int StraightFrameY(int position) const;
    const CPlayerSeat* SeatAt(int position) const;

    CTableLogic& m_table;
    ITableView& m_view;
    ITableClock& m_clock;
    std::vector<TableRect> m_dirty;
    int m_fullRedraw = 0;
};
