/*
 * Unpacks an archive through a library loaded at run time. LoadUnzipLibrary has to succeed first;
 * Extract then fills the parameter record, makes one blocking call into the library and frees the
 * record's strings. During that call the library reports errors to ShowZipError, which counts them
 * on the object and posts their text to a window.
 */
#include "InfoZip.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The object whose Extract runs on this thread: the library calls back on
// the thread that called it.
thread_local CInfoZip* t_extracting = nullptr;

const size_t kSpecBytes = 261;

template <class Fn> Fn Find(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

CInfoZip::CInfoZip(HWND errorWindow)
    : m_lastError(0), m_module(nullptr), m_unzDllExec(nullptr), m_getUnzDllVersion(nullptr),
      m_params(new UnzipParams()), m_errorWindow(errorWindow), m_reported(0) {}

CInfoZip::~CInfoZip() {
    FreeUnzipParams();
    FreeUnzipLibrary();
    delete m_params;
}

int CInfoZip::LoadUnzipLibrary() {
    if (!m_module) {
        m_module = LoadLibraryA("UNZDLL.DLL");
        if (!m_module) {
            m_lastError = 1;
            return 0;
        }
    }
    m_getUnzDllVersion = Find<GetUnzDllVersionFn>(m_module, "GetUnzDllVersion");
    m_unzDllExec = Find<UnzDllExecFn>(m_module, "UnzDllExec");
    // One missing function unloads the whole library, so after this the two pointers are either
    // both set or both null.
    if (!m_getUnzDllVersion || !m_unzDllExec) {
        m_lastError = 2;
        FreeUnzipLibrary();
        return 0;
    }
    return 1;
}

int CInfoZip::FreeUnzipLibrary() {
    if (m_module) FreeLibrary(m_module);
    m_module = nullptr;
    m_unzDllExec = nullptr;
    m_getUnzDllVersion = nullptr;
    return 1;
}

uint32_t CInfoZip::QueryUnzipVersion() {
    if (!m_getUnzDllVersion) {
        m_lastError = 3;
        return 0;
    }
    return m_getUnzDllVersion();
}

namespace {
char* Copy(const char* text) {
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}
} // namespace

void CInfoZip::FillUnzipParams(const char* archive, const char* folder) {
    // Frees the strings of an earlier fill first, since clearing the record would lose their
    // pointers.
    FreeUnzipParams();
    std::memset(m_params, 0, sizeof *m_params);
    m_params->m_version = QueryUnzipVersion();
    m_params->m_callback = &CInfoZip::ShowZipError;
    m_params->m_extract = 1;
    m_params->m_overwrite = 1;
    m_params->m_specCount = 1;
    m_params->m_archive = Copy(archive);
    m_params->m_folder = Copy(folder);
    m_params->m_options = 7;
    m_params->m_specs[0] = new char[kSpecBytes]();
    std::strcpy(m_params->m_specs[0], "*.*");
}

void CInfoZip::FreeUnzipParams() {
    delete[] m_params->m_archive;
    m_params->m_archive = nullptr;
    delete[] m_params->m_folder;
    m_params->m_folder = nullptr;
    // The stop flag belongs to Extract's caller, so it is forgotten here and not freed.
    m_params->m_stop = nullptr;
    for (char*& spec : m_params->m_specs) {
        delete[] spec;
        spec = nullptr;
    }
}

int CInfoZip::Extract(const char* archive, const char* folder, const volatile long* stop) {
    // Without the library nothing is tried.
    if (!m_unzDllExec || !archive || !folder) return 0;
    FillUnzipParams(archive, folder);
    m_params->m_stop = const_cast<volatile long*>(stop);
    m_reported = 0;
    // The callback gets nothing but the error record, so it finds its object through this pointer,
    // which is set just for the call.
    t_extracting = this;
    const int failures = m_unzDllExec(m_params);
    t_extracting = nullptr;
    FreeUnzipParams();
    // Both counts must be zero: a return of 0 from the library with one reported error still makes
    // Extract fail.
    return failures == 0 && m_reported == 0 ? 1 : 0;
}

int __stdcall CInfoZip::ShowZipError(UnzipErrorRecord* record) {
    // A record with code 0 is not counted, nor is a report that arrives while no Extract runs on
    // this thread.
    if (!record || record->m_code == 0) return 0;
    CInfoZip* self = t_extracting;
    if (!self) return 0;
    ++self->m_reported;
    // The message is read no further than the record's own field.
    const int length = static_cast<int>(strnlen(record->m_message, sizeof record->m_message));
    char text[1024];
    std::snprintf(text, sizeof text, "Zip error %d:\n%.*s", static_cast<int>(record->m_code),
                  length, record->m_message);
    if (self->m_errorWindow) {
        std::string* posted = new std::string(text);
        // A posted string belongs to the receiving window; when posting fails, nobody else would
        // free it.
        if (!PostMessageA(self->m_errorWindow, kZipErrorMessage, 0,
                          reinterpret_cast<LPARAM>(posted)))
            delete posted;
    }
    return 0;
}
