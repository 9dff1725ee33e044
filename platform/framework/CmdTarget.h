// CCmdTarget: the root of every message map (windows and the application).
// How a class declares its map: MessageMap.h.
#pragma once

#include "LoomframeApi.h"
#include "Object.h"

#include <windows.h>

namespace loom {
struct MessageMap;
struct MsgContext;
} // namespace loom

class LOOMFRAME_API CCmdTarget : public CObject {
public:
    // The most derived class's map; DECLARE_MESSAGE_MAP overrides it.
    virtual const loom::MessageMap* GetMessageMap() const;

    // Walks the maps from the most derived class to the root and runs the
    // first entry that matches; returns whether one did.
    bool DispatchToMap(loom::MsgContext& m, UINT code, UINT id);

protected:
    static const loom::MessageMap* GetThisMessageMap();
};
