/*
 * Fills a fixed table of picture slots in one pass and then hands out plain pointers by slot
 * number. The constructor runs LoadAll, which loads the files and derives the turned cards and the
 * button regions from pictures already loaded, and then PrepareDrawing, which comes last because
 * it draws whatever the slots hold by then. Pictures and regions sit in two parallel arrays under
 * one numbering, so a slot filled in one is null in the other.
 */
#include "ImageSet.h"

#include "CxImage.h"
#include "DibPixels.h"
#include "ImageRegion.h"

#include <cstdio>
#include <string>

namespace {

const char kImage[] = "qtz\\image\\";
const char kDesk[] = "qtz\\image\\desk\\";

// LoadAll puts kDesk in front of the name, so slot 63 comes from qtz\image\desk\AutoPlay.png. The
// format belongs to the whole table: PNG for kDeskPictures, BMP for kPanelPieces.
struct Named {
    int slot;
    const char* file; // below qtz\image\desk unless it holds a backslash
};

// Single pictures of the desk folder (PNG), by slot.
const Named kDeskPictures[] = {
    {63, "AutoPlay.png"},       {190, "BankerResult.png"},   {191, "FarmerResult.png"},
    {200, "Ping1.png"},         {201, "Ping2.png"},          {202, "Ping3.png"},
    {203, "Ping4.png"},         {204, "Ping5.png"},          {205, "Ping6.png"},
    {206, "countbg.png"},       {207, "countlogo.png"},      {208, "drop.png"},
    {298, "PromptBg.png"},      {302, "Spring.png"},         {303, "AntiSpring.png"},
    {306, "face1.png"},         {307, "face2.png"},          {308, "PartnerIcon.png"},
    {309, "FarmerIcon.png"},    {310, "BankerIcon.png"},     {311, "TimeBg.png"},
    {312, "ClockNumber.png"},   {314, "Bomb.png"},           {315, "Plane.png"},
    {316, "BombFlim.png"},      {317, "SpringFlim.png"},     {318, "AntiSpringFlim.png"},
    {319, "StraightFilm.png"},  {328, "Report1.png"},        {329, "Report2.png"},
    {343, "GameOverIcon1.png"}, {344, "GameOverIcon2.png"},  {345, "GameOverIcon3.png"},
    {346, "GameOverIcon4.png"}, {347, "GameOverFarmer.png"}, {348, "DoubleInfo.png"},
    {349, "CardNum.png"},       {350, "CardNumIcon.png"},    {351, "DoubleIcon.png"},
    {353, "facebg.png"},
};

// BMP pieces of the right-hand panel's list and scroll bars.
const Named kPanelPieces[] = {
    {355, "ColumnHeaderSpan.bmp"},
    {356, "ColumnHeaderStart.bmp"},
    {357, "ColumnHeaderEnd.bmp"},
    {358, "VerticleScrollbarTop.bmp"},
    {359, "VerticleScrollBarUpArrow.bmp"},
    {360, "VerticleScrollBarSpan.bmp"},
    {361, "VerticleScrollBarDownArrow.bmp"},
    {362, "VerticleScrollbarBottom.bmp"},
    {363, "VerticleScrollBarThumb.bmp"},
    {364, "HorizontalScrollBarLeftArrow.bmp"},
    {365, "HorizontalScrollBarSpan.bmp"},
    {366, "HorizontalScrollBarRightArrow.bmp"},
    {367, "HorizontalScrollBarThumb.bmp"},
};

// The position fixes the slot: entry i goes to 176 + i, so "pass" at index 5 lands in slot 181.
// Reordering the names would swap the pictures.
const char* const kPrompts[] = {"1point", "2point", "3point",   "nopoint", "ready",
                                "pass",   "double", "nodouble", "fdouble", "nofdouble"};

// A group takes four slots from first on: up, on and down pictures, then the region. Pass fills
// 209 to 211 and has its region at 212, so the next group can start at 213.
struct Group {
    int first;
    const char* name;
    bool png;
};

const Group kGroups[] = {
    {209, "Pass", false},      {213, "Outcard", false},       {217, "Prompt", false},
    {221, "OnePoint", false},  {225, "TwoPoint", false},      {229, "ThreePoint", false},
    {233, "NoPoint", false},   {237, "Ready", false},         {241, "Double", false},
    {245, "NDouble", false},   {249, "fDouble", false},       {253, "NfDouble", false},
    {257, "Banker", false},    {261, "NoBanker", false},      {265, "TwoCard", false},
    {269, "ThreeCard", false}, {278, "CancelAutoPlay", true}, {282, "Exit", false},
    {294, "Sort", true},       {320, "GoOnGame", false},      {324, "BackToLobby", false},
};

const int kAutoPlayGroup = 273; // five slots: a disabled picture before the region

} // namespace

// Both arrays start as all nulls. DeleteImages, PrepareDrawing and the getters rely on that for
// slots that are never filled or not yet reached.
CImageSet::CImageSet() : m_images(), m_regions() {
    try {
        LoadAll();
        PrepareDrawing();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the pictures
        // loaded so far are deleted here before the exception goes on.
        DeleteImages();
        throw;
    }
}

void CImageSet::LoadAll() {
    // Faces 7 to 60, backs 61 and 62, then their turned copies.
    for (int value = 3; value <= 15; ++value)
        for (int suit = 0; suit < 4; ++suit) {
            char file[64];
            // Suits count from 0 in the slots but from 1 in the file names: value 10 with suit 2
            // is card10_3.png in slot 37.
            std::snprintf(file, sizeof(file), "qtz\\image\\poker\\card%d_%d.png", value, suit + 1);
            Load(FaceSlot(value, suit), file, CXIMAGE_FORMAT_PNG);
        }
    Load(59, "qtz\\image\\poker\\card16.png", CXIMAGE_FORMAT_PNG);
    Load(60, "qtz\\image\\poker\\card17.png", CXIMAGE_FORMAT_PNG);
    Load(61, "qtz\\image\\poker\\card_back.png", CXIMAGE_FORMAT_PNG);
    Load(62, "qtz\\image\\poker\\card_back2.png", CXIMAGE_FORMAT_PNG);
    // The turned copies are made from the upright pictures, so those must be loaded first. Backs
    // 61 and 62 give 64 and 65 turned left, 120 and 121 turned right.
    for (int i = 0; i < 2; ++i) {
        m_images[64 + i] = new CxImage(CXIMAGE_FORMAT_UNKNOWN);
        m_images[61 + i]->RotateLeft(m_images[64 + i]);
        m_images[120 + i] = new CxImage(CXIMAGE_FORMAT_UNKNOWN);
        m_images[61 + i]->RotateRight(m_images[120 + i]);
    }
    // Covers the 52 suited faces and both jokers, keeping a constant distance from the upright
    // slot: face 37 (i = 30) gets its left copy in 96 and its right copy in 152.
    for (int i = 0; i < 54; ++i) {
        m_images[66 + i] = new CxImage(CXIMAGE_FORMAT_UNKNOWN);
        m_images[7 + i]->RotateLeft(m_images[66 + i]);
        m_images[122 + i] = new CxImage(CXIMAGE_FORMAT_UNKNOWN);
        m_images[7 + i]->RotateRight(m_images[122 + i]);
    }

    const std::string prompt = std::string(kImage) + "prompt\\";
    for (int i = 0; i < 10; ++i)
        Load(176 + i, (prompt + kPrompts[i] + ".png").c_str(), CXIMAGE_FORMAT_PNG);
    Load(188, (prompt + "Banker.png").c_str(), CXIMAGE_FORMAT_PNG);
    Load(189, (prompt + "NoBanker.png").c_str(), CXIMAGE_FORMAT_PNG);

    for (const Named& n : kDeskPictures)
        Load(n.slot, (std::string(kDesk) + n.file).c_str(), CXIMAGE_FORMAT_PNG);
    // These two paths start at the current directory and do not take the kDesk prefix.
    Load(304, "Skin\\Style1\\png\\gg.png", CXIMAGE_FORMAT_PNG);
    Load(305, "Skin\\Style1\\png\\mm.png", CXIMAGE_FORMAT_PNG);
    for (const Named& n : kPanelPieces)
        Load(n.slot, (std::string(kDesk) + n.file).c_str(), CXIMAGE_FORMAT_BMP);

    for (const Group& g : kGroups)
        LoadGroup(g.first, g.name, g.png, false);
    LoadGroup(kAutoPlayGroup, "AutoPlay", true, true);

    // Slots 368 to 375 follow the panel pieces and complete the range the right-hand panel uses.
    // The last pass of the loop fills 372 and 375, the highest slot of the table.
    const std::string button = std::string(kImage) + "button\\";
    Load(368, (button + "MoreSortUp.png").c_str(), CXIMAGE_FORMAT_PNG);
    Load(369, (button + "MoreSortOn.png").c_str(), CXIMAGE_FORMAT_PNG);
    const char* const states[] = {"Up", "On", "Down"};
    for (int i = 0; i < 3; ++i) {
        Load(370 + i, (button + "ChatSay" + states[i] + ".bmp").c_str(), CXIMAGE_FORMAT_BMP);
        Load(373 + i, (button + "ChatExtent" + states[i] + ".bmp").c_str(), CXIMAGE_FORMAT_BMP);
    }
}

void CImageSet::PrepareDrawing() {
    // A picture makes its premultiplied copy (a DIB section) at its first
    // draw and keeps it until its pixels or its key colour change. Drawing
    // every picture once here, into a one-pixel section, makes all of them
    // while the table loads: were they made at their first draw in a game,
    // the client's GDI objects and memory would keep growing over the games,
    // each new card turned for a side seat adding one, up to a copy of every
    // picture.
    const BITMAPINFO info = loom::TopDownDib32(1, 1);
    HDC dc = ::CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    // If the DC or the bitmap cannot be created, the drawing is skipped without an error and
    // loading still succeeds; each picture then makes its copy at its first real draw.
    HBITMAP pixel = dc ? ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (pixel) {
        // The previous bitmap is put back after the loop because GDI does not delete a bitmap that
        // is still selected into a DC.
        HGDIOBJ old = ::SelectObject(dc, pixel);
        for (CxImage* image : m_images)
            if (image) image->Draw(dc, 0, 0);
        ::SelectObject(dc, old);
        ::DeleteObject(pixel);
    }
    if (dc) ::DeleteDC(dc);
}

CImageSet::~CImageSet() {
    DeleteImages();
}

void CImageSet::DeleteImages() {
    // The region slots are templates the buttons copy: they stay.
    for (CxImage*& image : m_images) {
        delete image;
        // Deleting null does nothing, so empty slots need no test, and the reset leaves no
        // dangling pointer behind.
        image = nullptr;
    }
}

// The slot must be in range and still empty: neither is checked, and an earlier picture would be
// overwritten without being deleted.
void CImageSet::Load(int slot, const char* file, unsigned format) {
    m_images[slot] = new CxImage(file, format);
}

void CImageSet::LoadGroup(int first, const char* name, bool png, bool withDisabled) {
    const std::string stem = std::string(kImage) + "button\\" + name;
    const char* ext = png ? ".png" : ".bmp";
    const unsigned format = png ? CXIMAGE_FORMAT_PNG : CXIMAGE_FORMAT_BMP;
    Load(first, (stem + "Up" + ext).c_str(), format);
    Load(first + 1, (stem + "On" + ext).c_str(), format);
    Load(first + 2, (stem + "Down" + ext).c_str(), format);
    int regionSlot = first + 3;
    // The extra picture moves the region one slot on: AutoPlay has its disabled picture at 276 and
    // its region at 277.
    if (withDisabled) Load(regionSlot++, (stem + "Disable" + ext).c_str(), format);
    // The shape is taken from the up picture, so this must follow the first Load. Magenta is
    // passed as the key colour.
    m_regions[regionSlot] = CreateRegionFromImage(m_images[first], RGB(255, 0, 255), 255, 0);
}

CxImage* CImageSet::Image(int slot) const {
    return slot >= 0 && slot < kSlotCount ? m_images[slot] : nullptr;
}

HRGN CImageSet::Region(int slot) const {
    return slot >= 0 && slot < kSlotCount ? m_regions[slot] : nullptr;
}

// Values 3 to 15 take four consecutive slots each, so 3 with suit 0 gives 7 and 15 with suit 3
// gives 58, just below the jokers. Arguments are not checked.
int CImageSet::FaceSlot(int value, int suit) {
    if (value == 16) return 59;
    if (value == 17) return 60;
    return 7 + (value - 3) * 4 + suit;
}
