// CImageSet against the installation's pictures and against a folder
// without any.
#include "CxImage.h"
#include "DibPixels.h"
#include "ImageSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include "InstalledFolder.h"
#include "ProcessCounters.h"

namespace {

// Runs the test body with the current directory changed, then restores it.
struct InFolder {
    // The directory to go back to. The constructor fills it before changing over, and the
    // destructor runs on every return from the test body, a failed ASSERT included, so one test's
    // folder does not leak into the next.
    char previous[MAX_PATH];
    explicit InFolder(const std::string& folder) {
        ::GetCurrentDirectoryA(MAX_PATH, previous);
        ::SetCurrentDirectoryA(folder.c_str());
    }
    ~InFolder() { ::SetCurrentDirectoryA(previous); }
};

std::string DistDir() {
    return testenv::InstalledFolder();
}

// An empty folder for the process, named by its id so that two test runs at once do not share one.
// A second call gets the same folder: the failure to create it again is ignored.
std::string EmptyFolder() {
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    std::string folder =
        std::string(temp) + "imageset_empty_" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// The slots that hold a window region and no picture: Region answers for them and Image gives
// null. TheRegionsOutliveTheTable sizes its array by this count of 22, so the two change together.
const int kRegionSlots[] = {212, 216, 220, 224, 228, 232, 236, 240, 244, 248, 252,
                            256, 260, 264, 268, 272, 277, 281, 285, 297, 323, 327};

} // namespace

TEST(ImageSet, FaceSlotsAndTheirTurnedCopies) {
    struct Case {
        int value, suit, slot;
    };
    // The first four cases fit 7 + 4 * (value - 3) + suit: value 10, suit 2 gives 7 + 28 + 2 = 37.
    // Value 17 leaves the pattern, which would give 63; its slot is 60, right after 16's 59.
    const Case cases[] = {{3, 0, 7}, {15, 3, 58}, {16, 0, 59}, {17, 0, 60}, {10, 2, 37}};
    for (const Case& c : cases)
        EXPECT_EQ(CImageSet::FaceSlot(c.value, c.suit), c.slot) << c.value << "/" << c.suit;

    // Declared before the set because the set finds its pictures through the current directory
    // while it is built.
    InFolder in(DistDir());
    CImageSet set;
    for (int slot : {7, 58, 59, 60}) {
        ASSERT_NE(set.Image(slot), nullptr);
        EXPECT_EQ(set.Image(slot)->GetWidth(), 71u) << slot;
        EXPECT_EQ(set.Image(slot)->GetHeight(), 96u) << slot;
    }
    for (int slot : {122, 173, 174, 175, 66, 119}) {
        ASSERT_NE(set.Image(slot), nullptr);
        EXPECT_EQ(set.Image(slot)->GetWidth(), 96u) << slot;
        EXPECT_EQ(set.Image(slot)->GetHeight(), 71u) << slot;
    }
    // The right turn puts the face's top-left corner at the top-right.
    const RGBQUAD corner = set.Image(7)->GetPixelColor(10, 10);
    // 96 - 1 - 10 = 85, the column ten in from the right edge of the 96 wide turned picture.
    const RGBQUAD turned = set.Image(122)->GetPixelColor(96 - 1 - 10, 10);
    EXPECT_EQ(corner.rgbRed, turned.rgbRed);
    EXPECT_EQ(corner.rgbGreen, turned.rgbGreen);
    // Slots without a picture even with the installation present. They give null, not an empty
    // picture, so a caller has to test the pointer first.
    for (int slot : {0, 6, 186, 187, 192, 199, 313, 330, 342, 352, 354})
        EXPECT_EQ(set.Image(slot), nullptr) << slot;
    for (int slot : kRegionSlots) {
        EXPECT_NE(set.Region(slot), nullptr) << slot;
        EXPECT_EQ(set.Image(slot), nullptr) << slot;
    }
    EXPECT_NE(set.Image(276), nullptr);        // the disabled auto-play picture
    EXPECT_GT(set.Image(304)->GetWidth(), 0u); // from the lobby's skin folder
}

// A picture that could not be loaded is an object of width 0, while null marks a slot that has no
// picture by design.
TEST(ImageSet, WithoutPicturesEverySlotIsEmptyButPresent) {
    InFolder in(EmptyFolder());
    CImageSet set;
    for (int slot : {7, 60, 61, 64, 122, 176, 209, 273, 276, 298, 304, 312, 355, 375}) {
        ASSERT_NE(set.Image(slot), nullptr) << slot;
        EXPECT_EQ(set.Image(slot)->GetWidth(), 0u) << slot;
    }
    RECT box;
    // NULLREGION means a real region with nothing in it. A missing handle would give 0 instead, so
    // this also proves that the region was created.
    EXPECT_EQ(::GetRgnBox(set.Region(212), &box), NULLREGION);
}

TEST(ImageSet, TheRegionsOutliveTheTable) {
    InFolder in(DistDir());
    HRGN regions[22];
    {
        CImageSet set;
        for (int i = 0; i < 22; ++i)
            regions[i] = set.Region(kRegionSlots[i]);
    }
    for (HRGN region : regions) {
        RECT box;
        // A deleted region would give 0 here. The set's destructor leaves the handles alive, so
        // the test deletes each one itself.
        EXPECT_EQ(::GetRgnBox(region, &box), COMPLEXREGION);
        ::DeleteObject(region);
    }
}

// Each picture's drawing copy is made while the set loads: drawing every
// picture afterwards, as the table's painters do game after game (into the
// kept 32-bit section, and stretched through AlphaBlend), leaves the
// process's GDI objects as they were.
TEST(ImageSet, DrawingThePicturesMakesNoLastingGdiObject) {
    InFolder in(DistDir());
    CImageSet set;
    const BITMAPINFO info = loom::TopDownDib32(800, 600);
    HDC dc = ::CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    HGDIOBJ old = ::SelectObject(dc, section);

    // Counted once the set, the DC and the section exist, so their own objects are in both figures
    // and only what drawing adds can differ.
    const CProcessCounters::Figure before = CProcessCounters::GdiObjects(::GetCurrentProcess());
    ASSERT_GT(before.value, 0u) << "GDI objects not readable";
    int drawn = 0;
    for (int round = 0; round < 2; ++round)
        for (int slot = 0; slot < CImageSet::kSlotCount; ++slot) {
            CxImage* image = set.Image(slot);
            if (!image || !image->IsValid()) continue;
            EXPECT_TRUE(image->Draw(dc, 10, 10)) << slot;
            EXPECT_TRUE(image->Draw(dc, 0, 0, 20, 20)) << slot; // stretched
            // Counts in the first round only, so it is the number of pictures and not of draws.
            // The check against 300 keeps the test from passing with next to nothing drawn.
            drawn += round == 0;
        }
    const CProcessCounters::Figure after = CProcessCounters::GdiObjects(::GetCurrentProcess());
    EXPECT_GT(drawn, 300);
    EXPECT_EQ(after.value, before.value) << "from " << before.source;

    ::SelectObject(dc, old);
    ::DeleteObject(section);
    ::DeleteDC(dc);
}
