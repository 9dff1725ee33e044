// A table logic with its scene: the logic's recording view with picture
// sizes of the installed art's shape, whose redraw requests and film steps go
// to the scene; a surface that records every drawing call; the hand-driven
// clock. Tests build a table state by hand and compose it.
#pragma once

#include "TableArithmetic.h"
#include "TableFixture.h"
#include "TableScene.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Builds a card table and its scene in memory, so that a test can set table fields by hand,
// compose and read back what was drawn. Requests from the logic pass through the view into the
// scene's dirty list and film steps, and the scene draws onto a surface that stores the calls in
// order. The view, link, clock and table are shared by reference, so a change made through one is
// seen by the others. Time moves only when a test advances the clock, and a composition draws only
// where something has been marked dirty.
class SceneView : public RecordingView {
public:
    // Sizes must stay put, because tests compute positions from them: the hand's cards are 71 wide
    // and 18 apart, so neighbours overlap by 53 pixels.
    SceneView() {
        for (int slot = 7; slot <= 62; ++slot)
            m_sizes[slot] = {71, 96};
        for (int slot : {64, 65, 120, 121})
            m_sizes[slot] = {96, 71};
        // Fills two ranges in one pass, 66 to 119 and the same slots moved up by 56: slot 66 also
        // sets 122, and slot 119 sets 175.
        for (int slot = 66; slot <= 119; ++slot)
            m_sizes[slot] = m_sizes[slot + 56] = {96, 71};
        const std::map<int, TableSize> others = {
            {63, {50, 40}},    {180, {60, 30}},   {181, {60, 30}},   {183, {70, 32}},
            {206, {200, 80}},  {207, {50, 50}},   {208, {40, 40}},   {273, {80, 30}},
            {304, {60, 70}},   {305, {60, 70}},   {306, {50, 50}},   {307, {50, 50}},
            {311, {100, 50}},  {312, {110, 20}},  {314, {30, 30}},   {315, {120, 80}},
            {316, {600, 200}}, {317, {700, 200}}, {318, {600, 200}}, {319, {700, 100}},
            {328, {40, 30}},   {329, {44, 30}},   {348, {150, 20}},  {349, {100, 16}},
            {350, {20, 20}},   {351, {30, 30}},   {353, {70, 70}},
        };
        for (const auto& o : others)
            m_sizes[o.first] = o.second;
    }
    int ImageWidth(int slot) override { return Size(slot).cx; }
    int ImageHeight(int slot) override { return Size(slot).cy; }
    // A slot without an entry gets 60 by 40 instead of zero, so a picture missing from the map
    // still covers an area and can meet a dirty rectangle.
    TableSize Size(int slot) {
        auto it = m_sizes.find(slot);
        return it == m_sizes.end() ? TableSize{60, 40} : it->second;
    }
    // The logic passes edges while the scene takes a corner with width and height: edges 10, 10,
    // 110, 60 become 10, 10, 100, 50.
    void AddDirtyRect(const TableRect& r) override {
        if (m_scene) m_scene->AddDirtyRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // The count rises even with no scene attached, so it tells how often the logic asked, not how
    // often the scene was marked.
    void InvalidateAll() override {
        ++m_invalidations;
        if (m_scene) m_scene->InvalidateAll();
    }
    void FilmCleanUp() override {
        if (m_scene) m_scene->ClearDirtyList();
    }
    void FilmSteps() override {
        if (!m_scene) return;
        m_scene->StepAnimations();
        m_scene->StepFilm();
    }
    void DealFilmStep() override {
        if (m_scene) m_scene->StepDeal();
    }
    void PrepareDeal() override {
        if (m_scene) m_scene->PrepareDeal();
    }
    void ResetFilms() override {
        if (m_scene) m_scene->ResetFilms();
    }

    // Null until the fixture's constructor body sets it. The table receives the view before the
    // scene exists, so each forwarding method checks it first.
    CTableScene* m_scene = nullptr;
    std::map<int, TableSize> m_sizes;
};

// One drawing call.
struct Drawn {
    std::string op; // "slot", "background", "notice", "text", "render", "dim"
    int slot = -1;
    int x = 0, y = 0;
    // Tells a call given a clip rectangle from one without. Text and dim calls leave it false
    // although they fill clip, which there holds the text's rectangle or the darkened area.
    bool clipped = false;
    TableRect clip;
    std::string text;
    uint32_t colour = 0;
};

class RecordingSurface : public ITableSurface {
public:
    void DrawSlot(int slot, int x, int y, const TableRect* clip) override {
        Drawn d;
        d.op = "slot";
        d.slot = slot;
        d.x = x;
        d.y = y;
        if (clip) {
            d.clipped = true;
            // The rectangle is copied, since the caller's pointer need not outlive the call while
            // the record is read after the composition.
            d.clip = *clip;
        }
        m_calls.push_back(d);
    }
    void DrawBackground(const TableRect* clip) override {
        Drawn d;
        d.op = "background";
        if (clip) {
            d.clipped = true;
            d.clip = *clip;
        }
        m_calls.push_back(d);
    }
    void DrawNoticeStrip(const std::string& text, int x0, int offset) override {
        Drawn d;
        d.op = "notice";
        d.text = text;
        d.x = x0;
        // A notice has no vertical position of its own here, so y carries the scroll offset.
        d.y = offset;
        m_calls.push_back(d);
    }
    // Every character 6 pixels wide, a line 12 high (word breaks ignored).
    TableSize MeasureText(const TableFont& font, const std::string& text, unsigned, int) override {
        // A negative font height counts by its absolute value. The eight characters of "name1001"
        // measure 48 wide in any font, which keeps layouts the same on each machine.
        return {static_cast<int>(text.size()) * 6, font.height < 0 ? -font.height : font.height};
    }
    void DrawText(const TableFont&, const std::string& text, const TableRect& rect, uint32_t colour,
                  unsigned) override {
        Text("text", text, rect, colour);
    }
    void RenderText(const std::string&, int, const std::string& text, const TableRect& rect,
                    uint32_t colour, unsigned) override {
        Text("render", text, rect, colour);
    }
    void Dim(const TableRect& area) override {
        Drawn d;
        d.op = "dim";
        d.clip = area;
        m_calls.push_back(d);
    }

    std::vector<Drawn> Slots(int slot) const {
        std::vector<Drawn> out;
        for (const Drawn& d : m_calls)
            if (d.op == "slot" && d.slot == slot) out.push_back(d);
        return out;
    }
    // Both ends are included, and the result keeps the drawing order, so a test can compare the x
    // positions of a row from left to right.
    std::vector<Drawn> SlotsIn(int first, int last) const {
        std::vector<Drawn> out;
        for (const Drawn& d : m_calls)
            if (d.op == "slot" && d.slot >= first && d.slot <= last) out.push_back(d);
        return out;
    }
    std::vector<Drawn> Texts() const {
        std::vector<Drawn> out;
        for (const Drawn& d : m_calls)
            if (d.op == "text" || d.op == "render") out.push_back(d);
        return out;
    }
    bool HasText(const std::string& text) const {
        for (const Drawn& d : Texts())
            if (d.text == text) return true;
        return false;
    }
    int Count(const std::string& op) const {
        int n = 0;
        for (const Drawn& d : m_calls)
            n += d.op == op;
        return n;
    }

    std::vector<Drawn> m_calls;

private:
    void Text(const char* op, const std::string& text, const TableRect& rect, uint32_t colour) {
        Drawn d;
        d.op = op;
        d.text = text;
        d.x = rect.left;
        d.y = rect.top;
        d.clip = rect;
        d.colour = colour;
        m_calls.push_back(d);
    }
};

// A seated table of three (me "1001" at seat 1, right "1002" at seat 2, left
// "1000" at seat 0) with its scene.
class SceneTest : public ::testing::Test {
protected:
    static const int kW = 1024;
    static const int kH = 738;

    // The scene is linked to the view before the seats are filled in. Each seat's number equals
    // its index in the table's array, which Me, Right and Left depend on.
    SceneTest() : table(&view, &link, &clock), scene(table, view, clock) {
        view.m_scene = &scene;
        const char* ids[3] = {"1000", "1001", "1002"};
        for (int n = 0; n < 3; ++n) {
            auto* seat = new CPlayerSeat(ids[n]);
            seat->m_seat = n;
            seat->m_text = std::string("name") + ids[n];
            table.m_seats[n] = seat;
        }
        table.m_playerCount = 3;
        // The table's hand and my seat's hand are the same set, so cards given through either
        // appear in both. It has to follow the loop, as Me() reads the seat made there.
        table.m_myHand = Me()->m_hand;
    }

    CPlayerSeat* Me() { return table.m_seats[1]; }
    CPlayerSeat* Right() { return table.m_seats[2]; }
    CPlayerSeat* Left() { return table.m_seats[0]; }
    CCard* Card(int value, int suit) { return table.m_cards[CardIndex(value, suit)]; }
    // Deals four suits of a value before the next value: 17 cards from 3 are all the 3s to 6s and
    // one 7. The cards come from the table's own deck, so a second call with the same first value
    // hands out the same card objects.
    void Give(CCardSet* set, int count, int firstValue = 3) {
        for (int i = 0; i < count; ++i)
            set->AddCard(Card(firstValue + i / 4, i % 4));
    }
    // A full redraw onto a fresh recording.
    RecordingSurface Redraw() {
        // Clearing first drops rectangles left by earlier steps, so the list holds just the whole
        // scene when it is composed.
        scene.ClearDirtyList();
        scene.InvalidateAll();
        RecordingSurface s;
        scene.Compose(s);
        return s;
    }

    // Members are built in this order: the table needs the addresses of the view, link and clock,
    // and the scene needs the finished table.
    SceneView view;
    ScriptedLink link;
    ManualClock clock;
    CTableLogic table;
    CTableScene scene;
};
