// Counts the stream reads (WinSock recv) that one loaded module makes, by
// pointing that module's import of recv at a counting stand-in for as long as
// the counter lives. Only one counter at a time.
#pragma once

#include <winsock2.h>

#include <atomic>

namespace enginetest {

class ReadCounter {
public:
    // module: the file name of a loaded module that imports recv from
    // ws2_32.dll ("Loomwire.dll").
    explicit ReadCounter(const char* module);
    ~ReadCounter();
    ReadCounter(const ReadCounter&) = delete;
    ReadCounter& operator=(const ReadCounter&) = delete;

    // True when the import was found and redirected.
    bool Installed() const { return m_slot != nullptr; }
    // Reads made since the counter was installed, and those of them that
    // returned 0 bytes.
    long Reads() const { return s_reads.load(); }
    long EmptyReads() const { return s_empty.load(); }

private:
    static int WSAAPI CountingRecv(SOCKET s, char* buffer, int length, int flags);
    void Store(void* value);

    void** m_slot = nullptr;
    void* m_original = nullptr;
    static std::atomic<long> s_reads;
    static std::atomic<long> s_empty;
    static void* s_target;
};

} // namespace enginetest
