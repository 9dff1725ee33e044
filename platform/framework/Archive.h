// CArchive: a small binary archive over a block of bytes, for settings kept
// as one binary value (column widths and the like). Values are stored
// little-endian. A storing archive collects the bytes (GetData); a loading
// archive reads a block it does not own, and a read past the block's end
// gives 0 and marks the archive failed.
//
// Threads: a value; one thread uses an object at a time.
#pragma once

#include "LoomframeApi.h"

#include <windows.h>

#include <cstdint>
#include <vector>

class LOOMFRAME_API CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // A storing archive.
    CArchive();
    // A loading archive over size bytes at data (kept by the caller).
    CArchive(const BYTE* data, UINT size);

    BOOL IsStoring() const { return m_mode == store; }
    BOOL IsLoading() const { return m_mode == load; }
    // Whether a read ran past the end of the block.
    bool Failed() const { return m_failed; }
    // Bytes not yet read (loading).
    UINT Remaining() const { return m_size - m_position; }

    CArchive& operator<<(int32_t value);
    CArchive& operator<<(uint32_t value);
    CArchive& operator>>(int32_t& value);
    CArchive& operator>>(uint32_t& value);

    // The bytes stored so far.
    const std::vector<BYTE>& GetData() const { return m_stored; }

private:
    uint32_t ReadWord();
    void WriteWord(uint32_t value);

    Mode m_mode;
    std::vector<BYTE> m_stored;
    const BYTE* m_data = nullptr;
    UINT m_size = 0;
    UINT m_position = 0;
    bool m_failed = false;
};
