/*
 * Measures another process's memory, handles, GDI and USER objects, and processor time. Each of
 * the four figures that Read gathers comes from the documented call first and, when that gives
 * nothing or 0, from a lower-level source. From pairs the value with the name of its source, since
 * two sources may count different things. The processor times stand apart and report failure as
 * -1.
 */
#include "ProcessCounters.h"

#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
const ULONG kProcessVmCounters = 3;
const ULONG kSystemHandleInformation = 16;

using QueryProcess = NTSTATUS(NTAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
using QuerySystem = NTSTATUS(NTAPI*)(ULONG, PVOID, ULONG, PULONG);

// Looks the function up at run time, and gives null when ntdll does not export it; callers test
// for that before they call.
FARPROC NtProc(const char* name) {
    HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    return ntdll ? ::GetProcAddress(ntdll, name) : nullptr;
}

// VM_COUNTERS_EX: the record with the private bytes at its end.
struct VmCountersEx {
    VM_COUNTERS counters;
    SIZE_T privateUsage;
};

// One entry of SystemHandleInformation's list.
struct SystemHandle {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};
// Gives the offset of the first entry, 4 bytes in a 32-bit build and 8 in a 64-bit one, where the
// pointer in the entry forces padding after the count.
struct SystemHandleList {
    ULONG count;
    SystemHandle entries[1];
};

// One entry of Wine's GDI handle table (the same 24 bytes in 32- and 64-bit
// processes). Type is 0 for a free entry; the high bit of extType marks a
// stock object.
struct GdiHandleEntry {
    std::uint64_t object;
    std::uint32_t owner;
    std::uint8_t extType;
    std::uint8_t generation;
    std::uint8_t type;
    std::uint8_t flags;
    std::uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24, "Wine's GDI handle entry");
const std::size_t kGdiHandleCount = 0x10000;
// Where the PEB keeps the table's address.
const std::size_t kPebGdiTable = sizeof(void*) == 8 ? 0xF8 : 0x94;

struct WindowCount {
    DWORD pid;
    unsigned long long windows;
};

BOOL CALLBACK CountDescendant(HWND, LPARAM param) {
    ++reinterpret_cast<WindowCount*>(param)->windows;
    return TRUE;
}

// Only the outer window's process is compared. EnumChildWindows descends into grandchildren by
// itself, so CountDescendant adds one per window and must not recurse.
void CountWindow(HWND window, WindowCount& count) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    if (pid != count.pid) return;
    ++count.windows;
    ::EnumChildWindows(window, CountDescendant, reinterpret_cast<LPARAM>(&count));
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM param) {
    CountWindow(window, *reinterpret_cast<WindowCount*>(param));
    return TRUE;
}

// A figure from a source, or none when the source gave 0.
CProcessCounters::Figure From(unsigned long long value, const char* source) {
    CProcessCounters::Figure f;
    if (value) {
        f.value = value;
        f.source = source;
    }
    return f;
}

} // namespace

// The figures are read one after the other, so a busy process may change between them.
CProcessCounters::Sample CProcessCounters::Read(HANDLE process) {
    Sample s;
    s.privateBytes = PrivateBytes(process);
    s.handles = Handles(process);
    s.gdi = GdiObjects(process);
    s.user = UserObjects(process);
    return s;
}

const char* CProcessCounters::WineVersion() {
    using Version = const char*(CDECL*)();
    // Only Wine's ntdll exports this function, so on Windows the result is null.
    auto version = reinterpret_cast<Version>(NtProc("wine_get_version"));
    return version ? version() : nullptr;
}

CProcessCounters::Figure CProcessCounters::PrivateBytes(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    if (::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                               sizeof memory) &&
        memory.PrivateUsage)
        return From(memory.PrivateUsage, "GetProcessMemoryInfo");
    auto query = reinterpret_cast<QueryProcess>(NtProc("NtQueryInformationProcess"));
    VmCountersEx vm = {};
    ULONG length = 0;
    if (!query || query(process, kProcessVmCounters, &vm, sizeof vm, &length) != 0) return {};
    return From(vm.privateUsage, "NtQueryInformationProcess(ProcessVmCounters)");
}

CProcessCounters::Figure CProcessCounters::Handles(HANDLE process) {
    DWORD handles = 0;
    if (::GetProcessHandleCount(process, &handles) && handles)
        return From(handles, "GetProcessHandleCount");
    auto query = reinterpret_cast<QuerySystem>(NtProc("NtQuerySystemInformation"));
    const DWORD pid = ::GetProcessId(process);
    if (!query || !pid) return {};
    std::vector<unsigned char> buffer(1 << 16);
    NTSTATUS status;
    for (;;) {
        ULONG length = 0;
        status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                       &length);
        // The size needed is not known beforehand, so the buffer doubles from 64 KB while the call
        // finds it too short. It stops at 64 MB, after ten doublings; a list that still does not
        // fit gives no figure.
        if (status != kInfoLengthMismatch || buffer.size() >= (64u << 20)) break;
        buffer.resize(buffer.size() * 2);
    }
    if (status != 0) return {};
    // The list: a count, then the entries at the alignment of a pointer.
    ULONG count = 0;
    std::memcpy(&count, buffer.data(), sizeof count);
    const std::size_t first = offsetof(SystemHandleList, entries);
    // Guards the loop below against a count larger than the buffer can hold.
    if (count > (buffer.size() - first) / sizeof(SystemHandle)) return {};
    unsigned long long own = 0;
    for (ULONG i = 0; i < count; ++i) {
        SystemHandle entry;
        // Copied out rather than cast, so the byte buffer need not be aligned for the structure.
        std::memcpy(&entry, buffer.data() + first + i * sizeof entry, sizeof entry);
        if (entry.ownerPid == pid) ++own;
    }
    return From(own, "NtQuerySystemInformation(SystemHandleInformation)");
}

CProcessCounters::Figure CProcessCounters::GdiObjects(HANDLE process) {
    if (const DWORD gdi = ::GetGuiResources(process, GR_GDIOBJECTS))
        return From(gdi, "GetGuiResources");
    // The fallback reads the target's memory, so the handle needs the right to do that as well as
    // to query. The table's offset follows this program's own pointer size, so the target must
    // have the same bitness.
    auto query = reinterpret_cast<QueryProcess>(NtProc("NtQueryInformationProcess"));
    PROCESS_BASIC_INFORMATION basic = {};
    ULONG length = 0;
    if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, &length) != 0 ||
        !basic.PebBaseAddress)
        return {};
    void* table = nullptr;
    SIZE_T read = 0;
    if (!::ReadProcessMemory(process,
                             reinterpret_cast<const char*>(basic.PebBaseAddress) + kPebGdiTable,
                             &table, sizeof table, &read) ||
        read != sizeof table || !table)
        return {};
    // The whole table is read at once, 65536 entries of 24 bytes or 1.5 MB; a partial read gives
    // no figure.
    std::vector<GdiHandleEntry> entries(kGdiHandleCount);
    if (!::ReadProcessMemory(process, table, entries.data(),
                             entries.size() * sizeof(GdiHandleEntry), &read) ||
        read != entries.size() * sizeof(GdiHandleEntry))
        return {};
    unsigned long long own = 0;
    for (const GdiHandleEntry& entry : entries)
        if (entry.type != 0 && !(entry.extType & 0x80)) ++own;
    return From(own, "GDI handle table of the PEB");
}

CProcessCounters::Figure CProcessCounters::UserObjects(HANDLE process) {
    if (const DWORD user = ::GetGuiResources(process, GR_USEROBJECTS))
        return From(user, "GetGuiResources");
    // This fallback counts windows only, while GetGuiResources also counts menus, cursors and
    // other USER objects, so figures from the two sources should not be compared.
    WindowCount count{::GetProcessId(process), 0};
    if (!count.pid) return {};
    ::EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
    // EnumWindows leaves out message-only windows, so they are walked separately; each call
    // continues after the window found last.
    for (HWND window = ::FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = ::FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr))
        CountWindow(window, count);
    return From(count.windows, "windows of the process (EnumWindows, message-only, descendants)");
}

// Adds up the threads alive at the snapshot. The time of a thread that has ended drops out, so a
// later total can be lower. A pid without threads gives 0, while -1 means the snapshot failed.
double CProcessCounters::ProcessorMs(DWORD pid) {
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    double total = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Thread32First(snapshot, &entry); more;
         more = ::Thread32Next(snapshot, &entry)) {
        // The snapshot holds the threads of the whole system, whatever process is asked for.
        if (entry.th32OwnerProcessID != pid) continue;
        const double ms = ThreadMs(entry.th32ThreadID);
        // A thread that ended since the snapshot or cannot be opened gives -1 and is left out of
        // the sum.
        if (ms >= 0) total += ms;
    }
    ::CloseHandle(snapshot);
    return total;
}

double CProcessCounters::ThreadMs(DWORD threadId) {
    const auto ms = [](const FILETIME& f) {
        // FILETIME counts units of 100 ns, 10000 to the millisecond: 156250 units give 15.625 ms.
        // The high half is widened before the shift, which would otherwise exceed its 32 bits.
        return static_cast<double>((static_cast<unsigned long long>(f.dwHighDateTime) << 32) |
                                   f.dwLowDateTime) /
               10000.0;
    };
    HANDLE thread = ::OpenThread(THREAD_QUERY_INFORMATION, FALSE, threadId);
    if (!thread) return -1;
    FILETIME created, ended, kernel, user;
    double total = -1;
    if (::GetThreadTimes(thread, &created, &ended, &kernel, &user)) total = ms(kernel) + ms(user);
    ::CloseHandle(thread);
    return total;
}
