/*
 * Wraps one Win32 file handle, opened by the constructor and released by Close or the destructor.
 * Reading, writing, flushing and truncating turn a failed call into a FileException, while Size
 * and the seeks report failure through their return value. Reads, writes and seeks share the
 * handle's single file position.
 */
#include "File.h"

#include "Text.h"

namespace {

[[noreturn]] void RaiseFileError(DWORD code) {
    throw FileException(SystemErrorText(code));
}

[[noreturn]] void RaiseLastFileError() {
    RaiseFileError(GetLastError());
}

// Looks at the low three bits alone. 0 can mean a refused combination because no Win32 creation
// mode has that value; kTruncate by itself ends there too.
DWORD CreationMode(int flags) {
    switch (flags & 7) {
    case File::kOpen:
        return OPEN_EXISTING;
    case File::kOpen | File::kTruncate:
        return TRUNCATE_EXISTING;
    case File::kCreate:
        return CREATE_NEW;
    case File::kCreate | File::kTruncate:
    case File::kOpen | File::kCreate | File::kTruncate:
        return CREATE_ALWAYS;
    case File::kOpen | File::kCreate:
        return OPEN_ALWAYS;
    default:
        return 0;
    }
}

} // namespace

File::File(const std::string& path, DWORD access, int flags) : m_handle(INVALID_HANDLE_VALUE) {
    const DWORD creation = CreationMode(flags);
    if (creation == 0) RaiseFileError(ERROR_INVALID_PARAMETER);
    m_handle = CreateFileW(Utf8ToWide(path).c_str(), access, FILE_SHARE_READ, nullptr, creation,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) RaiseLastFileError();
}

File::~File() {
    Close();
}

void File::Read(void* buffer, unsigned* count) {
    DWORD read = 0;
    if (!ReadFile(m_handle, buffer, *count, &read, nullptr)) RaiseLastFileError();
    *count = read;
}

unsigned File::Write(const void* data, unsigned length) {
    DWORD written = 0;
    if (!WriteFile(m_handle, data, length, &written, nullptr)) RaiseLastFileError();
    return written;
}

int File::Flush() {
    if (m_handle == INVALID_HANDLE_VALUE) return 0;
    if (!FlushFileBuffers(m_handle)) RaiseLastFileError();
    return 0;
}

void File::Close() {
    if (m_handle == INVALID_HANDLE_VALUE) return;
    CloseHandle(m_handle);
    // Makes a second Close do nothing, such as the destructor's after an explicit one.
    m_handle = INVALID_HANDLE_VALUE;
}

long long File::Size() {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_handle, &size)) return -1;
    return size.QuadPart;
}

// SetEndOfFile cuts or extends at the current position, so that is moved to size first and put
// back afterwards. It may then lie past the end: a file at position 100 shrunk to 40 returns to
// 100.
void File::SetSize(long long size) {
    const long long position = Position();
    SeekSet(size);
    Truncate();
    SeekSet(position);
}

long long File::Position() {
    LARGE_INTEGER zero, position;
    zero.QuadPart = 0;
    position.QuadPart = 0;
    SetFilePointerEx(m_handle, zero, &position, FILE_CURRENT);
    return position.QuadPart;
}

DWORD File::Seek(long long offset, DWORD method) {
    LARGE_INTEGER distance, position;
    distance.QuadPart = offset;
    if (!SetFilePointerEx(m_handle, distance, &position, method)) return INVALID_SET_FILE_POINTER;
    // Position 0x100000005 comes back as 5; Position gives the full value.
    return static_cast<DWORD>(position.QuadPart & 0xFFFFFFFF);
}

DWORD File::SeekSet(long long offset) {
    return Seek(offset, FILE_BEGIN);
}

DWORD File::SeekEnd(long long offset) {
    return Seek(offset, FILE_END);
}

DWORD File::SeekCurrent(long long offset) {
    return Seek(offset, FILE_CURRENT);
}

int File::Truncate() {
    if (!SetEndOfFile(m_handle)) RaiseLastFileError();
    return 1;
}
