// Opening the room page for a "DeskList": the page is made once per room
// visit; a DeskList while it is open changes nothing. The message is freed
// on every path, its desk list with it unless the new page's view took it.
#pragma once

#include <memory>
#include <string>

class CDeskInfoMsg;
class CDlgMid;

// The middle pane's title for a room page: "游戏大厅>>game>>room", then
// "(自动分组)" when the room seats its players itself.
std::string RoomPageTitle(const std::string& gameName, const std::string& roomName,
                          int autoArrange);

// Makes the room page in the middle pane and sets roomPageId to its tab id
// (1), or does nothing when the page of roomPageId still exists or the page
// cannot be made (0). roomId names the room; validation goes to the view.
int OpenRoomPage(CDlgMid& mid, int& roomPageId, std::unique_ptr<CDeskInfoMsg> message, int roomId,
                 const std::string& validation);
