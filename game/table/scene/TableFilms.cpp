// The table's moving pictures: the queued effect films, the straight films,
// the faces, badges, countdowns and logo, and the deal.
#include "TableArithmetic.h"
#include "TableLogic.h"
#include "TableScene.h"

namespace {

const uint32_t kNoWait = static_cast<uint32_t>(-1);

} // namespace

void CTableScene::QueueEffect(int kind) {
    const bool known = (kind >= kFilmBomb0 && kind <= kFilmResultStep) || IsPlaneFilm(kind) ||
                       kind == kFilmSpring || kind == kFilmAntiSpring;
    if (!known) return;
    m_table.m_effectQueue.push_back(kind);
    if (IsPlaneFilm(kind)) m_planePoint = {(Width() - W(kSlotPlane) - 200) / 2, Height()};
}

// Moves only the film at the front of the queue, by at most one step per call; the ones behind it
// wait until it is popped. m_filmFrame is -1 before a film's first step, and the counted films put
// it back to -1 when they are popped.
void CTableScene::StepFilm() {
    std::deque<int>& queue = m_table.m_effectQueue;
    if (queue.empty()) return;
    const int kind = queue.front();
    const uint32_t now = m_clock.TickCount();
    // The first film after ResetFilms is stamped here and waits a full interval. Later films are
    // measured from the last step taken, so one queued after a long pause moves at once.
    if (!m_filmStepTimeSet) {
        m_filmStepTime = now;
        m_filmStepTimeSet = true;
    }
    int interval;
    if (IsPlaneFilm(kind)) {
        interval = 55;
        // The logic queues planes straight into the queue: the film starts
        // from the bottom edge when its point has not been placed yet.
        if (!m_planeStarted) {
            m_planePoint = {(Width() - W(kSlotPlane) - 200) / 2, Height()};
            m_planeStarted = true;
        }
    } else if (IsBombFilm(kind)) {
        interval = BombInterval(m_filmFrame);
    } else if (kind == kFilmSpring) {
        interval = SpringInterval(m_filmFrame);
    } else if (kind == kFilmAntiSpring) {
        interval = AntiSpringInterval(m_filmFrame);
    } else if (kind == kFilmResultStep) {
        interval = 250;
    } else {
        queue.pop_front(); // a kind without a film
        return;
    }
    if (StampElapsed(now, m_filmStepTime) <= static_cast<uint32_t>(interval)) return;
    m_filmStepTime = now;
    const int w = Width(), h = Height();
    const bool sound = m_table.m_soundOn == 1;

    if (IsPlaneFilm(kind)) {
        const int pw = W(kSlotPlane), ph = H(kSlotPlane);
        // The old place is marked before the move and the new one after it, so the picture is
        // erased here and drawn there.
        AddDirtyRect(m_planePoint.x, m_planePoint.y, pw, ph);
        // The point is at the window height only on the first step, as each step takes 20 off, so
        // the sound plays once per flight.
        if (m_planePoint.y >= h && sound) m_view.PlaySound("qtz\\sound\\plane.wav");
        m_planePoint.y -= 20;
        if (m_planePoint.y < -ph) {
            m_planePoint.y = h;
            m_planeStarted = false;
            queue.pop_front();
            InvalidateAll();
        }
        AddDirtyRect(m_planePoint.x, m_planePoint.y, pw, ph);
        return;
    }
    // This kind has no strip, so it must leave before FilmFrames, which gives 0 for it, is used as
    // a divisor. The counter runs from 0 to 4 and the sixth step pops it; until then Compose holds
    // back the result layer, which needs an empty queue.
    if (kind == kFilmResultStep) {
        if (++m_filmFrame > 4) {
            m_filmFrame = -1;
            queue.pop_front();
        }
        InvalidateAll();
        return;
    }
    const int slot = FilmSlot(kind);
    if (IsBombFilm(kind) && m_filmFrame < 0 && sound) m_view.PlaySound("qtz\\sound\\bomb.wav");
    if (++m_filmFrame > FilmLastFrame(kind)) {
        m_filmFrame = -1;
        queue.pop_front();
        InvalidateAll();
        // The count goes up here, when the film ends, so the icon row and the multiple change
        // after the film has been seen. In the result state it stays as it is.
        if (IsBombFilm(kind) && m_table.m_state != kStateResult) ++m_table.m_bombCount;
    }
    // Only kinds with a strip reach this line, so the divisor is 6 or 7. The rectangle must match
    // the one DrawFilms paints, or part of a frame would not be refreshed.
    const int s = W(slot) / FilmFrames(kind);
    AddDirtyRect((w - s - 200) / 2, (h - H(slot)) / 2 - 80, s, H(slot));
}

// Puts the counters back to their not-started values; the effect queue is left alone, so a film
// still queued there starts over.
void CTableScene::ResetFilms() {
    m_filmFrame = -1;
    m_filmStepTime = 0;
    m_filmStepTimeSet = false;
    m_planePoint = TablePoint();
    m_planeStarted = false;
    for (int position = 0; position < 3; ++position) {
        m_straightFrame[position] = -1;
        m_straightStepTime[position] = 0;
    }
}

void CTableScene::DrawFilms(ITableSurface& s) {
    const int bw = W(kSlotBomb), bh = H(kSlotBomb);
    const int bombs = BoundedBombs(m_table.m_bombCount);
    for (int b = 0; b < bombs; ++b) {
        // Seven icons to a row: the ninth (b = 8) goes to the second row, second column.
        // BoundedBombs stops at 14, so two rows are enough.
        if (b < 7)
            DrawTested(s, kSlotBomb, 20 + b * bw, 20);
        else
            DrawTested(s, kSlotBomb, 20 + (b - 7) * bw, 20 + bh);
    }
    if (m_table.m_effectQueue.empty()) return;
    const int kind = m_table.m_effectQueue.front();
    if (IsPlaneFilm(kind)) {
        if (m_planeStarted) Put(s, kSlotPlane, m_planePoint.x, m_planePoint.y, nullptr);
        return;
    }
    const int slot = FilmSlot(kind);
    // Leaves before the division below, since a kind without a slot also has 0 frames.
    if (slot < 0) return;
    const int frames = FilmFrames(kind);
    const int frameWidth = W(slot) / frames;
    DrawFrame(s, slot, frames, m_filmFrame, (Width() - frameWidth - 200) / 2,
              (Height() - H(slot)) / 2 - 80);
}

void CTableScene::StepAnimations() {
    const uint32_t now = m_clock.TickCount();
    if (StampElapsed(now, m_logoStepTime) >= 500) {
        m_logoStepTime = now;
        m_logoFlag = !m_logoFlag;
        const int bw = W(kSlotCountBg), bh = H(kSlotCountBg), lw = W(kSlotCountLogo);
        const int x = Width() - bw - 220, y = 25;
        if (y > 47 - bh) AddDirtyRect(x - lw, y - 10, lw + bw, bh + 20);
    }
    CPlayerSeat* me = m_table.MySeat();
    if (!me) return;
    StepStraight(0, me);
    StepFace(0, *me);
    if (CPlayerSeat* right = m_table.NextSeat()) StepSideSeat(*right, true);
    if (CPlayerSeat* left = m_table.PreviousSeat()) StepSideSeat(*left, false);
}

void CTableScene::StepStraight(int position, CPlayerSeat* seat) {
    if (!seat->m_straightFilm) return;
    const uint32_t now = m_clock.TickCount();
    int& counter = m_straightFrame[position];
    if (StampElapsed(now, m_straightStepTime[position]) <
        static_cast<uint32_t>(StraightInterval(counter)))
        return;
    m_straightStepTime[position] = now;
    // The counter climbs from -1 to 7: DrawFrame shows 0 to 6, 7 shows nothing, and the step after
    // it ends the film. The area is marked on that last step too.
    if (++counter > 7) {
        counter = -1;
        seat->m_straightFilm = 0;
    }
    AddDirtyRect(StraightFrameX(position), StraightFrameY(position), W(kSlotStraightFilm) / 7,
                 H(kSlotStraightFilm));
}

// m_filmPending is both flag and counter: above 0 the face plays, and past 10 it returns to 0. The
// stamps come from Time(), unlike the TickCount() of the other steps, so the two must not be
// mixed.
void CTableScene::StepFace(int position, CPlayerSeat& seat) {
    if (seat.m_filmPending <= 0) return;
    const uint32_t now = m_clock.Time();
    if (StampElapsed(now, m_faceStepTime[position]) <= 180) return;
    m_faceStepTime[position] = now;
    const int t = ++seat.m_filmPending;
    if (t > 10) {
        seat.m_filmPending = 0;
        InvalidateAll();
        return;
    }
    const int w = Width(), h = Height();
    const int fw = W(kSlotFace1), fh = H(kSlotFace1);
    // The face sits 10 pixels right of the side seats' mark and moves by 5:
    // the marked rectangle takes both in.
    if (position == 0)
        AddDirtyRect(50, h - 5 * (t % 2) - fh - 136, fw, fh + 5);
    else
        AddDirtyRect(position == 1 ? w - fw - 240 : 50,
                     h / 2 - 5 * (t % 2) - H(kSlotPicture) - fh - 68, fw + 10, fh + 5);
}

void CTableScene::StepSideSeat(CPlayerSeat& seat, bool right) {
    const int w = Width(), h = Height();
    const int position = right ? 1 : 2;
    if (seat.m_lowCardsWarning) {
        // Counts calls, not milliseconds. The badge area is marked even on the call that ends the
        // warning, so the badge is painted over.
        if (++seat.m_warningFrame > kWarningTicks) {
            seat.m_lowCardsWarning = 0;
            seat.m_warningFrame = 0;
        }
        const int bw = W(kSlotBadge1);
        const int x = right ? w - bw / 2 - 291 : 91;
        const int y = h / 2 - H(kSlotPicture) - H(kSlotBadge1) - 42;
        const int widest = bw > W(kSlotBadge2) ? bw : W(kSlotBadge2);
        const int tallest = H(kSlotBadge1) > H(kSlotBadge2) ? H(kSlotBadge1) : H(kSlotBadge2);
        AddDirtyRect(x, y, widest / 2, tallest);
    }
    StepStraight(position, &seat);
    // A wait start of -1 is no wait at all.
    if (seat.m_waitStart != kNoWait) {
        // With 20000 to wait and 5500 gone, 14500 stays and DrawSideSeat prints 14. Below 0 the
        // wait is cleared, and the full redraw removes its picture.
        const int32_t remaining =
            m_table.m_waitingTime - StampDiff(m_clock.TickCount(), seat.m_waitStart);
        if (remaining < 0) {
            seat.m_waitLength = -1;
            seat.m_waitStart = kNoWait;
            seat.m_waiting = 0;
            InvalidateAll();
        } else {
            seat.m_waitLength = remaining;
            AddDirtyRect(right ? w - W(kSlotDrop) - 220 : 20, h / 2 + H(kSlotCardsLeftDigits) + 48,
                         W(kSlotDrop), H(kSlotDrop));
        }
    }
    StepFace(position, seat);
}

void CTableScene::StepDeal() {
    int k = m_table.m_dealStep;
    if (k < 0) k = 0;
    if (k > kDealLastStep) k = kDealLastStep;
    const int w = Width(), h = Height();
    if (k > 6) {
        m_firstDeal = DealFirst(k);
        const int end = DealEnd(m_firstDeal);
        if (end > m_endDeal && m_table.m_soundOn == 1)
            m_view.PlaySound("qtz\\sound\\send_card.wav");
        m_endDeal = end;
    }
    const int first = m_firstDeal;
    // From card 51 on, the anchors turn from the seats to the three bottom places; 51 % 3 is 0, so
    // cards 51, 52 and 53 map to places 0, 1 and 2.
    if (first >= kDealHandCards) {
        for (int n = 0; n < 3; ++n)
            m_anchors[n] = {(w - 249) / 2 + 89 * n, 18};
        m_table.m_bottomPlaces = first - kDealHandCards > 3 ? 3 : first - kDealHandCards;
    } else {
        CPlayerSeat* me = m_table.MySeat();
        for (CPlayerSeat* seat : m_table.m_seats) {
            if (!seat || seat->m_seat < 0) continue;
            const int c = seat->m_cardsLeft;
            // An anchor moves only when the seat's count has grown. For 10 cards and a width of
            // 1000, mine goes to 283 + 180 = 463, one place past the tenth card in DrawHands.
            if (c <= seat->m_dealProgress) continue;
            seat->m_dealProgress = c;
            TablePoint& anchor = m_anchors[seat->m_seat % 3];
            if (seat == me)
                anchor.x = (w - 18 * c - 253) / 2 + 18 * c;
            else
                anchor.y = (h - 6 * c - 90) / 2 + 6 * c;
        }
    }
    // The old places must be marked before the loop below overwrites them, or the cards would
    // leave trails. An entry at -1, -1 is unused.
    for (const InFlight& flight : m_inFlight)
        if (flight.x != -1 || flight.y != -1)
            AddDirtyRect(flight.x, flight.y, kCardWidth, kCardHeight);

    const TablePoint deck{(w - 271) / 2, (h - 96) / 2 - 48};
    const int card = m_table.m_mingPaiCard;
    const int position = card >= 0 && card < kDealCards ? m_table.m_mingPaiSeat : -1;
    for (int i = first; i < m_endDeal && i - first < 3; ++i) {
        InFlight& flight = m_inFlight[i - first];
        flight = InFlight();
        // Card i leaves at step 3i + 3: card 2 at step 9, so at step 12 its t is 3. At step 15,
        // when t would reach 6, DealFirst has moved on to card 3.
        if (k <= 3 * i + 3) continue;
        TablePoint target;
        int slot;
        if (i == position && m_mingPaiPoint.x != -1) {
            target = m_mingPaiPoint;
            slot = kSlotFaces + card;
        } else {
            target = m_anchors[i % 3];
            slot = i >= kDealHandCards ? kSlotBack2 : kSlotBack;
        }
        const int t = k - 3 * i - 3;
        const int x = DealCoordinate(deck.x, target.x, t);
        const int y = DealCoordinate(deck.y, target.y, t);
        if (DealPassed(deck.x, target.x, x) || DealPassed(deck.y, target.y, y)) continue;
        flight = {x, y, slot};
        AddDirtyRect(x, y, kCardWidth, kCardHeight);
    }
    AddDirtyRect(deck.x, deck.y, kCardWidth, kCardHeight);
    if (m_mingPaiPoint.x != -1)
        AddDirtyRect(m_mingPaiPoint.x, m_mingPaiPoint.y, kCardWidth, kCardHeight);
    AddDirtyRect(0, h - 176, w, 176);
    AddDirtyRect(w - 316, 0, 316, h);
    AddDirtyRect(0, 0, 116, h);
    if (first >= kDealHandCards)
        for (const TablePoint& anchor : m_anchors)
            AddDirtyRect(anchor.x, anchor.y, kCardWidth, kCardHeight);
}
