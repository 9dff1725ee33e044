/*
 * Counts one module's recv calls by swapping the function pointer in its import table. The
 * constructor finds the slot, keeps the original pointer and stores CountingRecv there; the
 * destructor puts the original back. The counters and the call target are static because the
 * replacement must have recv's plain signature and gets no object.
 */
#include "ReadCounter.h"

#include <windows.h>

#include <cstring>

namespace enginetest {

std::atomic<long> ReadCounter::s_reads{0};
std::atomic<long> ReadCounter::s_empty{0};
void* ReadCounter::s_target = nullptr;

namespace {

typedef int(WSAAPI* RecvFunction)(SOCKET, char*, int, int);

// The import address table entry of module for dll!name, or null.
void** FindImport(HMODULE module, const char* dll, const char* name) {
    unsigned char* base = reinterpret_cast<unsigned char*>(module);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) return nullptr;
    for (const IMAGE_IMPORT_DESCRIPTOR* d =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
         d->Name != 0; ++d) {
        if (_stricmp(reinterpret_cast<const char*>(base + d->Name), dll) != 0) continue;
        // The loader overwrites FirstThunk with addresses, so the names are read from
        // OriginalFirstThunk where there is one. Both tables run in parallel, which is why names
        // and slots advance together.
        const IMAGE_THUNK_DATA* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(
            base + (d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk));
        IMAGE_THUNK_DATA* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const IMAGE_IMPORT_BY_NAME* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

} // namespace

ReadCounter::ReadCounter(const char* module) {
    s_reads = 0;
    s_empty = 0;
    HMODULE handle = GetModuleHandleA(module);
    if (!handle) return;
    void** slot = FindImport(handle, "ws2_32.dll", "recv");
    if (!slot) return;
    m_slot = slot;
    m_original = *slot;
    // Set before the slot changes, since another thread may enter CountingRecv at once.
    s_target = m_original;
    Store(reinterpret_cast<void*>(&CountingRecv));
}

ReadCounter::~ReadCounter() {
    if (m_slot) Store(m_original);
}

void ReadCounter::Store(void* value) {
    DWORD old = 0;
    // The import table may lie in read-only memory, so the page is opened for the write and its
    // old protection restored.
    VirtualProtect(m_slot, sizeof(void*), PAGE_READWRITE, &old);
    InterlockedExchangePointer(m_slot, value);
    VirtualProtect(m_slot, sizeof(void*), old, &old);
}

int WSAAPI ReadCounter::CountingRecv(SOCKET s, char* buffer, int length, int flags) {
    const int n = reinterpret_cast<RecvFunction>(s_target)(s, buffer, length, flags);
    ++s_reads;
    // Failed calls return a negative value: they count as reads but not as empty ones.
    if (n == 0) ++s_empty;
    return n;
}

} // namespace enginetest
