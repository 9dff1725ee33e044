// CInfoZip: the run-time binding to the unzip library "UNZDLL.DLL".
//
// The library's error reports are not shown here: each becomes the text
// "Zip error %d:\n%s" (at most 1,023 bytes), posted to the error window as
// kZipErrorMessage with lParam a heap std::string that the receiver deletes,
// so that the user-interface thread shows it.
//
// Threads: one object per unpacking, used by one thread.
#pragma once

#include "UnzipRecord.h"

#include <winsock2.h>
#include <windows.h>

class CInfoZip {
public:
    static const UINT kZipErrorMessage = 0xA71;

    explicit CInfoZip(HWND errorWindow = nullptr);
    virtual ~CInfoZip();
    CInfoZip(const CInfoZip&) = delete;
    CInfoZip& operator=(const CInfoZip&) = delete;

    // Loads the library and finds its two functions; 1 when all are there,
    // else 0 with LastError 1 (no library) or 2 (a function is missing).
    int LoadUnzipLibrary();
    int FreeUnzipLibrary();
    // The library's version; 0 with LastError 3 when it is not loaded.
    uint32_t QueryUnzipVersion();
    void FillUnzipParams(const char* archive, const char* folder);
    void FreeUnzipParams();
    // Unpacks every entry of archive into folder, which the library is told
    // by name: the process's working directory is left alone. 1 when the
    // library reported no failure; 0 when it did, when it stopped because
    // stop was set (from another thread, looked at between entries), or when
    // the library is not loaded (then nothing is tried).
    int Extract(const char* archive, const char* folder, const volatile long* stop = nullptr);
    // The library's error callback.
    static int __stdcall ShowZipError(UnzipErrorRecord* record);

    int LastError() const { return m_lastError; }

private:
    int m_lastError;
    HMODULE m_module;
    UnzDllExecFn m_unzDllExec;
    GetUnzDllVersionFn m_getUnzDllVersion;
    UnzipParams* m_params;
    HWND m_errorWindow;
    int m_reported; // errors the library reported during Extract
};
