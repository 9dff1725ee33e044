// The reader's records: a growing array kept in blocks of one size that
// never move. Adding a record never copies the ones before it, so growing
// costs no second copy and never holds two arrays at once; the blocks are
// sized from the text, so a record is found with a shift and a mask and a
// block is seldom taken.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

template <class T> class RecordBlocks {
    static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                  "records are plain data");

public:
    RecordBlocks() = default;
    ~RecordBlocks() { Clear(); }
    RecordBlocks(const RecordBlocks&) = delete;
    RecordBlocks& operator=(const RecordBlocks&) = delete;

    // Blocks of the largest power of two of records not above perBlock, and
    // of at least 16 records. Only while no record is held.
    void SetBlockSize(size_t perBlock) {
        unsigned shift = kSmallestShift;
        while (shift < kLargestShift && (size_t(2) << shift) <= perBlock)
            ++shift;
        m_shift = shift;
        m_mask = (size_t(1) << shift) - 1;
    }

    // A new record at the end, every field zero.
    T& Add() {
        if (m_next == m_end) NewBlock();
        T* record = m_next++;
        *record = T();
        ++m_size;
        return *record;
    }

    T& operator[](size_t i) { return m_blocks[i >> m_shift][i & m_mask]; }
    const T& operator[](size_t i) const { return m_blocks[i >> m_shift][i & m_mask]; }
    T& Back() { return m_next[-1]; }
    size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }

    // Gives every block back.
    void Clear() {
        for (size_t b = 0; b < m_blockCount; ++b)
            delete[] m_blocks[b];
        m_more.clear();
        m_blocks = m_first;
        m_blockCount = 0;
        m_next = m_end = nullptr;
        m_size = 0;
    }

private:
    static const unsigned kSmallestShift = 4;
    // Shifts and masks stay within 32 bits.
    static const unsigned kLargestShift = 30;

    // The first kFirstBlocks blocks are listed here, the list moves to the
    // heap beyond them: a short text takes no allocation for its list.
    static const size_t kFirstBlocks = 8;

    void NewBlock() {
        // Room in the list first, so that no block taken is lost.
        if (m_blockCount == kFirstBlocks) m_more.assign(m_first, m_first + kFirstBlocks);
        if (m_blockCount >= kFirstBlocks) {
            if (m_more.size() == m_more.capacity()) m_more.reserve(2 * m_more.size());
            m_blocks = m_more.data();
        }
        const size_t records = m_mask + 1;
        T* block = new T[records];
        if (m_blockCount >= kFirstBlocks)
            m_more.push_back(block);
        else
            m_first[m_blockCount] = block;
        ++m_blockCount;
        m_next = block;
        m_end = block + records;
    }

    T* m_first[kFirstBlocks];
    std::vector<T*> m_more;
    T** m_blocks = m_first; // m_first, or m_more's array beyond kFirstBlocks blocks
    size_t m_blockCount = 0;
    T* m_next = nullptr; // where the next record goes
    T* m_end = nullptr;  // end of the last block
    size_t m_size = 0;
    unsigned m_shift = kSmallestShift;
    size_t m_mask = (size_t(1) << kSmallestShift) - 1;
};
