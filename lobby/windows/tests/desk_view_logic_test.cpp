// The desk view's decisions without windows: the grid, the seats a desk
// shows, quick seat, and the seat path's command line.
#include "DeskGrid.h"
#include "LobbyMessages.h"
#include "RoomDeskList.h"
#include "SeatPathLine.h"
#include "SeatPicker.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The cell is a quarter of the desk image's width plus 105, so 400 gives 205 and 403 is cut to the
// same. Rows are 100 desks divided by the columns, rounded up: 3 columns need 34 rows. The offset
// halves what the columns leave over and goes negative when one cell is wider than the client
// area: (100 - 205) / 2 is cut to -52.
TEST(DeskGridTest, ColumnsRowsOffsetAndHeight) {
    const int deskH = 80;
    const struct {
        int deskImageWidth, clientWidth;
        int cell, columns, rows, offset;
    } cases[] = {
        {400, 700, 205, 3, 34, 42},           // 3 × 205 = 615; (700 - 615) / 2
        {400, 100, 205, 1, 100, -52},         // narrower than one cell: one column
        {400, 35 + 17 * 205, 205, 17, 6, 17}, // 17 × 5 holds only 85 desks
        {400, 35 + 20 * 205, 205, 20, 5, 17}, // a multiple of 100: no extra row
        {403, 700, 205, 3, 34, 42},           // widths cut toward zero
        {0, 34, 105, 1, 100, -35},
    };
    for (const auto& k : cases) {
        DeskGrid grid(k.deskImageWidth, deskH, 120, 30, k.clientWidth);
        EXPECT_EQ(grid.CellWidth(), k.cell) << k.clientWidth;
        EXPECT_EQ(grid.Columns(), k.columns) << k.clientWidth;
        EXPECT_EQ(grid.Rows(), k.rows) << k.clientWidth;
        EXPECT_EQ(grid.Offset(), k.offset) << k.clientWidth;
        // Each row takes the desk's height plus 90, and another 90 follows once: 34 rows of 170
        // give 5780 + 90 = 5870.
        EXPECT_EQ(grid.ScrollHeight(), k.rows * (deskH + 90) + 90) << k.clientWidth;
    }
}

// With 3 columns and an offset of 42, desk 4 falls in column 1, row 1: x is 42 + 205 + 55 = 302
// and y is 90 + 170 = 260. Scrolling moves only y, so a scroll of 200 puts it at 60.
TEST(DeskGridTest, DeskAndSeatPlaces) {
    DeskGrid grid(400, 80, 120, 30, 700); // desk 100 × 80, seat 30 × 30
    ASSERT_EQ(grid.SeatWidth(), 30);
    const struct {
        int index, scrollY;
        // Seats 0 and 2 stand 10 pixels beside the desk, centred on its height; seat 1 stands 10
        // pixels above it, centred on its width. For desk 0 that is 97 - 10 - 30 = 57 and 97 + 100
        // + 10 = 207 across, and 90 - 10 - 30 = 50 down.
        DeskGrid::Place desk, left, above, right;
    } cases[] = {
        {0, 0, {97, 90, 100, 80}, {57, 115, 30, 30}, {132, 50, 30, 30}, {207, 115, 30, 30}},
        {4, 0, {302, 260, 100, 80}, {262, 285, 30, 30}, {337, 220, 30, 30}, {412, 285, 30, 30}},
        {4, 200, {302, 60, 100, 80}, {262, 85, 30, 30}, {337, 20, 30, 30}, {412, 85, 30, 30}},
        {99,
         0,
         {97, 90 + 33 * 170, 100, 80},
         {57, 115 + 33 * 170, 30, 30},
         {132, 50 + 33 * 170, 30, 30},
         {207, 115 + 33 * 170, 30, 30}},
    };
    auto same = [](const DeskGrid::Place& a, const DeskGrid::Place& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    for (const auto& k : cases) {
        EXPECT_TRUE(same(grid.DeskPlace(k.index, k.scrollY), k.desk)) << k.index;
        EXPECT_TRUE(same(grid.SeatPlace(k.index, 0, k.scrollY), k.left)) << k.index;
        EXPECT_TRUE(same(grid.SeatPlace(k.index, 1, k.scrollY), k.above)) << k.index;
        EXPECT_TRUE(same(grid.SeatPlace(k.index, 2, k.scrollY), k.right)) << k.index;
    }
}

TEST(SeatPickerTest, TakenSeatsAndEnabledDesks) {
    CRoomDeskList list;
    CRoomDeskInfo* desk = list.AddDesk(0, 0, "_", "3", "5");
    desk->AddPlayer("a", "A", "0", 0, 0);
    // This player takes none of the three seats but still counts towards a full desk, which is why
    // the desk is full below while seat 1 is free.
    desk->AddPlayer("c", "C", "3", 0, 0); // no seat of the grid
    EXPECT_TRUE(SeatPicker::SeatTaken(*desk, 0));
    EXPECT_FALSE(SeatPicker::SeatTaken(*desk, 1));
    EXPECT_FALSE(SeatPicker::SeatTaken(*desk, 2));
    // The second argument is the player's own desk number; -1 matches no desk here.
    EXPECT_TRUE(SeatPicker::DeskEnabled(*desk, -1));
    desk->AddPlayer("b", "B", "2", 0, 0); // three players: full
    EXPECT_TRUE(SeatPicker::SeatTaken(*desk, 2));
    EXPECT_FALSE(SeatPicker::DeskEnabled(*desk, 4));
    EXPECT_FALSE(SeatPicker::DeskEnabled(*desk, -1));
    EXPECT_TRUE(SeatPicker::DeskEnabled(*desk, 5)) << "the player's own desk stays enabled";
}

// Seat numbers are read one way everywhere (seat buttons, the player's own
// seat, drawing): clamped, and 0 to 2 only.
TEST(SeatPickerTest, SeatNumbersReadOneWay) {
    // The leading number counts and the rest is ignored, so "1x" is 1 and "x" is 0. The
    // eleven-digit text is clamped instead of wrapping round, and so stays out of range.
    const std::pair<const char*, int> cases[] = {
        {"0", 0},  {"1", 1},  {"2", 2},   {"01", 1}, {" 2", 2},           {"+1", 1},
        {"1x", 1}, {"3", -1}, {"-1", -1}, {"", 0},   {"99999999999", -1}, {"x", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeatPicker::SeatOf(c.first), c.second) << c.first;
    CRoomDeskList list;
    CRoomDeskInfo* desk = list.AddDesk(0, 0, "_", "3", "05");
    desk->AddPlayer("a", "A", "01", 0, 0);
    desk->AddPlayer("b", "B", "-1", 0, 0);
    EXPECT_FALSE(SeatPicker::SeatTaken(*desk, 0));
    EXPECT_TRUE(SeatPicker::SeatTaken(*desk, 1));
    // Player b's seat also reads as -1, so merely comparing the two numbers would report a seat as
    // taken.
    EXPECT_FALSE(SeatPicker::SeatTaken(*desk, -1)) << "no seat is taken by a number out of range";
    // The third player fills the desk, so the next check can pass only through the own-desk rule,
    // with "05" compared as a number.
    desk->AddPlayer("c", "C", "2", 0, 0);
    EXPECT_TRUE(SeatPicker::DeskEnabled(*desk, 5)) << "desk \"05\" is desk 5";
}

// A shown seat is a free one: a desk with two taken seats has a single true among the last three
// arguments.
SeatPicker::DeskButtons Desk(bool enabled, bool left, bool above, bool right) {
    SeatPicker::DeskButtons d;
    d.enabled = enabled;
    d.seatShown[0] = left;
    d.seatShown[1] = above;
    d.seatShown[2] = right;
    return d;
}

// An enabled desk with exactly two seats taken comes first, since one more player fills it;
// otherwise the first enabled desk with a shown seat is used. The expected desk and seat count
// from 0, while the case names count desks from 1. Both are -1 when nothing can be chosen.
TEST(SeatPickerTest, QuickSeat) {
    const SeatPicker::DeskButtons free = Desk(true, true, true, true);
    const struct {
        const char* what;
        std::vector<SeatPicker::DeskButtons> desks;
        int desk, seat;
    } cases[] = {
        {"two taken at desk 1, one at desk 2",
         {Desk(true, false, true, false), Desk(true, true, false, true), free},
         0,
         1},
        {"the desk with two taken wins over an earlier one",
         {Desk(true, false, true, true), Desk(true, true, false, false), free},
         1,
         0},
        {"no desk with two: first shown seat of the first enabled desk",
         {Desk(false, true, true, true), Desk(true, false, true, true), free},
         1,
         1},
        {"a disabled desk with two taken is passed over",
         {Desk(false, false, true, false), Desk(true, false, false, true), free},
         1,
         2},
        {"all enabled desks full",
         {Desk(true, false, false, false), Desk(false, true, true, true)},
         -1,
         -1},
        {"no desks", {}, -1, -1},
    };
    for (const auto& k : cases) {
        const SeatPicker::Choice c = SeatPicker::QuickSeat(k.desks);
        EXPECT_EQ(c.desk, k.desk) << k.what;
        EXPECT_EQ(c.seat, k.seat) << k.what;
    }
    // Seats are tried in the order left, above, right.
    EXPECT_EQ(SeatPicker::FirstShownSeat(Desk(true, false, false, true)), 2);
    EXPECT_EQ(SeatPicker::FirstShownSeat(Desk(true, false, false, false)), -1);
}

// A room without VIP, whose alternate address is filled with "0" so that those fields still hold
// one word each.
RoomRecord Room() {
    RoomRecord room;
    room.id = "101";
    room.host = "127.0.0.1";
    room.port = "9001";
    room.alternateHost = "0";
    room.alternatePort = "0";
    room.vip = 0;
    return room;
}

// The order is host, user, port, room, validation, VIP flag, alternate host, alternate port, a
// constant 0, desk, seat, with a blank before each.
TEST(SeatPathLineTest, Fields) {
    std::string line;
    ASSERT_TRUE(SeatPathLine(Room(), "alice", "101", "TKT", 7, 2, line));
    EXPECT_EQ(line, " 127.0.0.1 alice 9001 101 TKT 0 0 0 0 7 2");
    RoomRecord vip = Room();
    vip.vip = 1;
    vip.alternateHost = "10.0.0.2";
    vip.alternatePort = "9002";
    // The room argument "7" differs from the record's id "101", which shows that the fourth field
    // comes from the argument.
    ASSERT_TRUE(SeatPathLine(vip, "bob", "7", "V", 1, 0, line));
    EXPECT_EQ(line, " 127.0.0.1 bob 9001 7 V 1 10.0.0.2 9002 0 1 0");
}

// A field that is empty or not one word would shift the later fields in the
// client: no line then (the seat path's validation is empty in this lobby).
TEST(SeatPathLineTest, FieldsThatAreNotOneWordGiveNoLine) {
    // Each case spoils one field and keeps the others valid, so the refusal can be traced to that
    // field.
    const struct {
        const char* what;
        std::string user, validation, host;
    } cases[] = {
        {"empty validation", "alice", "", "127.0.0.1"},
        {"blank in the user name", "al ice", "TKT", "127.0.0.1"},
        {"quote in the user name", "al\"ice", "TKT", "127.0.0.1"},
        {"trailing blank in the host", "alice", "TKT", "127.0.0.1 "},
        {"empty host", "alice", "TKT", ""},
    };
    for (const auto& k : cases) {
        RoomRecord room = Room();
        room.host = k.host;
        // The preset text shows that a refused call leaves the output untouched; callers must go
        // by the result, as an old line may still be there.
        std::string line = "before";
        EXPECT_FALSE(SeatPathLine(room, k.user, "101", k.validation, 1, 0, line)) << k.what;
        EXPECT_EQ(line, "before") << k.what;
    }
}

} // namespace
