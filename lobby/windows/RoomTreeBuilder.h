// CRoomTreeBuilder: keeps a game tree in step with the store's game and room
// lists: the full rebuild from a game list and the category file, and the
// incremental replies (games and rooms added and removed, player counts).
// The caller holds the store lock and the tree lock around every call.
//
// Threads: the user-interface thread.
#pragma once

#include "QDTreeCtrl.h"

#include <functional>
#include <string>

class CLobbyData;
struct GameEntry;
struct GameRecord;
struct RoomRecord;

class CRoomTreeBuilder {
public:
    // What the tree takes from the skin and the installation.
    struct Look {
        COLORREF normal = 0xFFFFFF; // games, categories, normal room groups
        COLORREF match = 0xFFFFFF;  // match room groups
        int styleCount = 0;         // category nodes of a game added by AddGame
        CString styleText[4];
        int styleId[4] = {0, 0, 0, 0};
        // 1 when the client of that game code is installed.
        std::function<int(const std::string&)> installed;
        // Called by the rebuild just before it selects a game node (whose
        // selection sends the game's introduction to the main page).
        std::function<void()> beforeGameSelect;
    };
    enum RebuildResult { kBuilt, kNoCategoryFile };

    CRoomTreeBuilder(CQDTreeCtrl& tree, CLobbyData& store, const Look& look)
        : m_tree(tree), m_store(store), m_look(look) {}

    // Empties the tree and builds it from the store's games with the
    // categories of categoryFile. kNoCategoryFile: the file is missing and
    // the tree holds only the first game node.
    RebuildResult Rebuild(const std::string& categoryFile);
    void Clear();
    void AddGame(const GameRecord& game);
    void RemoveGame(const std::string& gameId);
    // True when the room's match state asks for a page refresh (command 12).
    // A room read from a packet without a game joins PacketRoomGame; for a
    // room the store has, it changes only the values a packet carries.
    bool AddRoom(const RoomRecord& room);
    void RemoveRoom(const std::string& roomId);
    // False when the store has no such room (the room list is asked again).
    bool SetPlayerCount(int roomId, int count);

    // A group key that may name a room group (0 included: no rebuild node).
    static bool IsGroupKey(int key) { return key >= 0 && key < CTreeData::kGameBase; }

private:
    COLORREF GroupColour(bool match) const { return match ? m_look.match : m_look.normal; }
    // The group's caption (its text and the sum of its rooms) and colour.
    void RenewGroup(CTreeData* group, bool match);
    HTREEITEM InsertWithData(const CString& caption, int icon, HTREEITEM parent, CTreeData* data);
    GameEntry* FindGame(const std::string& id);
    // The game of a room read from a packet, which names none: the first
    // game of code "QTZ" (the card game this lobby starts); null when none.
    GameEntry* PacketRoomGame();

    CQDTreeCtrl& m_tree;
    CLobbyData& m_store;
    Look m_look;
};
