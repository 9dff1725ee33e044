// CImageSet: the card-game client's table of pictures (card faces, prompts,
// buttons, desk pictures; 376 slots). The game context builds it on the
// loader thread (CGameContext::CreateImageSet) and owns it; the table reads it
// only after the loading step has reported success. An exception while it is
// built counts as a failed load.
//
// The pictures arrive with the table's drawing; until then the set holds none.
#pragma once

class CImageSet {
public:
    static const int kSlotCount = 376;

    CImageSet() = default;
    ~CImageSet() = default;
    CImageSet(const CImageSet&) = delete;
    CImageSet& operator=(const CImageSet&) = delete;
};
