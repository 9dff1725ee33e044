/*
 * Works out slot numbers, pixel positions, frame intervals and rectangles from table values for
 * the painters and the timed steps. The functions keep no state, so a step that marks a rectangle
 * and a painter that fills it get the same numbers in any call order. Some lookups give -1 or 0
 * for a value they have no entry for, and callers must rule that out before they draw or divide.
 * DisjointCover, the longest of them, cuts overlapping rectangles into bands.
 */
#include "TableArithmetic.h"

#include "GameConvert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The limits are exclusive: 79 gives slot 200, 80 gives 201, and 800 or more shares slot 205 with
// a negative time.
int PingSlot(int roundTrip) {
    if (roundTrip < 0) return kSlotPing + 5;
    static const int limits[] = {80, 150, 300, 600, 800};
    for (int level = 0; level < 5; ++level)
        if (roundTrip < limits[level]) return kSlotPing + level;
    return kSlotPing + 5;
}

std::string StakeText(const std::string& stake, int highestScore) {
    const double v = StringToDouble(stake);
    char text[64];
    // Amounts past the int range are shown whole, never converted to int.
    const double limit = 2.0e7;
    if (highestScore > 0) {
        const double product = v * highestScore;
        // This test must come before the casts: below 2.0e7 the product times 100 stays under
        // 2.0e9, which an int holds. A product of 1.5 gives 150, remainder 50, and prints 1.50; a
        // product of 300 leaves 0 and prints 300.
        if (std::fabs(product) >= limit)
            std::snprintf(text, sizeof(text), "%.0f", std::trunc(product));
        else if (static_cast<int>(product * 100) % 100 > 0)
            std::snprintf(text, sizeof(text), "%.2f", product);
        else
            std::snprintf(text, sizeof(text), "%d", static_cast<int>(product));
    } else if (std::fabs(v) >= limit) {
        std::snprintf(text, sizeof(text), "%.0f", std::trunc(v));
    } else {
        std::snprintf(text, sizeof(text), "%d", static_cast<int>(v));
    }
    return text;
}

int BoundedBombs(int bombCount) {
    if (bombCount < 0) return 0;
    return bombCount > kMostBombs ? kMostBombs : bombCount;
}

// Answers {1, 1, 0} give 4, a double mark of 2 makes it 8, and 3 bombs shift it to 64. The bound
// on bombs keeps the largest result at 16 << 14 = 262144, well inside an int.
int GameMultiple(const int grabAnswers[3], int myDoubleMark, int bombCount) {
    int multiple = 1;
    for (int k = 0; k < 3; ++k)
        if (grabAnswers[k] > 0) multiple *= 2;
    if (myDoubleMark == 2 || myDoubleMark == 4) multiple *= 2;
    return multiple << BoundedBombs(bombCount);
}

std::vector<int> Digits(int value) {
    std::vector<int> digits;
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    // The body runs before the test, so 0 still yields one digit; negative input was turned into 0
    // above.
    do {
        digits.insert(digits.begin(), static_cast<int>(v % 10));
        v /= 10;
    } while (v);
    return digits;
}

std::vector<int> DigitCells(int digitCount, int lastX, int width) {
    std::vector<int> cells;
    for (int i = 0; i < digitCount; ++i)
        cells.push_back(lastX - (digitCount - 1 - i) * width);
    return cells;
}

int DigitColumnLeft(int stripWidth, int digit) {
    // Multiplying before dividing spreads an uneven width over the columns: a strip of 104 gives
    // digit 4 the columns 41 to 52, and digit 5 starts at 52, with no gap.
    return stripWidth * digit / 10;
}

int DigitColumnRight(int stripWidth, int digit) {
    return stripWidth * (digit + 1) / 10;
}

int PictureSlot(int sex) {
    return kSlotPicture + (sex == 1 ? 1 : 0);
}

int ScorePromptSlot(int callScore) {
    static const int slots[] = {179, 176, 177, 178};
    return callScore >= 0 && callScore <= 3 ? slots[callScore] : -1;
}

int DoublePromptSlot(int doubleMark) {
    static const int slots[] = {183, 182, 185, 184};
    return doubleMark >= 1 && doubleMark <= 4 ? slots[doubleMark - 1] : -1;
}

int GrabPromptSlot(int grabAnswer) {
    return grabAnswer == 0 ? 189 : grabAnswer == 1 ? 188 : -1;
}

int ClockFrame(int remaining) {
    return remaining < 0 ? 0 : (remaining / 800) % 2;
}

std::vector<int> ClockDigitX(int seconds, int gx) {
    if (seconds <= 9) return {gx + 5};
    return {gx, gx + 11};
}

int BombInterval(int frame) {
    return frame <= 1 ? 100 : 200;
}

int SpringInterval(int frame) {
    return frame == 2 ? 500 : frame == 7 ? 100 : 200;
}

int AntiSpringInterval(int frame) {
    return frame == 0 ? 500 : 400;
}

int StraightInterval(int counter) {
    if (counter == 5) return 500;
    return counter == 0 || counter == 6 ? 200 : 100;
}

bool IsBombFilm(int kind) {
    return kind >= kFilmBomb0 && kind <= kFilmBomb3;
}

bool IsPlaneFilm(int kind) {
    return kind == kFilmPlane1 || kind == kFilmPlane2;
}

int FilmFrames(int kind) {
    if (IsBombFilm(kind)) return 6;
    if (kind == kFilmSpring) return 7;
    if (kind == kFilmAntiSpring) return 6;
    return 0;
}

int FilmLastFrame(int kind) {
    // One past the last frame index (Spring has frames 0 to 6): on that final count DrawFrame
    // shows nothing, and the next step ends the film.
    return kind == kFilmSpring ? 7 : 6;
}

int FilmSlot(int kind) {
    if (IsBombFilm(kind)) return kSlotBombFilm;
    if (kind == kFilmSpring) return kSlotSpringFilm;
    if (kind == kFilmAntiSpring) return kSlotAntiSpringFilm;
    return -1;
}

int DealFirst(int step) {
    // Step 9 gives card 1, and step 168 gives 54, when no card is left in flight.
    return step > 6 ? (step - 6) / 3 : 0;
}

int DealEnd(int first) {
    return first + 2 > kDealCards ? kDealCards : first + 2;
}

int DealCoordinate(int from, int target, int t) {
    if (from > target) return from - t * ((from - target) / 6);
    return from + t * ((target - from) / 6);
}

bool DealPassed(int from, int target, int now) {
    return from > target ? now < target : now > target;
}

int BadgeToggle(int toggle, int warningFrame) {
    return warningFrame % 5 == 0 ? !toggle : toggle;
}

std::vector<TableRect> DisjointCover(const std::vector<TableRect>& rects) {
    std::vector<int> edges;
    for (const TableRect& r : rects) {
        if (r.right <= r.left || r.bottom <= r.top) continue;
        edges.push_back(r.top);
        edges.push_back(r.bottom);
    }
    std::sort(edges.begin(), edges.end());
    // Distinct sorted edges make bands of real height, and no rectangle starts or ends inside one.
    // {0,0,10,10} with {5,5,15,15} gives the bands 0-5, 5-10 and 10-15, with the spans 0-10, 0-15
    // and 5-15.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<TableRect> cover;
    // The spans of the band before, as rectangles at the end of cover, grow
    // downwards while the next band has the same spans.
    size_t previousFrom = 0, previousCount = 0;
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e], bottom = edges[e + 1];
        std::vector<std::pair<int, int>> spans;
        for (const TableRect& r : rects)
            if (r.right > r.left && r.top <= top && r.bottom >= bottom)
                spans.push_back({r.left, r.right});
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<int, int>> merged;
        // Spans come sorted by left edge, so comparing with the last merged one is enough;
        // touching spans such as 0-10 and 10-20 join too.
        for (const auto& span : spans) {
            if (!merged.empty() && span.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, span.second);
            else
                merged.push_back(span);
        }
        // The count is tested before cover is read: after a band without spans, previousFrom can
        // equal cover.size().
        bool same = previousCount == merged.size() && previousCount > 0 &&
                    cover[previousFrom].bottom == top;
        for (size_t k = 0; same && k < merged.size(); ++k)
            same = cover[previousFrom + k].left == merged[k].first &&
                   cover[previousFrom + k].right == merged[k].second;
        if (same) {
            for (size_t k = 0; k < merged.size(); ++k)
                cover[previousFrom + k].bottom = bottom;
            continue;
        }
        previousFrom = cover.size();
        previousCount = merged.size();
        for (const auto& span : merged)
            cover.push_back({span.first, top, span.second, bottom});
    }
    return cover;
}

std::vector<TableLayer> LayersForState(int state) {
    switch (state) {
    case 1:
    case 2:
        return {kLayerReady};
    case 4:
        return {kLayerHands, kLayerDeal, kLayerBottom};
    case 5:
    case 6:
    case 7:
        return {kLayerHands, kLayerCardsLeft, kLayerScore, kLayerBottom};
    case 8:
    case 9:
        return {kLayerHands, kLayerCardsLeft, kLayerGrab, kLayerBottom};
    case 10:
    case 11:
        return {kLayerHands, kLayerCardsLeft, kLayerDouble, kLayerGrab, kLayerBottom};
    case 12:
    case 13:
    case 14:
        return {kLayerHands, kLayerCardsLeft, kLayerDouble, kLayerGrab, kLayerPlayed, kLayerBottom};
    case 15:
        return {kLayerShownHands, kLayerCardsLeft, kLayerDouble,
                kLayerGrab,       kLayerPlayed,    kLayerBottom};
    // State 3 ends here as well; with no layers, Compose paints only its fixed parts.
    default:
        return {};
    }
}
