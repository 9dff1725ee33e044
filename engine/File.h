// Byte streams and a file over a Win32 file handle. Failures raise
// FileException with the system's text for the error.
#pragma once

#include "Exception.h"

#include <winsock2.h>
#include <windows.h>

#include <string>

class InputStream {
public:
    virtual ~InputStream() = default;
    // Reads up to *count bytes; *count becomes the number read, 0 at the end.
    virtual void Read(void* buffer, unsigned* count) = 0;
};

class OutputStream {
public:
    virtual ~OutputStream() = default;
    // Returns the number of bytes written.
    virtual unsigned Write(const void* data, unsigned length) = 0;
    virtual int Flush() = 0;
};

class IOStream : public InputStream, public OutputStream {
public:
    virtual void Close() = 0;
    virtual long long Size() = 0;
    virtual void SetSize(long long size) = 0;
    virtual long long Position() = 0;
    // The low 32 bits of the new position; INVALID_SET_FILE_POINTER on failure.
    virtual DWORD SeekSet(long long offset) = 0;
    virtual DWORD SeekEnd(long long offset) = 0;
    virtual DWORD SeekCurrent(long long offset) = 0;
    virtual int Truncate() = 0;
};

class File : public IOStream {
public:
    // Open flags (flags & 7): kOpen alone opens an existing file, with
    // kTruncate it empties it; kCreate alone makes a new file (fails when one
    // exists), with kTruncate it replaces any; kOpen | kCreate opens or makes.
    // Without kOpen or kCreate the open fails.
    enum { kOpen = 1, kCreate = 2, kTruncate = 4 };

    // path in UTF-8; access GENERIC_READ and/or GENERIC_WRITE. Others may
    // read the file while it is open.
    File(const std::string& path, DWORD access, int flags);
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    void Read(void* buffer, unsigned* count) override;
    unsigned Write(const void* data, unsigned length) override;
    int Flush() override;
    void Close() override;
    long long Size() override; // -1 on failure
    void SetSize(long long size) override;
    long long Position() override;
    DWORD SeekSet(long long offset) override;
    DWORD SeekEnd(long long offset) override;
    DWORD SeekCurrent(long long offset) override;
    int Truncate() override;

private:
    DWORD Seek(long long offset, DWORD method);
    HANDLE m_handle;
};
