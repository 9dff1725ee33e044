// CProcessCounters: a process's private bytes, handle count and GDI and USER
// object counts, for the benchmarks and tests. Each is read with the
// system's own call first; where that gives 0 (Wine counts none of them for
// another process, nor GDI and USER objects for its own), from what the
// system keeps otherwise:
//  - private bytes: NtQueryInformationProcess(ProcessVmCounters) with the
//    extended record, whose PrivateUsage Wine fills (from the Linux process's
//    anonymous resident and swapped memory) where GetProcessMemoryInfo
//    leaves it 0;
//  - handles: the process's entries in NtQuerySystemInformation's handle
//    list (SystemHandleInformation);
//  - GDI objects: the entries in use, stock objects left out, of the GDI
//    handle table that the process's PEB points to (GdiSharedHandleTable;
//    Wine keeps one per process, of 24-byte entries);
//  - USER objects: the process's windows (top-level, message-only and all
//    their descendants), since Wine offers no count of the others.
// Every figure names where it came from; a figure that no source gave
// reads 0.
#pragma once

#include <windows.h>

class CProcessCounters {
public:
    struct Figure {
        unsigned long long value = 0;
        const char* source = "none";
    };
    struct Sample {
        Figure privateBytes, handles, gdi, user;
    };

    // process: a handle with query and memory-read rights.
    static Sample Read(HANDLE process);
    // The Wine version the program runs under, or null on Windows.
    static const char* WineVersion();

    static Figure PrivateBytes(HANDLE process);
    static Figure Handles(HANDLE process);
    static Figure GdiObjects(HANDLE process);
    static Figure UserObjects(HANDLE process);
    // Processor time (user and kernel) in ms, summed over the process's
    // threads (a thread that ends meanwhile takes its share along): under
    // Wine the process's own figure leaves out every thread but the first and
    // part of its kernel time. -1 when the threads cannot be listed.
    static double ProcessorMs(DWORD pid);
    // One thread's processor time (user and kernel) in ms, -1 when it cannot
    // be read.
    static double ThreadMs(DWORD threadId);
};
