// The answer watch: overdue only while answers are owed and nothing was
// heard for longer than its limit; an answer settles the kind of request it
// answers, a request asked again owes no second answer, any other frame only
// restarts the clock; a wrap of the tick count changes nothing. And which
// replies answer which requests.
#include "AnswerWatch.h"

#include "LobbyMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const unsigned kList = CAnswerWatch::kRoomList, kEntry = CAnswerWatch::kRoomEntry;

struct Step {
    const char* what; // "arm", "heard" (a frame answering kinds) or "read"
    uint32_t now;
    unsigned kinds; // what "arm" owes, what "heard" answers (0: a frame answering nothing)
    bool overdue;   // for "read": the expected answer with the limit 1000
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

TEST(AnswerWatch, OverdueOnlyWhileOwedPastTheLimit) {
    const uint32_t wrap = 0xFFFFFF00u; // 256 ms before the count wraps
    const Case cases[] = {
        {"idle: never overdue", {{"read", 0, 0, false}, {"read", 50000, 0, false}}},
        {"owed: within the limit, at it, past it",
         {{"arm", 100, kEntry, false},
          {"read", 100, 0, false},
          {"read", 1100, 0, false},
          {"read", 1101, 0, true},
          {"read", 90000, 0, true}}},
        {"answered: settled at once",
         {{"arm", 100, kEntry, false}, {"heard", 500, kEntry, false}, {"read", 5000, 0, false}}},
        {"a request that owes nothing arms nothing",
         {{"arm", 100, 0, false}, {"read", 90000, 0, false}}},
        {"a second request keeps the first one's time",
         {{"arm", 100, kList, false}, {"arm", 900, kEntry, false}, {"read", 1101, 0, true}}},
        {"a request asked again owes no second answer",
         {{"arm", 100, kEntry, false},
          {"arm", 200, kEntry, false},
          {"heard", 600, kEntry, false},
          {"read", 90000, 0, false}}},
        {"two kinds, one answered: still owed, its clock from the answer",
         {{"arm", 100, kList, false},
          {"arm", 200, kEntry, false},
          {"heard", 600, kList, false},
          {"read", 1600, 0, false},
          {"read", 1601, 0, true}}},
        {"a frame answering nothing restarts the clock but settles nothing",
         {{"arm", 100, kEntry, false},
          {"heard", 900, 0, false},
          {"read", 1101, 0, false},
          {"read", 1900, 0, false},
          {"read", 1901, 0, true}}},
        {"a pushed room list does not settle a room entry",
         {{"arm", 100, kEntry, false},
          {"heard", 900, kList, false},
          {"read", 1900, 0, false},
          {"read", 1901, 0, true}}},
        {"a reply that answers every request settles both",
         {{"arm", 100, kList, false},
          {"arm", 200, kEntry, false},
          {"heard", 300, CAnswerWatch::kEvery, false},
          {"read", 90000, 0, false}}},
        {"owed again after an answer counts afresh",
         {{"arm", 100, kEntry, false},
          {"heard", 200, kEntry, false},
          {"arm", 3000, kEntry, false},
          {"read", 3500, 0, false},
          {"read", 4001, 0, true}}},
        {"across the wrap of the tick count",
         {{"arm", wrap, kEntry, false},
          {"read", wrap + 1000u, 0, false},
          {"read", wrap + 1001u, 0, true}}},
        {"heard while idle leaves it idle",
         {{"heard", 10, kEntry, false}, {"heard", 20, 0, false}, {"read", 90000, 0, false}}},
        {"an answer nobody owed does not settle a later request",
         {{"heard", 10, kEntry, false}, {"arm", 100, kEntry, false}, {"read", 1101, 0, true}}},
    };
    for (const Case& c : cases) {
        CAnswerWatch watch;
        for (const Step& s : c.steps) {
            const std::string what = s.what;
            if (what == "arm") {
                const unsigned before = watch.Owed();
                watch.Arm(s.now, s.kinds);
                EXPECT_EQ(watch.Owed(), before | s.kinds) << c.name;
            } else if (what == "heard") {
                watch.Heard(s.now, s.kinds);
            } else {
                EXPECT_EQ(s.overdue, watch.Overdue(s.now, 1000)) << c.name << " at " << s.now;
            }
        }
    }
}

// What each request owes and what each reply answers: a room list is
// answered by the game list alone, a room entry by its desks, its refusals
// and its start; a kick or a refused login answers anything; pushed lists,
// room messages and notices answer nothing.
TEST(AnswerWatch, RepliesAnswerTheirOwnRequests) {
    EXPECT_EQ(CAnswerWatch::OwedByRequest("RequestRoomList"), kList);
    EXPECT_EQ(CAnswerWatch::OwedByRequest("RequestEnterRoom"), kEntry);
    for (const char* name : {"Chat", "RequestEnterDesk", "PlayerValidate", "Login", ""})
        EXPECT_EQ(CAnswerWatch::OwedByRequest(name), 0u) << name;

    struct Row {
        int type;
        const char* name;
        unsigned answers;
    };
    const Row rows[] = {
        {LOBBY_MSG_GAME_INFO, "GameList", kList},
        {LOBBY_MSG_DESK_INFO, "DeskList", kEntry},
        {LOBBY_MSG_REJECT_START, "EnterRoomFailed", kEntry},
        {LOBBY_MSG_START_GAME, "ReadyToEnterRoom", kEntry},
        {LOBBY_MSG_MONEY_NOT_ENOUGH, "MoneyIsNotEnough", kEntry},
        {LOBBY_MSG_PLAYER_KICK, "KickPlayer", kList | kEntry},
        {LOBBY_MSG_LOGIN_FAILED, "LoginFailed", kList | kEntry},
        {LOBBY_MSG_ADD_GAME, "AddGame", 0},
        {LOBBY_MSG_REMOVE_GAME, "RemoveGame", 0},
        {LOBBY_MSG_ADD_ROOM, "AddRoom", 0},
        {LOBBY_MSG_REMOVE_ROOM, "RemoveRoom", 0},
        {LOBBY_MSG_PLAYER_COUNT, "PlayerCount", 0},
        {LOBBY_MSG_NOTICE, "Notice", 0},
        {LOBBY_MSG_CHAT, "Chat", 0},
        {LOBBY_MSG_ENTER_DESK_AK, "EnterDeskAK", 0},
        {LOBBY_MSG_PLAYER_CHANGE, "PlayerChangeDesk", 0},
        {LOBBY_MSG_ROOM_PLAYER_LIST, "RoomPlayerList", 0},
        {LOBBY_MSG_LOGIN_SUCCESS, "LoginSuccess", 0},
        {-1, "", 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CAnswerWatch::AnswersOfType(row.type), row.answers) << row.name;
        EXPECT_EQ(CAnswerWatch::AnswersOfName(row.name), row.answers) << row.name;
    }
}

} // namespace
