#include "MyHttpDownloader.h"

#include "Base64.h"
#include "InfoZip.h"
#include "Loomreader.h"
#include "UpdateSignature.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A name inside the current folder: no drive, no root, no ".." part.
bool IsPlainRelativeName(const std::string& name) {
    if (name.empty() || name[0] == '\\' || name[0] == '/') return false;
    if (name.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool HasZipExtension(const std::string& name) {
    char ext[_MAX_EXT] = {};
    _splitpath(name.c_str(), nullptr, nullptr, nullptr, ext);
    return _stricmp(ext, ".zip") == 0;
}

// Creates folder and every folder above it (but the drive); true when it
// exists afterwards.
bool MakeFolder(const std::string& folder) {
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    size_t at = folder.find('\\');
    while (at != std::string::npos) {
        at = folder.find('\\', at + 1);
        const std::string prefix = folder.substr(0, at);
        if (CreateDirectoryA(prefix.c_str(), nullptr))
            SetFileAttributesA(prefix.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    const DWORD made = GetFileAttributesA(folder.c_str());
    return made != INVALID_FILE_ATTRIBUTES && (made & FILE_ATTRIBUTE_DIRECTORY);
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder;
}

// Calls each(name, is folder) for every entry of folder (ends in a
// backslash) but "." and "..".
template <class Each> void ForEntries(const std::string& folder, Each each) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        each(name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

// Removes folder (ends in a backslash) and everything in it, as far as it
// can.
void RemoveTree(const std::string& folder) {
    ForEntries(folder, [&](const std::string& name, bool isFolder) {
        if (isFolder)
            RemoveTree(folder + name + "\\");
        else {
            SetFileAttributesA((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA((folder + name).c_str());
        }
    });
    RemoveDirectoryA(folder.c_str());
}

// Moves everything in from into to (both end in a backslash), replacing
// files of the same name; false when anything stayed behind.
bool MoveTree(const std::string& from, const std::string& to) {
    bool ok = true;
    ForEntries(from, [&](const std::string& name, bool isFolder) {
        if (isFolder) {
            const std::string target = to + name + "\\";
            ok = MakeFolder(target) && MoveTree(from + name + "\\", target) && ok;
        } else {
            ok = MoveFileExA((from + name).c_str(), (to + name).c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) &&
                 ok;
        }
    });
    return ok;
}

bool IsHeldElsewhere(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

// The piece written between two looks at the cancel.
const DWORD kWritePiece = 256u * 1024u;
// The pause between two tries at a file held by another program.
const DWORD kRetryPause = 50;

// The machine-wide name of the unpacking into a staging folder.
std::string UnpackMutexName(const std::string& staging) {
    std::string name = "Local\\TovarinUnpack:";
    for (char c : staging)
        name += c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.size() < MAX_PATH ? name : name.substr(0, MAX_PATH);
}

} // namespace

CMyHttpDownloader::CMyHttpDownloader()
    : m_notifyWindow(nullptr), m_unzip(0), m_serverPort(0), m_replyLimit(kDefaultWaitLimit),
      m_frames(kMaxReply), m_cancelled(false), m_replied(false), m_requestSent(0) {}

CMyHttpDownloader::~CMyHttpDownloader() {
    // Every thread ends before any part of the object goes, however long
    // that takes: none may use it afterwards. After the cancel each of them
    // ends promptly (see the header).
    Cancel();
    CMyConnectThread::Join();
    // A connect that ended just as the cancel came may have started the
    // receive thread after the cancel's stop: stop it again.
    CClientSocket::Stop();
    CClientSocket::Join();
    JoinDownload();
}

int CMyHttpDownloader::SetNotifyWindow(HWND window, int unzip) {
    m_notifyWindow = window;
    m_unzip = unzip;
    return 1;
}

int CMyHttpDownloader::Start(const char* host, int port, const char* application,
                             const char* folder) {
    m_serverHost = host ? host : "";
    m_serverPort = port;
    m_appName = application ? application : "";
    m_destFolder = folder ? folder : "";
    m_version = "0.0.0.0";
    InterlockedExchange(&m_cancelled, 0);
    AllowConnect();
    CMyConnectThread::Start(100);
    return 1;
}

void CMyHttpDownloader::Cancel() {
    InterlockedExchange(&m_cancelled, 1);
    AbandonConnect();
    CClientSocket::Stop();
    CMyConnectThread::Stop();
    HttpDownloader::Cancel();
}

void CMyHttpDownloader::Post(WPARAM code, LPARAM value) {
    if (m_notifyWindow) PostMessageA(m_notifyWindow, kNotifyMessage, code, value);
}

std::string CMyHttpDownloader::RequestFrame(const std::string& application,
                                            const std::string& version) {
    const std::string text =
        "<GetApplicationMessage name=\"" + application + "\" version=\"" + version + "\"/>";
    std::string frame(5, '\0');
    const uint32_t length = static_cast<uint32_t>(text.size());
    for (int i = 0; i < 4; ++i)
        frame[i] = static_cast<char>(length >> (8 * i) & 0xFF);
    frame[4] = 1;
    return frame + text;
}

void CMyHttpDownloader::ConnectRun() {
    Post(5, 0);
    CreateSocket();
    if (!Connect(m_serverHost.c_str(), m_serverPort)) {
        Post(6, 0);
    } else {
        Post(6, 1);
        m_frames.Reset();
        m_replied = false;
        m_requestSent = GetTickCount();
        // After a cancel the receive thread is not started again.
        if (!Cancelled()) CClientSocket::Start(10);
        const std::string frame = RequestFrame(m_appName, m_version);
        Send(frame.data(), static_cast<int>(frame.size()));
    }
    CMyConnectThread::Stop();
}

void CMyHttpDownloader::OnSocketError(int) {
    // The update connection ended before a usable reply: nothing more can
    // come, so the window hears of it.
    if (!m_replied && !Cancelled()) Post(4, kFailTransfer);
}

void CMyHttpDownloader::OnQuiet() {
    CheckReplyTime();
}

void CMyHttpDownloader::CheckReplyTime() {
    if (m_replied || Cancelled() || GetTickCount() - m_requestSent < m_replyLimit) return;
    m_replied = true;
    CClientSocket::Stop();
    Post(4, kFailTimeout);
}

void CMyHttpDownloader::OnReceive(const char* bytes, int count) {
    if (m_replied || count <= 0) return;
    // A reply may arrive over several receives: gather whole frames.
    m_frames.Append(bytes, static_cast<size_t>(count));
    std::string text;
    while (m_frames.Next(text)) {
        if (HandleReply(text)) {
            m_frames.Reset();
            return;
        }
    }
    // Bytes that make no reply do not put the time-out off: it counts from
    // the request.
    CheckReplyTime();
}

bool CMyHttpDownloader::HandleReply(const std::string& text) {
    std::string values[6];
    try {
        XMLTextReader reader;
        reader.SetXmlData(text.c_str(), static_cast<int>(text.size()));
        if (!reader.Read() || reader.Name() != "AppInfo") return false;
        for (std::string& value : values) {
            reader.MoveToNextAttribute();
            value = reader.Value();
        }
    } catch (...) {
        return false;
    }
    // The file is saved in the current folder and nowhere else.
    if (!IsPlainRelativeName(values[2])) return false;
    m_replied = true;
    CClientSocket::Stop();
    m_fileName = values[2];
    m_downloadAddress = values[4];
    m_signature = Base64Decode(values[5].c_str(), static_cast<int>(values[5].size()));
    if (!m_downloadAddress.empty()) Download(m_downloadAddress);
    return true;
}

void CMyHttpDownloader::OnLength(int length) {
    Post(1, length);
}

void CMyHttpDownloader::OnProgress(int received) {
    Post(2, received);
}

void CMyHttpDownloader::OnError(int code) {
    Post(4, code);
}

std::string CMyHttpDownloader::StagingFolder(const std::string& destination) {
    return WithSlash(destination) + "~update\\";
}

bool CMyHttpDownloader::IsUnpackingLeft(const std::string& destination) {
    return GetFileAttributesA(StagingFolder(destination).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void CMyHttpDownloader::OnComplete(char* body) {
    const DWORD length = m_totalLength;
    // A cancel that came with the last bytes: nothing is written.
    if (Cancelled()) {
        Post(4, kFailCancelled);
        return;
    }
    // Nothing is written or unpacked before the data passes the check.
    if (!VerifyUpdateSignature(m_fileName, body, length, m_signature, &m_cancelled)) {
        Post(4, Cancelled() ? kFailCancelled : kFailSignature);
        return;
    }
    const int failed = WriteWhole(m_fileName, body, length);
    if (failed != 0) {
        Post(4, failed);
        return;
    }
    if (m_unzip == 1 && HasZipExtension(m_fileName)) {
        Install(m_fileName, length);
        return;
    }
    Post(3, static_cast<LPARAM>(length));
}

int CMyHttpDownloader::WriteWhole(const std::string& path, const char* body, DWORD length) {
    // Another program (an on-access scanner) may hold the file a while: it
    // is tried again until the wait limit, or the cancel.
    HANDLE file = INVALID_HANDLE_VALUE;
    const DWORD start = GetTickCount();
    for (;;) {
        file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) break;
        if (!IsHeldElsewhere(GetLastError()) || GetTickCount() - start >= kFileWaitLimit)
            return kFailLocal;
        if (Cancelled()) return kFailCancelled;
        Sleep(kRetryPause);
    }
    bool ok = true;
    for (DWORD done = 0; ok && done < length;) {
        if (Cancelled()) break;
        const DWORD piece = length - done < kWritePiece ? length - done : kWritePiece;
        DWORD written = 0;
        if (WriteFile(file, body + done, piece, &written, nullptr) && written > 0) {
            done += written;
            continue;
        }
        const DWORD error = GetLastError();
        // A range locked by another program for a moment: tried again.
        ok = IsHeldElsewhere(error) && GetTickCount() - start < kFileWaitLimit;
        if (ok) Sleep(kRetryPause);
    }
    CloseHandle(file);
    if (ok && !Cancelled()) return 0;
    DeleteFileA(path.c_str());
    return Cancelled() ? kFailCancelled : kFailLocal;
}

void CMyHttpDownloader::Install(const std::string& archive, DWORD length) {
    // The library gets the archive's full path: it does not look in the
    // current folder.
    char full[MAX_PATH + 1] = {};
    const DWORD fullLength = GetFullPathNameA(archive.c_str(), sizeof full, full, nullptr);
    const std::string staging = StagingFolder(m_destFolder);
    if (fullLength == 0 || fullLength >= sizeof full || !MakeFolder(m_destFolder)) {
        Post(4, kFailLocal);
        return;
    }
    // One unpacking into a destination at a time, machine-wide: another
    // one's staging folder is its own until it is done.
    HANDLE busy = CreateMutexA(nullptr, FALSE, UnpackMutexName(staging).c_str());
    if (!busy) {
        Post(4, kFailLocal);
        return;
    }
    DWORD waited = WAIT_TIMEOUT;
    while (!Cancelled() && (waited = WaitForSingleObject(busy, kRetryPause)) == WAIT_TIMEOUT) {
    }
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(busy);
        DeleteFileA(full);
        Post(4, kFailCancelled);
        return;
    }
    // What an unpacking broken off earlier (by the end of its process) left.
    RemoveTree(staging);
    bool ok = MakeFolder(staging);
    if (ok) {
        CInfoZip zip(m_notifyWindow);
        ok = zip.LoadUnzipLibrary() && zip.Extract(full, staging.c_str(), &m_cancelled) == 1;
        zip.FreeUnzipLibrary();
    }
    int failure = kFailLocal;
    if (ok && !Cancelled()) {
        // The archive is whole: its files go into place. From here on the
        // cancel is not looked at, so the destination is never left half
        // moved by it; a failed move keeps the staging folder, which tells
        // that the installation is not whole.
        ok = MoveTree(staging, WithSlash(m_destFolder));
        if (ok) RemoveTree(staging);
    } else {
        failure = Cancelled() ? kFailCancelled : kFailLocal;
        ok = false;
        RemoveTree(staging);
    }
    ReleaseMutex(busy);
    CloseHandle(busy);
    // A cancelled download leaves nothing behind; an archive that could not
    // be unpacked is kept.
    if (ok || failure == kFailCancelled) DeleteFileA(full);
    if (ok)
        Post(3, static_cast<LPARAM>(length));
    else
        Post(4, failure);
}
