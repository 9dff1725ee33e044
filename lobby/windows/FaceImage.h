// FaceImage: one face of the face picker, a picture file with its chat code
// and its cell in the picker, drawn still in the cell and moving in the
// preview.
//
// Threads: the user-interface thread.
#pragma once

#include "CString.h"
#include "DC.h"
#include "Geometry.h"

namespace Gdiplus {
class Image;
}

class FaceImage {
public:
    FaceImage() = default;
    ~FaceImage();
    FaceImage(const FaceImage&) = delete;
    FaceImage& operator=(const FaceImage&) = delete;

    // 1 when the picture loaded; 0 and nothing kept otherwise.
    int Init(const char* file, const char* code, const CRect& rect);
    // The cell: an outline while hovered, then the first frame stretched in.
    void Draw(CDC* dc);
    // The current frame at the picture's own size with (x, y) its top-left;
    // a hovered face's preview gets an outline 5 pixels outside it.
    void DrawPreview(CDC* dc, int x, int y);
    void NextFrame();
    int HitTest(CPoint point) const { return m_rect.PtInRect(point) ? 1 : 0; }
    CRect GetRect() const { return m_rect; }
    Gdiplus::Image* GetImage() const { return m_image; }
    CString GetName() const { return m_code; }
    int GetFrameCount() const { return m_frameCount; }
    int GetCurrentFrame() const { return m_currentFrame; }

    int m_hovered = 0;

private:
    void SelectFrame(int frame);

    int m_currentFrame = 0;
    int m_frameCount = 0;
    CRect m_rect;
    Gdiplus::Image* m_image = nullptr;
    CString m_file;
    CString m_code;
};
