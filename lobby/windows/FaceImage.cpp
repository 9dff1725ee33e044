// clang-format off
#include "FaceImage.h"
#include <gdiplus.h>
// clang-format on

#include <memory>

#include <string>
#include <vector>

namespace {

// GDI+'s time dimension of an animated picture.
const GUID kTimeDimension = {
    0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};

// Converts from the system's ANSI code page to the UTF-16 file name that GDI+ takes. The first
// call only measures: for "ab" n is 3 with the terminator, so the string is made 2 characters
// long.
std::wstring Wide(const char* text) {
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) ::MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], n);
    return out;
}

void Outline(CDC* dc, const CRect& r) {
    HBRUSH brush = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    ::FrameRect(dc->GetSafeHdc(), &r, brush);
}

} // namespace

FaceImage::~FaceImage() {
    delete m_image;
}

int FaceImage::Init(const char* file, const char* code, const CRect& rect) {
    // The new picture is loaded into a local first, so a failed load returns 0 with the previous
    // picture, frame and cell still in place.
    std::unique_ptr<Gdiplus::Image> image(new Gdiplus::Image(Wide(file).c_str()));
    if (image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0) return 0;
    int frames = 1;
    const UINT dimensions = image->GetFrameDimensionsCount();
    if (dimensions > 0) {
        std::vector<GUID> ids(dimensions);
        image->GetFrameDimensionsList(ids.data(), dimensions);
        frames = static_cast<int>(image->GetFrameCount(&ids[0]));
    }
    delete m_image;
    m_image = image.release();
    m_frameCount = frames > 0 ? frames : 1;
    m_currentFrame = 0;
    m_file = file;
    m_code = code;
    m_rect = rect;
    return 1;
}

void FaceImage::SelectFrame(int frame) {
    // A still picture is left alone, as it has no animation frames to step through.
    if (m_frameCount > 1) m_image->SelectActiveFrame(&kTimeDimension, static_cast<UINT>(frame));
}

void FaceImage::Draw(CDC* dc) {
    if (!m_image) return;
    if (m_hovered) Outline(dc, m_rect);
    // DrawPreview uses the same picture object and leaves its own frame selected, so the cell must
    // go back to frame 0 before it draws.
    SelectFrame(0);
    Gdiplus::Graphics g(dc->GetSafeHdc());
    g.DrawImage(m_image, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height());
}

void FaceImage::DrawPreview(CDC* dc, int x, int y) {
    if (!m_image) return;
    const int w = static_cast<int>(m_image->GetWidth());
    const int h = static_cast<int>(m_image->GetHeight());
    SelectFrame(m_currentFrame);
    {
        // The inner block ends the GDI+ Graphics before Outline draws on the same device context
        // with plain GDI.
        Gdiplus::Graphics g(dc->GetSafeHdc());
        g.DrawImage(m_image, x, y, w, h);
    }
    // A 40 by 30 picture at (100, 50) gets the rectangle (95, 45) to (145, 85).
    if (m_hovered) Outline(dc, CRect(x - 5, y - 5, x + w + 5, y + h + 5));
}

void FaceImage::NextFrame() {
    if (++m_currentFrame >= m_frameCount) m_currentFrame = 0;
}
