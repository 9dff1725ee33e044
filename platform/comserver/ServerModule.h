// What an in-process COM server keeps for its module: the module handle, its
// file name, and the lock count that decides whether the library may be
// unloaded (DllCanUnloadNow).
//
// Every live COM object and every IClassFactory::LockServer(TRUE) holds one
// lock. The count changes with interlocked operations; everything else runs
// on the thread that loads, registers or unregisters the library.
#pragma once

#include <windows.h>

#include <string>

class CServerModule {
public:
    // On process attach. False when the module's file name cannot be known
    // (the load then fails).
    bool Init(HINSTANCE instance);

    LONG Lock();
    LONG Unlock();
    LONG GetLockCount() const;

    HINSTANCE GetInstance() const { return m_instance; }
    // The module's full path, narrow (the registry's text) and wide.
    const std::string& GetPath() const { return m_path; }
    const std::wstring& GetWidePath() const { return m_widePath; }

private:
    HINSTANCE m_instance = nullptr;
    std::string m_path;
    std::wstring m_widePath;
    volatile LONG m_lockCount = 0;
};
