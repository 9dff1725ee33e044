// CImageSet: the card-game client's table of pictures (card faces and their
// turned copies, backs, prompts, button groups with their window regions,
// desk pictures, films, the right-hand panel's pieces), 376 slots addressed
// by number. The game context builds it on the loader thread
// (CGameContext::CreateImageSet) and owns it; the table reads it only after
// the loading step has reported success, and nothing writes a slot after
// construction.
//
// Every named image slot holds an image; a missing or unreadable file leaves
// an image without pixels (0 x 0, draws nothing), so a missing picture shows
// as a gap. Slots the table does not name stay null. The 22 region slots
// (the last slot of each button group) hold window regions made from the
// group's normal picture; they are templates that the buttons copy, and the
// set does not delete them.
//
// Every picture is drawn once while the set loads, so that each keeps its
// drawing copy from the start (see PrepareDrawing).
//
// File names are relative to the current directory (the lobby's folder).
#pragma once

#include <windows.h>

class CxImage;

class CImageSet {
public:
    static const int kSlotCount = 376;

    CImageSet();
    ~CImageSet();
    CImageSet(const CImageSet&) = delete;
    CImageSet& operator=(const CImageSet&) = delete;

    // The image of a slot, or null (empty slots, region slots, out of range).
    CxImage* Image(int slot) const;
    // The region of a button group's region slot, or null.
    HRGN Region(int slot) const;

    // The face slot of a card: value 3 to 15 with suit 0 to 3, 16 and 17 the
    // jokers; the turned faces are at +59 (left) and +115 (right).
    static int FaceSlot(int value, int suit);

private:
    void LoadAll();
    void PrepareDrawing();
    void DeleteImages();
    void Load(int slot, const char* file, unsigned format);
    void LoadGroup(int first, const char* name, bool png, bool withDisabled);

    CxImage* m_images[kSlotCount];
    HRGN m_regions[kSlotCount];
};
