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
        for (T* block : m_blocks)
            delete[] block;
        m_blocks.clear();
        m_next = m_end = nullptr;
        m_size = 0;
    }

private:
    static const unsigned kSmallestShift = 4;
    // Shifts and masks stay within 32 bits.
    static const unsigned kLargestShift = 30;

    void NewBlock() {
        if (m_blocks.empty()) m_blocks.reserve(8);
        const size_t records = m_mask + 1;
        m_blocks.push_back(new T[records]);
        m_next = m_blocks.back();
        m_end = m_next + records;
    }

    std::vector<T*> m_blocks;
    T* m_next = nullptr; // where the next record goes
    T* m_end = nullptr;  // end of the last block
    size_t m_size = 0;
    unsigned m_shift = kSmallestShift;
    size_t m_mask = (size_t(1) << kSmallestShift) - 1;
};
