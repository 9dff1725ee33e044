// WinSock 2 before windows.h, for the connection engine's headers.
#include <winsock2.h>

#include "RoomTreeBuilder.h"

#include "LobbyData.h"
#include "ReceivedValue.h"
#include "RoomLists.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A missing file, section or key comes back as empty text, so callers need no separate test; a
// value longer than 511 bytes is cut to the buffer.
std::string ReadValue(const std::string& file, const std::string& section, const char* key) {
    char buffer[512] = "";
    ::GetPrivateProfileStringA(section.c_str(), key, "", buffer, sizeof(buffer), file.c_str());
    return buffer;
}

bool FileThere(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

// Ties an item to its data without taking ownership: the object stays in the tree's data list.
// When the insert fails, null is returned and the data remains in the list without an item.
HTREEITEM CRoomTreeBuilder::InsertWithData(const CString& caption, int icon, HTREEITEM parent,
                                           CTreeData* data) {
    HTREEITEM item = m_tree.InsertItem(caption, icon, icon, parent, TVI_LAST);
    if (item) m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(data));
    return item;
}

GameEntry* CRoomTreeBuilder::FindGame(const std::string& id) {
    for (GameEntry* game : m_store.m_gameList)
        if (game->id == id) return game;
    return nullptr;
}

void CRoomTreeBuilder::Clear() {
    // Items go before the data they point to, or the tree could still reach freed objects while it
    // draws.
    m_tree.DeleteAllItems();
    m_tree.ClearData();
}

// For each game but "VNO": the game node, then the file's categories, then the rooms gathered into
// group nodes, then expanding and selecting. Each stage looks up nodes made before it. The file is
// tested after a game node is inserted, so a list without such games returns kBuilt even when the
// file is missing.
CRoomTreeBuilder::RebuildResult CRoomTreeBuilder::Rebuild(const std::string& categoryFile) {
    Clear();
    for (GameEntry* game : m_store.m_gameList) {
        if (game->name == "VNO") continue;
        const int icon = m_look.installed && m_look.installed(game->name) ? 2 : 1;
        CTreeData* gameData = m_tree.AddData(CTreeData::GameDataId(ClampedAtoi(game->id)),
                                             m_look.normal, game->chinesename.c_str());
        HTREEITEM gameItem = InsertWithData(game->chinesename.c_str(), icon, TVI_ROOT, gameData);
        if (!FileThere(categoryFile)) return kNoCategoryFile;

        // Opened at the end: an item without children cannot be expanded, and these get theirs
        // from later sections and from the rooms.
        std::vector<HTREEITEM> expand;
        const int count = ClampedAtoi(ReadValue(categoryFile, "count", "item_count"));
        for (int i = 0; i < count; ++i) {
            const std::string section = "item" + std::to_string(i);
            const int id = ClampedAtoi(ReadValue(categoryFile, section, "id"));
            // A section or id that is missing reads as 0 and is skipped.
            if (id == 0) continue;
            const int parentId = ClampedAtoi(ReadValue(categoryFile, section, "parent"));
            // The parent must already be in the tree: with item0 (id 2, parent 5) before item1 (id
            // 5), category 2 lands directly under the game node.
            HTREEITEM parent = m_tree.FindItemByDataId(CTreeData::CategoryDataId(parentId));
            if (!parent) parent = gameItem;
            const std::string text = ReadValue(categoryFile, section, "text");
            const int image = ClampedAtoi(ReadValue(categoryFile, section, "icon"));
            CTreeData* data = m_tree.AddData(
                CTreeData::CategoryDataId(id),
                ParseRgbTriple(ReadValue(categoryFile, section, "color").c_str()), text.c_str());
            const std::string url = ReadValue(categoryFile, section, "url");
            if (data && url != "0") data->m_address = url.c_str();
            HTREEITEM item = InsertWithData(text.c_str(), image, parent, data);
            if (item && ClampedAtoi(ReadValue(categoryFile, section, "expand")) == 1)
                expand.push_back(item);
        }

        for (RoomEntry* room : game->rooms) {
            HTREEITEM category = m_tree.FindItemByDataId(CTreeData::CategoryDataId(room->category));
            const int key = ClampedAtoi(room->group);
            // Keys outside the group range would name a game or category node.
            if (!category || key == 0 || !IsGroupKey(key)) continue;
            const bool match = RoomLists::IsMatchRoom(room->style);
            const int roomId = ClampedAtoi(room->id);
            // The group's first room made the node and gave it its text; a later one adds its
            // count: 10 and then 5 players show as 15. Colour and match wording follow the room
            // handled last.
            if (HTREEITEM groupItem = m_tree.FindItemByDataId(key)) {
                CTreeData* group = m_tree.GetData(groupItem);
                group->AddRoom(roomId, room->chinesename.c_str(), room->playercount);
                RenewGroup(group, match);
                continue;
            }
            CTreeData* group = m_tree.AddData(key, GroupColour(match), room->chinesename.c_str());
            if (!group) continue;
            group->AddRoom(roomId, room->chinesename.c_str(), room->playercount);
            InsertWithData(
                RoomLists::GroupCaption(room->chinesename, room->playercount, match).c_str(), 0,
                category, group);
            m_tree.SortChildrenById(category);
        }

        m_tree.Expand(gameItem, TVE_EXPAND);
        if (m_look.beforeGameSelect) m_look.beforeGameSelect();
        m_tree.SelectItem(gameItem);
        for (HTREEITEM item : expand)
            m_tree.Expand(item, TVE_EXPAND);
    }
    return kBuilt;
}

// Rebuilds the caption from the group's own text and the sum of its rooms, not from the caption
// shown, so counts do not pile up. Call it after the room data has changed.
void CRoomTreeBuilder::RenewGroup(CTreeData* group, bool match) {
    if (!group) return;
    group->m_colour = GroupColour(match);
    const std::string caption =
        RoomLists::GroupCaption(static_cast<const char*>(group->m_text), group->SumCounts(), match);
    // A group made for a room of an unknown game has no item.
    if (HTREEITEM item = m_tree.FindItemByDataId(group->m_dataId)) {
        // An equal id is not enough: the item must point to this very object before its caption is
        // changed.
        if (m_tree.GetData(item) == group) m_tree.SetItemText(item, caption.c_str());
    }
}

void CRoomTreeBuilder::AddGame(const GameRecord& record) {
    const int gameId = CTreeData::GameDataId(ClampedAtoi(record.id));
    if (HTREEITEM item = m_tree.FindItemByDataId(gameId)) {
        if (GameEntry* game = FindGame(record.id)) {
            game->name = record.name;
            game->chinesename = record.chinesename;
            game->version = record.version;
        }
        m_tree.SetItemText(item, record.chinesename.c_str());
        return;
    }
    std::unique_ptr<GameEntry> game(new GameEntry);
    static_cast<GameRecord&>(*game) = record;
    // The pointer gives up ownership after push_back, so the entry is freed if growing the list
    // throws.
    m_store.m_gameList.push_back(game.get());
    game.release();
    if (record.name != "QTZ") return;
    const int icon = m_look.installed && m_look.installed(record.name) ? 2 : 0;
    CTreeData* data = m_tree.AddData(gameId, m_look.normal, record.chinesename.c_str());
    HTREEITEM gameItem = InsertWithData(record.chinesename.c_str(), icon, TVI_ROOT, data);
    if (!gameItem) return;
    // The bound of 4 is the size of the style arrays, whatever styleCount says.
    for (int i = 0; i < m_look.styleCount && i < 4; ++i) {
        CTreeData* category = m_tree.AddData(CTreeData::CategoryDataId(m_look.styleId[i]),
                                             m_look.normal, m_look.styleText[i]);
        InsertWithData(m_look.styleText[i], 3, gameItem, category);
    }
}

void CRoomTreeBuilder::RemoveGame(const std::string& gameId) {
    HTREEITEM item = m_tree.FindItemByDataId(CTreeData::GameDataId(ClampedAtoi(gameId)));
    if (!item) return;
    // The data of every item below goes with it, so no room stays findable.
    m_tree.DeleteItemAndData(item);
    CAutoLock<LobbyStoreLock> lock(&m_store.m_lock);
    auto& games = m_store.m_gameList;
    for (auto it = games.begin(); it != games.end(); ++it) {
        if ((*it)->id != gameId) continue;
        for (RoomEntry* room : (*it)->rooms)
            delete room;
        delete *it;
        games.erase(it);
        break;
    }
}

GameEntry* CRoomTreeBuilder::PacketRoomGame() {
    for (GameEntry* game : m_store.m_gameList)
        if (game->name == "QTZ") return game;
    return nullptr;
}

// Handles three cases in turn: a room the store has is updated in place; a new room joins a group
// whose data exists; otherwise a new group is made. The first returns whether the match text
// changed, the others whether this is a match room, except that a new room's key outside the group
// range gives false.
bool CRoomTreeBuilder::AddRoom(const RoomRecord& added) {
    RoomRecord record = added;
    // A room read from a packet names no game: it joins the card game.
    if (record.packetForm && record.gameId.empty()) {
        if (GameEntry* game = PacketRoomGame()) record.gameId = game->id;
    }
    const int roomId = ClampedAtoi(record.id);
    const int key = ClampedAtoi(record.group);
    const bool match = RoomLists::IsMatchRoom(record.style);
    bool refresh = false;
    if (RoomEntry* room = m_store.FindRoomById(roomId)) {
        refresh = room->style != record.style;
        // The game id stays; so do the values a packet does not carry.
        RoomRecord kept = *room;
        static_cast<RoomRecord&>(*room) = record;
        // The entry stays in its old game's list, so it must keep naming that game.
        room->gameId = kept.gameId;
        if (record.packetForm) {
            room->closedText = kept.closedText;
            room->group = kept.group;
            room->packetForm = kept.packetForm;
        }
        CTreeData* group = nullptr;
        // The group comes from where the tree holds the room, not from the record's group key.
        if (CRoomData* data = m_tree.FindRoom(roomId, group)) {
            data->m_playerCount = record.playercount;
            data->m_name = record.chinesename.c_str();
            RenewGroup(group, match);
        }
        return refresh;
    }
    // With an unknown game the room gets no store entry, but its group data below is still filled.
    if (GameEntry* game = FindGame(record.gameId)) {
        std::unique_ptr<RoomEntry> room(new RoomEntry);
        static_cast<RoomRecord&>(*room) = record;
        room->game = game;
        game->rooms.push_back(room.get());
        room.release();
    }
    // A key of 60000 or more would land on a game or category node.
    if (!IsGroupKey(key)) return false;
    // Searches the data list rather than the items, so a group without a node is found too.
    if (CTreeData* group = m_tree.FindData(key)) {
        group->AddRoom(roomId, record.chinesename.c_str(), record.playercount);
        RenewGroup(group, match);
        return match;
    }
    CTreeData* group = m_tree.AddData(key, GroupColour(match), record.chinesename.c_str());
    if (!group) return match;
    group->AddRoom(roomId, record.chinesename.c_str(), record.playercount);
    GameEntry* game = FindGame(record.gameId);
    HTREEITEM gameItem = m_tree.FindItemByDataId(CTreeData::GameDataId(ClampedAtoi(record.gameId)));
    HTREEITEM category = m_tree.FindItemByDataId(CTreeData::CategoryDataId(record.category));
    // The node needs a "QTZ" game and a category that both have items in the tree; otherwise the
    // group stays as data alone.
    if (gameItem && game && game->name == "QTZ" && category) {
        const int icon = m_look.installed && m_look.installed(game->name) ? 0 : 1;
        InsertWithData(
            RoomLists::GroupCaption(record.chinesename, record.playercount, match).c_str(), icon,
            category, group);
        m_tree.SortChildrenById(category);
        m_tree.Expand(category, TVE_EXPAND);
    }
    return match;
}

void CRoomTreeBuilder::RemoveRoom(const std::string& roomId) {
    for (GameEntry* game : m_store.m_gameList) {
        auto& rooms = game->rooms;
        auto it = std::find_if(rooms.begin(), rooms.end(),
                               [&](RoomEntry* room) { return room->id == roomId; });
        if (it == rooms.end()) continue;
        delete *it;
        rooms.erase(it);
    }
    CTreeData* group = nullptr;
    const int id = ClampedAtoi(roomId);
    if (!m_tree.FindRoom(id, group) || !group) return;
    group->RemoveRoom(id);
    if (!group->IsEmpty()) return;
    // A group made for a room of an unknown game has no item.
    HTREEITEM item = m_tree.FindItemByDataId(group->m_dataId);
    // The item goes first because it points to the group. DeleteItemAndData would free the group
    // here and leave RemoveData with a dead pointer.
    if (item && m_tree.GetData(item) == group) m_tree.DeleteItem(item);
    m_tree.RemoveData(group);
}

// The count is held twice, in the store's entry and in the tree's room data, and both are set
// here. With rooms of 10 and 5 players, setting the second to 8 makes the caption show 18. A room
// missing from the tree alone still gives true.
bool CRoomTreeBuilder::SetPlayerCount(int roomId, int count) {
    RoomEntry* room = m_store.FindRoomById(roomId);
    if (!room) return false;
    room->playercount = count;
    CTreeData* group = nullptr;
    if (CRoomData* data = m_tree.FindRoom(roomId, group)) {
        data->m_playerCount = count;
        RenewGroup(group, RoomLists::IsMatchRoom(room->style));
        m_tree.Invalidate(TRUE);
    }
    return true;
}
