// What the main window does with a server notice, by its style: a pop-up
// (styles 2 to 5), a record for the card-game client (6 and 7, from the
// parameter "targets|value"), or a queued box captioned "公告信息".
#pragma once

#include <string>

struct NoticePlan {
    enum Action { kPopup, kSendToClient, kBox, kNothing };
    Action action = kNothing;
    int displayTime = 0; // pop-up: ms, 0 = until closed
    int popupStyle = 0;  // pop-up: 0 or 1
    std::string targets; // record for the client
    int recordKind = 0;
    int parameter = 0;

    static NoticePlan ForNotice(int style, const std::string& parameter);
};
