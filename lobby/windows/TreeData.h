// CTreeData: what one item of the game tree stands for. The data id says
// which kind of item it is: 1 to 59999 a room group (the rooms' group key),
// 60000 + game id a game, 90000 + category id a category, 0 nothing. A room
// group holds its rooms (owned CRoomData); a category may carry a web
// address.
//
// Threads: the user-interface thread; the room operations run under the
// owner's lock (the tree lock), or unlocked when there is no owner.
#pragma once

#include "CString.h"
#include "RoomData.h"

#include <cstdint>
#include <vector>

class CTreeDataList;

class CTreeData {
public:
    static const int kGameBase = 60000;
    static const int kCategoryBase = 90000;

    CTreeData(int dataId, uint32_t colour, const CString& text, CTreeDataList* owner);
    virtual ~CTreeData();
    CTreeData(const CTreeData&) = delete;
    CTreeData& operator=(const CTreeData&) = delete;

    static bool IsGroupId(int dataId) { return dataId >= 1 && dataId < kGameBase; }
    // The data id of a game's node and of a category's node. The ids come
    // from the server (or the category file) as any int: the sum is held
    // within the int range instead of overflowing.
    static int GameDataId(int gameId);
    static int CategoryDataId(int categoryId);

    CRoomData* AddRoom(int roomId, const CString& name, int playerCount);
    int RemoveRoom(int roomId);
    CRoomData* FindRoom(int roomId);
    int IsEmpty();
    // The sum of the rooms' player counts, held within the int range.
    int SumCounts();
    // The room ids in list order, "%d" joined by ","; returns how many.
    int RoomIdList(CString& out);

    int m_dataId = 0;
    uint32_t m_colour = 0xFFFFFF; // the item's text colour, 0x00BBGGRR
    std::vector<CRoomData*> m_rooms;
    CString m_text;
    CString m_address;
    CTreeDataList* m_owner = nullptr;

private:
    void Lock();
    void Unlock();
};
