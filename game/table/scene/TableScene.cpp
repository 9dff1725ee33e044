/*
 * Paints the table into a surface, limited to the areas listed as dirty. Steps and events mark
 * areas with AddDirtyRect or InvalidateAll; Compose then paints from back to front: background,
 * the layers of the table state, players, status panel, clock and films. Put, Text, Render and
 * DrawTested skip whatever misses the dirty list. Compose leaves that list filled; ClearDirtyList
 * empties it and ends a full redraw. Painting also changes state: DrawBadge updates its toggle,
 * and DrawResultLayer uses up the result flag and starts a clock.
 */
#include "TableScene.h"

#include "TableArithmetic.h"
#include "TableLogic.h"

#include <cstdio>

namespace {

const TableFont kComposeFont{"宋体", 14, 400};
const TableFont kSmallFont{"宋体", 12, 0};
const TableFont kSmallBold{"宋体", 12, 700};
const TableFont kReconnectFont{"黑体", 18, 700};

const uint32_t kComposeColour = 0x00FFFF;
const uint32_t kNameColour = 0xFFDB79;
const uint32_t kStatusColour = 0x2B4E2A;
const uint32_t kSeatColour = 0x0000FF;
const uint32_t kWhite = 0xFFFFFF;

const uint32_t kNoWait = static_cast<uint32_t>(-1);

TableRect Rect(int x, int y, int width, int height) {
    return {x, y, x + width, y + height};
}

} // namespace

CTableScene::CTableScene(CTableLogic& table, ITableView& view, ITableClock& clock)
    : m_table(table), m_view(view), m_clock(clock) {}

int CTableScene::Width() const {
    return m_view.ClientWidth();
}

int CTableScene::Height() const {
    return m_view.ClientHeight();
}

int CTableScene::W(int slot) const {
    return m_view.ImageWidth(slot);
}

int CTableScene::H(int slot) const {
    return m_view.ImageHeight(slot);
}

// ---- dirty list

void CTableScene::AddDirtyRect(int x, int y, int width, int height) {
    if (m_fullRedraw) return;
    const TableRect r{x, y, x + width, y + height};
    for (const TableRect& d : m_dirty) {
        // A rectangle inside a listed one is dropped, but a larger one that covers older entries
        // is simply added. Listed areas can therefore overlap, which is why DimScene goes through
        // DisjointCover.
        const bool equal =
            r.left == d.left && r.top == d.top && r.right == d.right && r.bottom == d.bottom;
        const bool inside = r.left >= d.left && r.left < d.right && r.right <= d.right &&
                            r.right > d.left && r.top >= d.top && r.top < d.bottom &&
                            r.bottom <= d.bottom && r.bottom > d.top;
        if (equal || inside) return;
    }
    m_dirty.push_back(r);
}

// Replaces the list with one rectangle of the window's size at this moment. The flag then makes
// AddDirtyRect and further calls return at once until ClearDirtyList.
void CTableScene::InvalidateAll() {
    if (m_fullRedraw) return;
    m_dirty.clear();
    m_dirty.push_back({0, 0, Width(), Height()});
    m_fullRedraw = 1;
}

void CTableScene::ClearDirtyList() {
    m_dirty.clear();
    m_fullRedraw = 0;
}

bool CTableScene::IntersectsDirty(const TableRect& r) const {
    return IntersectsDirtyArea(r.left, r.top, r.right, r.bottom);
}

bool CTableScene::IntersectsDirtyArea(int left, int top, int right, int bottom) const {
    // Edges are half open: areas 0-10 and 10-20 touch but do not intersect. With an empty list the
    // answer is false.
    for (const TableRect& d : m_dirty)
        if (left < d.right && d.left < right && top < d.bottom && d.top < bottom) return true;
    return false;
}

void CTableScene::Put(ITableSurface& s, int slot, int x, int y, const TableRect* clip) {
    // With a clip, only the clipped part can show, so that is what is tested; a strip picture may
    // reach far outside it.
    const TableRect r = clip ? *clip : Rect(x, y, W(slot), H(slot));
    if (IntersectsDirty(r)) s.DrawSlot(slot, x, y, clip);
}

void CTableScene::Text(ITableSurface& s, const TableFont& font, const std::string& text,
                       const TableRect& rect, uint32_t colour, unsigned flags) {
    if (IntersectsDirty(rect)) s.DrawText(font, text, rect, colour, flags);
}

void CTableScene::Render(ITableSurface& s, int size, const std::string& text, const TableRect& rect,
                         uint32_t colour, unsigned flags) {
    if (IntersectsDirty(rect)) s.RenderText("宋体", size, text, rect, colour, flags);
}

void CTableScene::DrawTested(ITableSurface& s, int slot, int x, int y) {
    const int w = W(slot), h = H(slot);
    if (w <= 0 || h <= 0) return;
    if (IntersectsDirtyArea(x, y, x + w, y + h)) s.DrawSlot(slot, x, y, nullptr);
}

// Shows one frame by sliding the whole strip under a fixed clip. With a 600 wide strip of 6
// frames, frame 2 at x 300 puts the strip at 100, and the clip from 300 to 400 shows its columns
// 200 to 300. Frame -1 (not started) draws nothing, and 0 frames return before the division.
void CTableScene::DrawFrame(ITableSurface& s, int slot, int frames, int frame, int x, int y) {
    if (frame < 0 || frame >= frames) return;
    const int frameWidth = W(slot) / frames;
    if (frameWidth <= 0) return;
    const TableRect clip = Rect(x, y, frameWidth, H(slot));
    Put(s, slot, x - frame * frameWidth, y, &clip);
}

// Uses the same sliding clip as DrawFrame, but with column edges that take up uneven widths: digit
// 4 of a 104 wide strip is 11 wide, from 41 to 52. The digit must be 0 to 9, so callers reduce
// larger values with % 10.
void CTableScene::DrawDigit(ITableSurface& s, int slot, int digit, int x, int y) {
    const int stripWidth = W(slot);
    const int left = DigitColumnLeft(stripWidth, digit);
    const int right = DigitColumnRight(stripWidth, digit);
    if (right <= left) return;
    const TableRect clip = Rect(x, y, right - left, H(slot));
    Put(s, slot, x - left, y, &clip);
}

// Positions are places on the screen, not seat numbers: 0 is mine, 1 the right side, 2 the left.
// Callers check the result for null.
const CPlayerSeat* CTableScene::SeatAt(int position) const {
    if (position == 0) return m_table.MySeat();
    return position == 1 ? m_table.NextSeat() : m_table.PreviousSeat();
}

// ---- composition

bool CTableScene::Compose(ITableSurface& s) {
    // False means that nothing was painted: the list is empty or m_groupPane is set.
    if (m_dirty.empty() || m_groupPane) return false;
    DrawBackground(s);
    // Before the layout is done only the background is painted, which still counts as a painting.
    if (!m_view.IsLaidOut()) return true;
    const int state = m_table.m_state;
    for (TableLayer layer : LayersForState(state)) {
        switch (layer) {
        case kLayerReady:
            if (m_vip == 1 || m_match == 0) DrawReadyPrompts(s);
            break;
        case kLayerHands:
            DrawHands(s);
            break;
        case kLayerDeal:
            DrawDeal(s);
            break;
        case kLayerCardsLeft:
            DrawCardsLeft(s);
            break;
        case kLayerScore:
            DrawScorePrompts(s);
            break;
        case kLayerDouble:
            DrawDoublePrompts(s);
            break;
        case kLayerGrab:
            DrawGrabPrompts(s);
            break;
        case kLayerPlayed:
            DrawPlayedCards(s);
            break;
        case kLayerBottom:
            DrawBottomCards(s);
            break;
        case kLayerShownHands:
            DrawShownHands(s);
            break;
        }
    }
    DrawPlayers(s);
    DrawStatusPanel(s);
    // The order decides what stays bright: dimming covers what was painted before it, while the
    // clock and the films come after it. The result layer waits for an empty effect queue, so the
    // last films run out first.
    if (state == kStateOffline) DimSceneIf(1, s);
    if (state == kStateResult && m_table.m_effectQueue.empty()) DrawResultLayer(s);
    if (m_table.m_clockRunning) DrawClock(s);
    DrawFilms(s);
    return true;
}

// Dims on every painting that reaches it, but does the rest once per raised m_resultFlag. The flag
// is cleared before m_showResult runs, so a painting started from inside that callback does not
// repeat these steps.
void CTableScene::DrawResultLayer(ITableSurface& s) {
    DimScene(s);
    if (m_table.m_resultFlag != 1) return;
    m_table.m_resultFlag = 0;
    if (m_showResult) m_showResult();
    m_view.EnableButton(kBtnCancelAutoPlay, false);
    m_view.ShowButton(kBtnCancelAutoPlay, false);
    m_view.ShowButton(kBtnAutoPlay, true);
    m_view.EnableButton(kBtnAutoPlay, false);
    // 0 means "no result shown" to the tick.
    m_table.m_resultShownTime = StampOf(m_clock.Time());
    m_table.SetTurnPlayer(m_table.m_myId);
    m_table.StartClock(5000);
}

void CTableScene::DrawBackground(ITableSurface& s) {
    if (m_fullRedraw) {
        s.DrawBackground(nullptr);
    } else {
        for (const TableRect& d : m_dirty)
            s.DrawBackground(&d);
    }
    // The strip's band, as the notice step marks it.
    const int x0 = (Width() - 449) / 2;
    if (IntersectsDirtyArea(x0, 131, x0 + 249, 131 + 143))
        s.DrawNoticeStrip(m_noticeText, x0, m_noticeOffset);
}

void CTableScene::DimScene(ITableSurface& s) {
    // Only the dirty rectangles reach the screen: the rest stays as it is.
    // Listed rectangles may overlap; each pixel is darkened once.
    for (const TableRect& d : DisjointCover(m_dirty))
        s.Dim(d);
}

void CTableScene::DimSceneIf(int flag, ITableSurface& s) {
    if (flag) DimScene(s);
}

// Must run before the first StepDeal of a deal: it clears the progress counts that let the anchors
// move, the flight list and the range of cards in the air.
void CTableScene::PrepareDeal() {
    const int w = Width(), h = Height();
    m_dealStart = m_clock.TickCount();
    for (CPlayerSeat* seat : m_table.m_seats)
        if (seat) seat->m_dealProgress = 0;
    const CPlayerSeat* me = m_table.MySeat();
    // Anchors and played points are indexed by seat number modulo 3, not by screen position. With
    // my seat 2, the right side gets index 0 and the left index 1. StepDeal relies on this when
    // card i looks up m_anchors[i % 3].
    const int m = me && me->m_seat >= 0 ? me->m_seat % 3 : 0;
    m_anchors[m] = {(w - 271) / 2, h - 176};
    m_anchors[(m + 1) % 3] = {w - 291, (h - 96) / 2};
    m_anchors[(m + 2) % 3] = {20, (h - 96) / 2};
    m_playedPoints[m] = {(w - 271) / 2, h - 292};
    m_playedPoints[(m + 1) % 3] = {w - 407, (h - 96) / 2};
    m_playedPoints[(m + 2) % 3] = {136, (h - 96) / 2};
    for (InFlight& card : m_inFlight)
        card = InFlight();
    m_firstDeal = m_endDeal = 0;
    // A seat value of -1 names no MingPai card: no resting point.
    const int mingPai = m_table.m_mingPaiSeat;
    // Needs the played points set above: the MingPai card comes to rest where its seat's played
    // cards go.
    m_mingPaiPoint = mingPai >= 0 ? m_playedPoints[mingPai % 3] : TablePoint{-1, -1};
    for (int& frame : m_straightFrame)
        frame = -1;
}

// ---- card painters

void CTableScene::DrawCard(ITableSurface& s, int value, int suit, int x, int y, int turned,
                           int leftTurned) {
    // The three face sets start at slots 7, 66 and 122, so an index has to stay below 54: 7 + 54
    // is already the card back. A negative index draws nothing. leftTurned counts only when turned
    // is set.
    const int index = CardIndex(value, suit);
    if (index < 0) return;
    const int group = turned == 0 ? kSlotFaces : leftTurned ? kSlotFacesLeft : kSlotFacesRight;
    DrawTested(s, group + index, x, y);
}

// With 17 cards and a width of 1000 the row starts at (1000 - 306 - 253) / 2 = 220 and the last
// card at 508. Selected cards stand 18 higher. Drawing goes from left to right, so a card covers
// part of the one before it.
void CTableScene::DrawMyRow(ITableSurface& s) {
    const CCardSet* hand = m_table.m_myHand;
    if (!hand) return;
    const int n = hand->GetCardCount();
    int x = (Width() - 18 * n - 253) / 2;
    const int y = Height() - 176;
    for (CardIterator it = hand->CardsBegin(); it != hand->CardsEnd(); ++it, x += 18)
        DrawCard(s, (*it)->GetValue(), (*it)->GetSuit(), x, (*it)->IsSelected() ? y - 18 : y, 0, 0);
}

void CTableScene::DrawHands(ITableSurface& s) {
    const CPlayerSeat* me = m_table.MySeat();
    if (!me) return;
    // While dealing, m_myHand is still null or empty, so the row comes from the first m_cardsLeft
    // cards of m_dealList and grows with that count. Once the hand is filled, DrawMyRow takes
    // over.
    const bool dealing =
        m_table.m_state == kStateDealing && (!m_table.m_myHand || m_table.m_myHand->IsEmpty());
    if (dealing) {
        // Cards the server sent twice or out of range never reach the list.
        const int listed = static_cast<int>(m_table.m_dealList.size());
        int c = me->m_cardsLeft;
        if (c > listed) c = listed;
        if (c < 0) c = 0;
        int x = (Width() - 18 * c - 253) / 2;
        for (int i = 0; i < c; ++i, x += 18) {
            const CCard* card = m_table.m_dealList[i];
            DrawCard(s, card->GetValue(), card->GetSuit(), x, Height() - 176, 0, 0);
        }
    } else {
        DrawMyRow(s);
    }
    DrawPilesAndBadges(s);
}

void CTableScene::DrawPilesAndBadges(ITableSurface& s) {
    const int w = Width(), h = Height();
    for (int side = 0; side < 2; ++side) {
        const CPlayerSeat* seat = side == 0 ? m_table.NextSeat() : m_table.PreviousSeat();
        if (!seat || seat->m_cardsLeft <= 0) continue;
        const int slot = seat->m_role == 1 && m_table.m_state > 9 ? kSlotBack2 : kSlotBack;
        Put(s, slot, side == 0 ? w - 291 : 20, (h - H(slot)) / 2, nullptr);
        DrawBadge(s, *seat, side, side == 0 ? w - W(kSlotBadge1) / 2 - 291 : 91);
    }
}

void CTableScene::DrawBadge(ITableSurface& s, const CPlayerSeat& seat, int side, int x) {
    if (!seat.m_lowCardsWarning || seat.m_cardsLeft < 1 || seat.m_cardsLeft > 2) return;
    const int slot = seat.m_cardsLeft == 1 ? kSlotBadge1 : kSlotBadge2;
    const int y = Height() / 2 - H(kSlotPicture) - H(kSlotBadge1) - 42;
    m_badgeToggle[side] = BadgeToggle(m_badgeToggle[side], seat.m_warningFrame);
    const int w = W(slot), h = H(slot);
    const TableRect clip = Rect(x, y, w / 2, h);
    // A badge picture holds two halves side by side. Toggle 1 leaves it at x, so the clip shows
    // the left half; 0 shifts it left by half its width and shows the right half.
    Put(s, slot, m_badgeToggle[side] == 1 ? x : x - w / 2, y, &clip);
}

void CTableScene::DrawDeal(ITableSurface& s) {
    // Once my hand is filled, the deal is over for this painter, and DrawHands shows the cards
    // instead.
    if (m_table.m_myHand && !m_table.m_myHand->IsEmpty()) return;
    const int w = Width(), h = Height();
    const int card = m_table.m_mingPaiCard;
    const int position = m_table.m_mingPaiSeat;
    const bool mingPai = card >= 0 && card < kDealCards && position >= 0;
    // Card i leaves the pack at step 3i + 3, so card 53 leaves at 162 and no pack is drawn from
    // then on. For the three steps before the MingPai card leaves, step / 3 equals its position
    // and the pack shows its face.
    if (m_table.m_dealStep < 162) {
        const int slot =
            mingPai && m_table.m_dealStep / 3 == position ? kSlotFaces + card : kSlotBack;
        DrawTested(s, slot, (w - 271) / 2, (h - 96) / 2 - 48);
    }
    if (mingPai && m_firstDeal > position)
        DrawTested(s, kSlotFaces + card, m_mingPaiPoint.x, m_mingPaiPoint.y);
    for (int i = m_firstDeal; i < m_endDeal && i - m_firstDeal < 3; ++i) {
        const InFlight& flight = m_inFlight[i - m_firstDeal];
        if (flight.x == -1 && flight.y == -1) continue;
        DrawTested(s, flight.slot, flight.x, flight.y);
    }
}

void CTableScene::DrawBottomCards(ITableSurface& s) {
    const int state = m_table.m_state;
    if (state < kStateDealing || state > kStateResult) return;
    int places = m_table.m_bottomPlaces;
    if (places > 3) places = 3;
    for (int i = 0; i < places; ++i) {
        const int x = (Width() - 449) / 2 + 89 * i;
        if (const CCard* card = m_table.m_bottomCards[i])
            DrawCard(s, card->GetValue(), card->GetSuit(), x, 25, 0, 0);
        else
            DrawTested(s, kSlotBack2, x, 25);
    }
}

void CTableScene::DrawCardsLeft(ITableSurface& s) {
    const int w = Width(), h = Height();
    const int d = W(kSlotCardsLeftDigits) / 10;
    const int y = (h - 96) / 2 + 96;
    for (int side = 0; side < 2; ++side) {
        const CPlayerSeat* seat = side == 0 ? m_table.NextSeat() : m_table.PreviousSeat();
        if (!seat) continue;
        const int c = seat->m_cardsLeft < 0 ? 0 : seat->m_cardsLeft;
        int iconX;
        // Digits stand left of the icon, units one digit width away and tens two. On the left side
        // a count of 10 or more puts the icon at 2d + 20, so the tens begin at x 20: with d = 10
        // and 17 cards, the digits are at 20 and 30 and the icon at 40.
        if (side == 0)
            iconX = w - W(kSlotCardsLeftIcon) - 220;
        else
            iconX = c < 10 ? W(kSlotCardsLeftIcon) + d + 20 : 2 * d + 20;
        DrawTested(s, kSlotCardsLeftIcon, iconX, y);
        DrawDigit(s, kSlotCardsLeftDigits, c % 10, iconX - d, y);
        if (c >= 10) DrawDigit(s, kSlotCardsLeftDigits, (c / 10) % 10, iconX - 2 * d, y);
    }
}

// StepStraight marks its area through this function and StraightFrameY, so a change here moves the
// mark along with the picture.
int CTableScene::StraightFrameX(int position) const {
    const int s = W(kSlotStraightFilm) / 7;
    if (position == 0) return (Width() - s - 200) / 2;
    return position == 1 ? Width() - 336 - s : 136;
}

int CTableScene::StraightFrameY(int position) const {
    if (position == 0) return Height() - H(kSlotStraightFilm) - 292;
    return (Height() - 96) / 2 - H(kSlotStraightFilm);
}

void CTableScene::DrawPlayedRow(ITableSurface& s, const CPlayerSeat& seat, int position) {
    const int w = Width(), h = Height();
    // In the result state the side seats' plays move 76 pixels inwards (443 - 367, 187 - 111) to
    // leave room for the open hands that DrawShownHands puts at the sides.
    const bool result = m_table.m_state == kStateResult;
    // A null set draws nothing, while a set of 0 cards means that the seat passed and gets the
    // pass prompt.
    if (const CCardSet* play = seat.m_lastPlay) {
        const int n = play->GetCardCount();
        if (n == 0) {
            const int pw = W(kSlotPromptPass), ph = H(kSlotPromptPass);
            if (position == 0)
                DrawTested(s, kSlotPromptPass, (w - pw - 200) / 2, h - ph - 196);
            else if (position == 1)
                DrawTested(s, kSlotPromptPass, result ? w - 443 : w - 367, (h - ph) / 2);
            else
                DrawTested(s, kSlotPromptPass, result ? 187 : 111, (h - ph) / 2);
        } else {
            int x, y = (h - 96) / 2;
            if (position == 0) {
                x = (w - 18 * n - 253) / 2;
                y = h - 292;
            } else if (position == 1) {
                // The row grows to the left: whatever n is, the last card starts at w - 382, or w
                // - 458 in the result state.
                x = w - 15 * n - (result ? 443 : 367);
            } else {
                x = result ? 187 : 111;
            }
            for (CardIterator it = play->CardsBegin(); it != play->CardsEnd(); ++it, x += 15)
                DrawCard(s, (*it)->GetValue(), (*it)->GetSuit(), x, y, 0, 0);
        }
    }
    if (seat.m_straightFilm)
        DrawFrame(s, kSlotStraightFilm, 7, m_straightFrame[position], StraightFrameX(position),
                  StraightFrameY(position));
}

void CTableScene::DrawPlayedCards(ITableSurface& s) {
    for (int position : {1, 2, 0})
        if (const CPlayerSeat* seat = SeatAt(position)) DrawPlayedRow(s, *seat, position);
}

void CTableScene::DrawShownHands(ITableSurface& s) {
    if (!m_table.MySeat()) return;
    DrawMyRow(s);
    const int w = Width(), h = Height();
    if (const CPlayerSeat* right = m_table.NextSeat()) {
        const int d = right->m_hand ? right->m_hand->GetCardCount() : 0;
        // The right hand is drawn from the bottom up: with a height of 600 and 10 cards, card 0
        // sits at 148 + 144 = 292 and card 9 at 157. The left hand below runs downwards from 183
        // instead. A missing hand counts as 0 cards.
        int y = (h - 18 * d - 124) / 2 + 18 * d - 36;
        for (int i = 0; i < d; ++i, y -= 15) {
            const CCard* card = right->m_hand->GetCard(i);
            DrawCard(s, card->GetValue(), card->GetSuit(), w - 387, y, 1, 1);
        }
    }
    if (const CPlayerSeat* left = m_table.PreviousSeat()) {
        const int e = left->m_hand ? left->m_hand->GetCardCount() : 0;
        int y = (h - 18 * e - 53) / 2;
        for (int i = 0; i < e; ++i, y += 15) {
            const CCard* card = left->m_hand->GetCard(i);
            DrawCard(s, card->GetValue(), card->GetSuit(), 91, y, 1, 0);
        }
    }
}

// ---- prompts

void CTableScene::DrawReadyPrompts(ITableSurface& s) {
    const CPlayerSeat* me = m_table.MySeat();
    if (!me || !me->m_ready) return;
    const int w = Width(), h = Height();
    const int pw = W(kSlotPromptReady), ph = H(kSlotPromptReady);
    Put(s, kSlotPromptReady, (w - pw - 200) / 2, h - ph - 194, nullptr);
    if (const CPlayerSeat* right = m_table.NextSeat())
        if (right->m_ready)
            Put(s, kSlotPromptReady, w - W(kSlotBackRight) - pw - 236, (h - ph) / 2, nullptr);
    if (const CPlayerSeat* left = m_table.PreviousSeat())
        if (left->m_ready) Put(s, kSlotPromptReady, W(kSlotBackLeft) + 36, (h - ph) / 2, nullptr);
}

// kind: 0 score, 1 double, 2 grab.
void CTableScene::DrawPrompt(ITableSurface& s, int slot, int position, int kind) {
    // The slot lookups answer -1 for values without a prompt, so the callers can pass their result
    // on unchecked.
    if (slot < 0) return;
    const int w = Width(), h = Height();
    const int pw = W(slot), ph = H(slot);
    // Double and grab prompts share a place, and some states paint both. The grab prompt is
    // therefore shifted by the height of slot 183: downwards at my seat, upwards at the sides.
    const int below = kind == 2 ? H(kSlotPromptDouble + 1) : 0; // h183
    int x, y;
    if (kind == 0) {
        x = position == 0 ? (w - pw - 200) / 2 : position == 1 ? w - pw - 336 : 136;
        y = position == 0 ? h - ph - 214 : (h - ph) / 2;
    } else {
        x = position == 0 ? (w + 231) / 2 : position == 1 ? w - pw - 387 : 187;
        y = position == 0 ? h - ph - 128 + below : h / 2 - ph - below - 96;
    }
    DrawTested(s, slot, x, y);
}

void CTableScene::DrawScorePrompts(ITableSurface& s) {
    for (int position : {0, 1, 2})
        if (const CPlayerSeat* seat = SeatAt(position))
            DrawPrompt(s, ScorePromptSlot(seat->m_callScore), position, 0);
}

void CTableScene::DrawDoublePrompts(ITableSurface& s) {
    for (int position : {0, 1, 2}) {
        const CPlayerSeat* seat = SeatAt(position);
        // A seat whose call equals the highest score gets no double prompt.
        if (!seat || seat->m_doubleMark <= 0 || seat->m_callScore == m_table.m_highestScore)
            continue;
        DrawPrompt(s, DoublePromptSlot(seat->m_doubleMark), position, 1);
    }
}

void CTableScene::DrawGrabPrompts(ITableSurface& s) {
    for (int position : {0, 1, 2})
        if (const CPlayerSeat* seat = SeatAt(position))
            DrawPrompt(s, GrabPromptSlot(seat->m_grabAnswer), position, 2);
}

// ---- clock

void CTableScene::DrawClock(ITableSurface& s) {
    const int cx = m_table.m_clockPos.x, cy = m_table.m_clockPos.y;
    const int r = m_table.m_clockRemaining < 0 ? 0 : m_table.m_clockRemaining;
    const int w = W(kSlotClockBg), h = H(kSlotClockBg);
    const int frame = ClockFrame(r);
    // The background holds two frames side by side. With a width of 80 at cx 500, frame 1 places
    // it at 460, and the clip from 500 to 540 shows its right half.
    const int placed = cx - w * frame / 2;
    if (w > 0 && IntersectsDirtyArea(placed, cy, placed + w, cy + h)) {
        const TableRect clip = Rect(cx, cy, w / 2, h);
        Put(s, kSlotClockBg, placed, cy, &clip);
    }
    // Seconds round down: 14500 ms show 14, and the last 999 ms show 0. The tens are taken modulo
    // 10, so 125 seconds would show 25.
    const int seconds = r / 1000;
    const int gx = cx + w / 4 - 7, gy = cy + h / 2;
    const std::vector<int> xs = ClockDigitX(seconds, gx);
    if (xs.size() == 1) {
        DrawDigit(s, kSlotClockDigits, seconds % 10, xs[0], gy);
    } else {
        DrawDigit(s, kSlotClockDigits, (seconds / 10) % 10, xs[0], gy);
        DrawDigit(s, kSlotClockDigits, seconds % 10, xs[1], gy);
    }
}

// ---- players

namespace {

// My line joins both parts with a slash, unless the place is empty or a single space; the others'
// lines use a space.
std::string LocationLine(const CPlayerSeat& seat, bool mine) {
    const std::string& place = seat.m_ipLocation;
    if (!mine) return place + " " + seat.m_ipDetail;
    if (!place.empty() && place != " ") return place + "/" + seat.m_ipDetail;
    return place + seat.m_ipDetail;
}

} // namespace

void CTableScene::DrawPlayers(ITableSurface& s) {
    const int w = Width(), h = Height();
    if (!m_table.m_reconnectText.empty()) {
        const TableSize size =
            s.MeasureText(kReconnectFont, m_table.m_reconnectText, kTextSingleLine);
        Text(s, kReconnectFont, m_table.m_reconnectText,
             Rect((w - 200) / 2 - 80, h / 2, size.cx, size.cy), kComposeColour, kTextSingleLine);
    }
    const CPlayerSeat* me = m_table.MySeat();
    if (!me) return;
    DrawMySeat(s, *me);
    if (const CPlayerSeat* right = m_table.NextSeat()) DrawSideSeat(s, *right, true);
    if (const CPlayerSeat* left = m_table.PreviousSeat()) DrawSideSeat(s, *left, false);
}

void CTableScene::DrawMySeat(ITableSurface& s, const CPlayerSeat& me) {
    const int w = Width(), h = Height();
    // The value chooses the parts: 2 hides the location, 3 hides name and picture, 0 or less hides
    // all of these, and other values show them all. DrawSideSeat follows the same rule.
    const int visible = m_table.m_visible;
    uint32_t colour = kSeatColour;
    const int picture = PictureSlot(me.m_sex);
    const int pw = W(picture), ph = H(picture);
    // The picture's right edge is fixed at 140, so a wider one grows to the left. Its bottom is at
    // y0, where the name begins.
    const int x0 = 140 - pw, y0 = h - H(kSlotAutoPlayButton) - 40;
    if (visible > 0 && visible != 3) {
        colour = kNameColour;
        const TableSize size = s.MeasureText(kSmallBold, me.m_text, kTextEditControl);
        Text(s, kSmallBold, me.m_text, Rect(x0 + pw / 2 - size.cx / 2, y0, size.cx, size.cy),
             kNameColour, kTextEditControl);
    }
    if (visible > 0 && visible != 2) {
        const std::string line = LocationLine(me, true);
        const TableSize size = s.MeasureText(kComposeFont, line, kTextEditControl);
        Render(s, 12, line, Rect(x0 - 20, y0 + 17, size.cx, size.cy), kNameColour,
               kTextEditControl);
    }
    if (visible > 0 && visible != 3) DrawTested(s, picture, x0, y0 - ph);
    if (m_table.m_state > 9) {
        const int icon = me.m_role == 1 ? kSlotLandlordIcon : kSlotFarmerIcon;
        DrawTested(s, icon, x0, y0 - H(icon));
    }
    if (me.m_filmPending > 0) {
        const int face = me.m_role == 1 ? kSlotFace1 : kSlotFace2;
        // The count grows by one per StepFace step, so the face hops: 5 pixels up on odd values,
        // back down on even ones.
        const int t = me.m_filmPending;
        DrawTested(s, kSlotFaceBg, 40, h - H(face) - 116);
        DrawTested(s, face, 50, h - H(face) - 136 - 5 * (t % 2));
    }
    if (me.m_autoPlay)
        DrawTested(s, kSlotAutoPlayMark, (w - W(kSlotAutoPlayMark) - 200) / 2,
                   h - H(kSlotAutoPlayMark) - 60);
    if (m_vip && !m_gameId.empty()) {
        const std::string text = "VIP房号：" + m_gameId;
        const TableSize size = s.MeasureText(kComposeFont, text, kTextSingleLine);
        Text(s, kComposeFont, text, Rect(10, 64, size.cx, size.cy), colour, kTextSingleLine);
    }
}

void CTableScene::DrawSideSeat(ITableSurface& s, const CPlayerSeat& seat, bool right) {
    const int w = Width(), h = Height();
    const int visible = m_table.m_visible;
    const CPlayerSeat* me = m_table.MySeat();
    // Blocks are stacked upwards from here, the top edge of a card back 96 high. A call of block
    // moves yb up by the height of its text, so the order of calls is the order on the screen:
    // location at the bottom, then the name, with the picture above.
    int yb = (h - 96) / 2;
    const int xr = w - 220;
    const int mark = kSlotAutoPlayMark;
    if (seat.m_autoPlay) DrawTested(s, mark, right ? xr - W(mark) - 71 : 91, yb - H(mark) - 10);
    // Text blocks stand on yb: right-aligned at xr on the right seat, from
    // x 20 on the left one.
    auto block = [&](const TableFont& font, const std::string& text) {
        const unsigned flags = kTextEditControl | kTextWordBreak;
        const TableSize size = s.MeasureText(font, text, flags, 200);
        const int left = right ? xr - size.cx : 20;
        Text(s, font, text, {left, yb - size.cy, left + size.cx, yb}, kNameColour, flags);
        yb -= size.cy;
    };
    if (visible > 0 && visible != 2) block(kSmallFont, LocationLine(seat, false));
    int pictureX = 20;
    if (visible > 0 && visible != 3) {
        block(kSmallBold, seat.m_text);
        const int picture = PictureSlot(seat.m_sex);
        const int pw = W(picture), ph = H(picture);
        if (pw > 0 && ph > 0) {
            yb -= ph;
            // Centres the picture on w - 255 at the right and on 55 at the left, whatever its
            // width.
            pictureX = right ? w + pw / 2 - pw - 255 : 55 - pw / 2;
            DrawTested(s, picture, pictureX, yb);
        }
    }
    if (m_table.m_state > 9) {
        int icon = kSlotPartnerIcon;
        if (seat.m_role == 1)
            icon = kSlotLandlordIcon;
        else if (me && me->m_role == 1)
            icon = kSlotFarmerIcon;
        DrawTested(s, icon, right ? w - W(kSlotLandlordIcon) - 220 : pictureX, yb - H(icon));
    }
    if (seat.m_filmPending > 0) {
        const int face = seat.m_role == 1 ? kSlotFace1 : kSlotFace2;
        const int t = seat.m_filmPending;
        const int x = right ? w - W(face) - 240 : 40;
        const int top = h / 2 - H(kSlotPicture) - H(face);
        if (right) {
            DrawTested(s, kSlotFaceBg, x, top - 48);
            DrawTested(s, face, x + 10, top - 68 - 5 * (t % 2));
        } else {
            Put(s, kSlotFaceBg, x, top - 48, nullptr);
            Put(s, face, x + 10, top - 68 - 5 * (t % 2), nullptr);
        }
    }
    // StepSideSeat keeps m_waitLength up to date, and whole seconds are printed, rounded down. The
    // text ends at a fixed right edge, so one and two digits line up.
    if (seat.m_waiting) {
        const int xd = right ? w - W(kSlotDrop) - 220 : 20;
        const int yd = h / 2 + H(kSlotCardsLeftDigits) + 48;
        DrawTested(s, kSlotDrop, xd, yd);
        char text[16];
        std::snprintf(text, sizeof(text), "%d", seat.m_waitLength / 1000);
        const TableSize size = s.MeasureText(TableFont{"宋体", -12, 400}, text, kTextSingleLine);
        const int rightEdge = right ? xd + 32 : 52, bottom = yd + H(kSlotDrop) - 10;
        Render(s, 12, text, {rightEdge - size.cx, bottom - size.cy, rightEdge, bottom}, kWhite,
               kTextSingleLine);
    }
}

// ---- status panel

void CTableScene::DrawStatusPanel(ITableSurface& s) {
    const CPlayerSeat* me = m_table.MySeat();
    if (!me) return;
    const int w = Width(), h = Height();
    const int roundTrip = m_table.m_roundTrip;
    const int ping = PingSlot(roundTrip);
    const int y0 = H(ping);
    // The kit's renderer sizes text by character height: measured the same.
    const TableFont font12{"宋体", -12, 400};
    const TableSize room = s.MeasureText(font12, m_roomName, kTextEditControl);
    Render(s, 12, m_roomName, Rect(10, y0, room.cx, room.cy), 0, kTextEditControl);
    const std::string quality = "网络质量 : " + std::to_string(roundTrip);
    const int x1 = 10 + room.cx;
    const TableSize second = s.MeasureText(font12, quality, kTextEditControl);
    Render(s, 12, quality, Rect(x1, y0, second.cx, second.cy), 0, kTextEditControl);
    DrawTested(s, ping, x1 + second.cx + 5, y0 + 2);

    // My info box at the top right.
    const int bw = W(kSlotCountBg), bh = H(kSlotCountBg);
    const int px = w - bw - 220, py = 25;
    const int cy = py > 25 ? py : 25;
    if (bw > 0 && IntersectsDirtyArea(px, py, px + bw, py + bh)) {
        const TableRect clip{px, cy, px + bw, cy + bh - 22};
        Put(s, kSlotCountBg, px, py, &clip);
    }
    const int lw = W(kSlotCountLogo), lh = H(kSlotCountLogo);
    // m_logoFlag, flipped by StepAnimations, moves the logo between 26 and 22. The clip starts at
    // 25, so in the upper position the first 3 rows are cut.
    const int lx = px - lw + 15, ly = m_logoFlag ? py + 1 : py - 3;
    if (lw > 0 && IntersectsDirtyArea(lx, ly, lx + lw, ly + lh)) {
        const TableRect clip{lx, cy, px + 15, cy + lh};
        Put(s, kSlotCountLogo, lx, ly, &clip);
    }
    auto centred = [&](const std::string& text, int centre, int top, int size) {
        const TableSize t = s.MeasureText(TableFont{"宋体", -size, 400}, text, kTextEditControl);
        Render(s, size, text, Rect(centre - t.cx / 2, top, t.cx, t.cy), kStatusColour,
               kTextEditControl);
    };
    if (py + 10 > 25) centred(me->m_text, px + 112, py + 10, 12);
    char money[64];
    std::snprintf(money, sizeof(money), "%.2f", me->m_money);
    if (py + 30 > 25) centred(money, px + 107, py + 30, 14);
    if (py + 50 > 25)
        centred(StakeText(m_table.m_stake, m_table.m_highestScore), px + 112, py + 50, 14);

    if (m_table.m_state <= 4) return;
    int grabs[3];
    for (int n = 0; n < 3; ++n) {
        // A seat that is not found gives -1, which GameMultiple does not count as a grab.
        const CPlayerSeat* seat = m_table.FindSeatByNumber(n);
        grabs[n] = seat ? seat->m_grabAnswer : -1;
    }
    const int multiple = GameMultiple(grabs, me->m_doubleMark, m_table.m_bombCount);
    const int iw = W(kSlotDoubleIcon);
    const int xi = (w - 200) / 2 - iw, yi = h - H(kSlotDoubleIcon) - 10;
    DrawTested(s, kSlotDoubleIcon, xi, yi);
    const int e = W(kSlotMultipleDigits) / 10;
    const std::vector<int> digits = Digits(multiple);
    const int n = static_cast<int>(digits.size());
    // The last cell is placed so that the first digit starts right at the icon's edge for any
    // count: with n = 3 and e = 20 the offsets are 0, 20 and 40, and the number grows to the
    // right.
    const std::vector<int> cells = DigitCells(n, xi + iw + (n - 1) * e, e);
    const int dy = h - H(kSlotMultipleDigits) - 20;
    for (int i = 0; i < n; ++i)
        DrawDigit(s, kSlotMultipleDigits, digits[i], cells[i], dy);
    char left[64];
    std::snprintf(left, sizeof(left), "(还剩下%d张)", me->m_cardsLeft);
    const TableSize t = s.MeasureText(kComposeFont, left, kTextSingleLine);
    const int tx = (w - t.cx - 200) / 2, ty = h - H(kSlotMultipleDigits) - 40;
    Render(s, 12, left, {tx, ty, tx + t.cx + 100, ty + t.cy + 20}, kNameColour, kTextSingleLine);
}
