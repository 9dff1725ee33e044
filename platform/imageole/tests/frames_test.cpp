// The frames of the lobby skin's faces as GDI+ decodes them: their count,
// size and delays; a file that does not load leaves the frames as they were.
#include "GifFrames.h"
#include "ImageOleTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

TEST(ImageOleFrames, FacesHaveTheirFramesAndDelays) {
    struct Case {
        const char* m_face;
        int m_count;
        UINT m_delayMs;
    };
    // The skin draws 24 x 24 faces: three frames of 300 ms, and the system
    // face with two of 400 ms.
    const Case cases[] = {{"f00", 3, 300}, {"f07", 3, 300}, {"system", 2, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_face);
        CGifFrames frames;
        ASSERT_EQ(S_OK, frames.Load(Wide(imageoletest::FacePath(c.m_face)).c_str()));
        EXPECT_EQ(c.m_count, frames.GetCount());
        EXPECT_EQ(24, frames.GetSize().cx);
        EXPECT_EQ(24, frames.GetSize().cy);
        for (int i = 0; i < c.m_count; ++i)
            EXPECT_EQ(c.m_delayMs, frames.GetDelay(i)) << i;
        HBITMAP copy = frames.CopyFrame(c.m_count - 1);
        ASSERT_NE(nullptr, copy);
        BITMAP info{};
        GetObjectA(copy, sizeof(info), &info);
        EXPECT_EQ(24, info.bmWidth);
        DeleteObject(copy);
        EXPECT_EQ(nullptr, frames.CopyFrame(c.m_count));
    }
}

TEST(ImageOleFrames, FileThatDoesNotLoadKeepsTheFrames) {
    CGifFrames frames;
    ASSERT_EQ(S_OK, frames.Load(Wide(imageoletest::FacePath("f01")).c_str()));
    EXPECT_TRUE(FAILED(frames.Load(Wide(imageoletest::FacePath("missing")).c_str())));
    EXPECT_TRUE(FAILED(frames.Load(L"")));
    EXPECT_EQ(3, frames.GetCount());
}

} // namespace
