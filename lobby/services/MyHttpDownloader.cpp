#include "MyHttpDownloader.h"

#include "Base64.h"
#include "InfoZip.h"
#include "Loomreader.h"
#include "UpdateSignature.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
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

uint32_t Le32(const std::string& bytes) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

} // namespace

CMyHttpDownloader::CMyHttpDownloader()
    : m_notifyWindow(nullptr), m_unzip(0), m_serverPort(0), m_replyLimit(kDefaultWaitLimit),
      m_skipping(0), m_cancelled(false), m_replied(false), m_requestSent(0) {}

CMyHttpDownloader::~CMyHttpDownloader() {
    // Every thread ends before the object goes: none may use it afterwards.
    Cancel();
    CMyConnectThread::Join();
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
        m_pending.clear();
        m_skipping = 0;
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
    if (m_replied || m_cancelled || GetTickCount() - m_requestSent < m_replyLimit) return;
    m_replied = true;
    CClientSocket::Stop();
    Post(4, kFailTimeout);
}

void CMyHttpDownloader::OnReceive(const char* bytes, int count) {
    // A reply may arrive over several receives: gather whole frames.
    size_t used = 0;
    const size_t total = static_cast<size_t>(count);
    if (m_skipping) {
        used = std::min(m_skipping, total);
        m_skipping -= used;
    }
    m_pending.append(bytes + used, total - used);
    while (m_pending.size() >= 5) {
        const uint32_t length = Le32(m_pending);
        if (length > kMaxReply) {
            // Too long: dropped whole, polling goes on.
            const size_t frame = 5 + static_cast<size_t>(length);
            const size_t here = std::min(frame, m_pending.size());
            m_skipping = frame - here;
            m_pending.erase(0, here);
            continue;
        }
        if (m_pending.size() < 5 + length) return;
        const std::string text = m_pending.substr(5, length);
        m_pending.erase(0, 5 + length);
        if (HandleReply(text.substr(0, text.find('\0')))) {
            m_pending.clear();
            return;
        }
    }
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
    // Nothing is written or unpacked before the data passes the check.
    if (!VerifyUpdateSignature(body, length, m_signature)) {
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
    if (m_unzip == 1 && HasZipExtension(m_fileName) && !Unpack()) {
        Post(4, kFailLocal);
        return;
    }
    Post(3, static_cast<LPARAM>(length));
}

bool CMyHttpDownloader::Unpack() {
    MakeFolder(m_destFolder);
    CInfoZip zip(m_notifyWindow);
    if (!zip.LoadUnzipLibrary()) return false;
    // The library runs in the destination folder: give it the archive's
    // full path.
    char full[MAX_PATH + 1] = {};
    const DWORD fullLength = GetFullPathNameA(m_fileName.c_str(), sizeof full, full, nullptr);
    const bool ok =
        fullLength > 0 && fullLength < sizeof full && zip.Extract(full, m_destFolder.c_str()) == 1;
    zip.FreeUnzipLibrary();
    if (ok) DeleteFileA(m_fileName.c_str());
    return ok;
}
