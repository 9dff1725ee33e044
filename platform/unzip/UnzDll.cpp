// UNZDLL.DLL: unpacks a zip archive into the folder named in the record (the
// current working directory when it names none) for the program that fills
// an UnzipParams record (UnzipRecord.h). It never changes the working
// directory, so several threads may unpack at once.

#include "UnzipRecord.h"
#include "ZipExtractor.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const uint32_t kVersion = 100;

void Report(UnzipCallback callback, int code, const std::string& message) {
    if (!callback) return;
    UnzipErrorRecord record;
    std::memset(&record, 0, sizeof record);
    record.m_code = code;
    std::snprintf(record.m_message, sizeof record.m_message, "%s", message.c_str());
    callback(&record);
}

bool ReadWhole(const char* path, std::vector<unsigned char>& out) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF;
    if (ok) {
        out.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = out.empty() ||
             (ReadFile(file, out.data(), static_cast<DWORD>(out.size()), &read, nullptr) &&
              read == out.size());
    }
    CloseHandle(file);
    return ok;
}

} // namespace

// Exported through UnzDll.def under their plain names.
extern "C" {

uint32_t __stdcall GetUnzDllVersion() {
    return kVersion;
}

// Returns 0 when every matching entry was extracted, kUnzipStopped when the
// record's stop flag ended it early, otherwise the number of failures, each
// of which has been reported through the record's callback.
int __stdcall UnzDllExec(UnzipParams* params) {
    if (!params) return 1;
    UnzipCallback callback = params->m_callback;
    if (!params->m_archive || params->m_specCount == 0 ||
        params->m_specCount > static_cast<uint32_t>(kUnzipSpecSlots)) {
        Report(callback, kUnzipBadArchive, "bad parameter record");
        return 1;
    }
    if (!params->m_extract) return 0;
    std::vector<std::string> specs;
    for (uint32_t i = 0; i < params->m_specCount; ++i)
        if (params->m_specs[i]) specs.push_back(params->m_specs[i]);
    std::vector<unsigned char> archive;
    if (!ReadWhole(params->m_archive, archive)) {
        Report(callback, kUnzipBadArchive, std::string("cannot read ") + params->m_archive);
        return 1;
    }
    ZipExtractor extractor(std::move(archive), [callback](int code, const std::string& message) {
        Report(callback, code, message);
    });
    if (params->m_folder) extractor.SetFolder(params->m_folder);
    extractor.SetStopFlag(params->m_stop);
    return extractor.ExtractAll(specs, params->m_overwrite != 0);
}

} // extern "C"
