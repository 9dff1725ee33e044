// The frames of one picture, decoded once by GDI+ into 32-bit bitmaps laid
// over white, with the time each is shown (the time dimension and the frame
// delays of a GIF; a still picture has one frame).
//
// Threads: any one thread at a time.
#pragma once

#include <windows.h>

#include <vector>

class CGifFrames {
public:
    CGifFrames() = default;
    ~CGifFrames();
    CGifFrames(const CGifFrames&) = delete;
    CGifFrames& operator=(const CGifFrames&) = delete;

    // Replaces the frames with those of the file. S_OK, or the failure with
    // the frames unchanged.
    HRESULT Load(const wchar_t* path);

    int GetCount() const { return static_cast<int>(m_frames.size()); }
    SIZE GetSize() const { return m_size; }
    // Milliseconds that frame stays.
    UINT GetDelay(int frame) const;
    // A new bitmap holding frame (the caller deletes it); null without frames.
    HBITMAP CopyFrame(int frame) const;
    // Draws frame stretched into bounds.
    void DrawFrame(HDC dc, int frame, const RECT& bounds) const;

private:
    void Free();

    std::vector<HBITMAP> m_frames;
    std::vector<UINT> m_delays;
    SIZE m_size{0, 0};
};
