// The parameter record that UNZDLL.DLL's UnzDllExec takes, and the error
// record it hands to the caller's callback. Shared by the library and the
// program that loads it; the library is loaded by name at run time, so these
// layouts are the whole contract between the two.
//
// In the 32-bit product the parameter record is 16,460 bytes with the offsets
// noted below; a 64-bit build keeps the order with pointer-sized pointers.
#pragma once

#include <cstddef>
#include <cstdint>

struct UnzipErrorRecord;

// Called by the library for every entry it cannot extract and for an archive
// it cannot read; the caller's return value is ignored.
typedef int(__stdcall* UnzipCallback)(UnzipErrorRecord* record);

// The error record passed to the callback.
struct UnzipErrorRecord {
    uint32_t m_reserved[5]; // offset 0: zero
    int32_t m_code;         // offset 20: non-zero for an error (UnzipErrorCode)
    uint32_t m_reserved2;   // offset 24: zero
    char m_message[484];    // offset 28: NUL-terminated text in the system code page
};

// The codes the library reports through the callback.
enum UnzipErrorCode {
    kUnzipRefusedName = 1,  // an entry that would land outside the current folder
    kUnzipDamagedEntry = 2, // bad header, unknown method, size or CRC mismatch
    kUnzipWriteFailed = 3,  // a file or folder could not be created or written
    kUnzipBadArchive = 4,   // the archive cannot be opened or is not a zip file
};

const int kUnzipSpecSlots = 4096;

// What UnzDllExec returns when the stop flag ended it before every entry
// was done (nothing is reported through the callback for it).
const int kUnzipStopped = -1;

// The parameter record.
struct UnzipParams {
    uint32_t m_reserved0;           // offset 0: 0
    uint32_t m_reserved1;           // offset 4: 0
    uint32_t m_version;             // offset 8: what GetUnzDllVersion returned
    UnzipCallback m_callback;       // offset 12: error callback, may be null
    char* m_folder;                 // offset 16: the folder to extract into, NUL-terminated;
                                    //   null: the current working directory
    volatile long* m_stop;          // offset 20: null, or a flag that the caller may set
                                    //   from another thread: the library then stops before
                                    //   its next entry and returns kUnzipStopped
    uint32_t m_unused[8];           // offsets 24 to 52: 0
    uint32_t m_extract;             // offset 56: 1 = extract (0 extracts nothing)
    uint32_t m_overwrite;           // offset 60: 1 = replace existing files
    uint32_t m_specCount;           // offset 64: file patterns in use
    char* m_archive;                // offset 68: archive path, NUL-terminated
    uint32_t m_options;             // offset 72: 7 (kept for the caller's use)
    char* m_specs[kUnzipSpecSlots]; // offset 76: wildcard patterns, "*.*" for all
};

static_assert(offsetof(UnzipErrorRecord, m_code) == 20, "error code at offset 20");
static_assert(offsetof(UnzipErrorRecord, m_message) == 28, "message at offset 28");
#if defined(_WIN32) && !defined(_WIN64)
static_assert(offsetof(UnzipParams, m_callback) == 12, "callback at offset 12");
static_assert(offsetof(UnzipParams, m_folder) == 16, "folder at offset 16");
static_assert(offsetof(UnzipParams, m_stop) == 20, "stop flag at offset 20");
static_assert(offsetof(UnzipParams, m_extract) == 56, "extract flag at offset 56");
static_assert(offsetof(UnzipParams, m_archive) == 68, "archive at offset 68");
static_assert(offsetof(UnzipParams, m_specs) == 76, "patterns at offset 76");
static_assert(sizeof(UnzipParams) == 16460, "the record is 16,460 bytes");
#endif

// The library's exports (undecorated names).
typedef uint32_t(__stdcall* GetUnzDllVersionFn)();
typedef int(__stdcall* UnzDllExecFn)(UnzipParams* params);
