#include "MyHttpDownloader.h"

#include "Base64.h"
#include "InfoZip.h"
#include "Loomreader.h"
#include "UpdateSignature.h"

#include <process.h>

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

// Creates folder and every folder above it (but the drive).
void MakeFolder(const std::string& folder) {
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    size_t at = folder.find('\\');
    while (at != std::string::npos) {
        at = folder.find('\\', at + 1);
        const std::string prefix = folder.substr(0, at);
        if (CreateDirectoryA(prefix.c_str(), nullptr))
            SetFileAttributesA(prefix.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// An unpacking on a thread of its own: it holds copies of all it needs and
// tells the window itself, so the downloader may go while the library works
// (it cannot be broken off).
struct UnpackJob {
    HWND window;
    std::string archive; // full path
    std::string folder;
    DWORD length;
};

bool UnpackArchive(HWND window, const std::string& archive, const std::string& folder) {
    MakeFolder(folder);
    CInfoZip zip(window);
    if (!zip.LoadUnzipLibrary()) return false;
    const bool ok = zip.Extract(archive.c_str(), folder.c_str()) == 1;
    zip.FreeUnzipLibrary();
    if (ok) DeleteFileA(archive.c_str());
    return ok;
}

unsigned __stdcall RunUnpackJob(void* argument) {
    const std::unique_ptr<UnpackJob> job(static_cast<UnpackJob*>(argument));
    const bool ok = UnpackArchive(job->window, job->archive, job->folder);
    if (job->window)
        PostMessageA(job->window, CMyHttpDownloader::kNotifyMessage, ok ? 3 : 4,
                     ok ? static_cast<LPARAM>(job->length)
                        : static_cast<LPARAM>(CMyHttpDownloader::kFailLocal));
    return 0;
}

} // namespace

CMyHttpDownloader::CMyHttpDownloader()
    : m_notifyWindow(nullptr), m_unzip(0), m_serverPort(0), m_replyLimit(kDefaultWaitLimit),
      m_frames(kMaxReply), m_cancelled(false), m_replied(false), m_requestSent(0) {}

CMyHttpDownloader::~CMyHttpDownloader() {
    // Every thread ends before the object goes: none may use it afterwards.
    // After the cancel each of them ends within milliseconds: the connect
    // looks at the cancel every 20 ms, the receive thread polls every 10 ms
    // and handles each receive in time linear in its bytes, the download
    // waits on the cancel and writes nothing once cancelled; an unpacking
    // runs on a thread of its own that needs nothing of this object.
    Cancel();
    const DWORD start = GetTickCount();
    const auto left = [start]() -> DWORD {
        const DWORD spent = GetTickCount() - start;
        return spent < kStopLimit ? kStopLimit - spent : 0;
    };
    bool ended = CMyConnectThread::Join(left());
    // A connect that ended just as the cancel came may have started the
    // receive thread after the cancel's stop: stop it again.
    CClientSocket::Stop();
    ended = CClientSocket::Join(left()) && ended;
    ended = JoinDownload(left()) && ended;
    if (!ended) OutputDebugStringA("update downloader: a thread outlived the stop limit");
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
    m_cancelled = false;
    AllowConnect();
    CMyConnectThread::Start(100);
    return 1;
}

void CMyHttpDownloader::Cancel() {
    m_cancelled = true;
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
        if (!m_cancelled) CClientSocket::Start(10);
        const std::string frame = RequestFrame(m_appName, m_version);
        Send(frame.data(), static_cast<int>(frame.size()));
    }
    CMyConnectThread::Stop();
}

void CMyHttpDownloader::OnSocketError(int) {
    // The update connection ended before a usable reply: nothing more can
    // come, so the window hears of it.
    if (!m_replied && !m_cancelled) Post(4, kFailTransfer);
}

void CMyHttpDownloader::OnQuiet() {
    CheckReplyTime();
}

void CMyHttpDownloader::CheckReplyTime() {
    if (m_replied || m_cancelled || GetTickCount() - m_requestSent < m_replyLimit) return;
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

void CMyHttpDownloader::OnComplete(char* body) {
    const DWORD length = m_totalLength;
    // A cancel that came with the last bytes: nothing is written.
    if (m_cancelled) {
        Post(4, kFailCancelled);
        return;
    }
    // Nothing is written or unpacked before the data passes the check.
    if (!VerifyUpdateSignature(m_fileName, body, length, m_signature)) {
        Post(4, kFailSignature);
        return;
    }
    HANDLE file = CreateFileA(m_fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Post(4, kFailLocal);
        return;
    }
    DWORD written = 0;
    const bool ok = WriteFile(file, body, length, &written, nullptr) && written == length;
    CloseHandle(file);
    if (!ok) {
        DeleteFileA(m_fileName.c_str());
        Post(4, kFailLocal);
        return;
    }
    if (m_unzip == 1 && HasZipExtension(m_fileName)) {
        StartUnpack(length);
        return;
    }
    Post(3, static_cast<LPARAM>(length));
}

void CMyHttpDownloader::StartUnpack(DWORD length) {
    // The library runs in the destination folder: give it the archive's
    // full path, taken here, in the folder the file was written to.
    char full[MAX_PATH + 1] = {};
    const DWORD fullLength = GetFullPathNameA(m_fileName.c_str(), sizeof full, full, nullptr);
    if (fullLength == 0 || fullLength >= sizeof full) {
        Post(4, kFailLocal);
        return;
    }
    UnpackJob* job = new UnpackJob{m_notifyWindow, full, m_destFolder, length};
    const uintptr_t thread = _beginthreadex(nullptr, 0, &RunUnpackJob, job, 0, nullptr);
    if (thread)
        CloseHandle(reinterpret_cast<HANDLE>(thread));
    else
        RunUnpackJob(job); // no thread to be had: unpack here
}
