// CMyHttpDownloader: the update downloader. Asks the update server for an
// application over TCP, downloads the address of its "AppInfo" reply over
// HTTP, checks the data against the signature in the reply, writes it, and
// unpacks a ".zip" archive into the destination folder with UNZDLL.DLL.
//
// The reply's "AppInfo" element carries, by position: 3 the file name, 5 the
// download address, 6 the signature of the file (Base64 of the RSA signature
// over SHA-256 of its name and bytes, see UpdateSignedName.h).
//
// Every stage is posted to the notify window as kNotifyMessage (0xA70),
// wParam the code, lParam a number:
//   5, 0        connecting
//   6, 1 / 0    connected and the request sent / the connection failed
//   1, length   the download's length is known
//   2, count    bytes received so far, after each chunk
//   3, length   the file has been written (and unpacked)
//   4, reason   the download failed: kFailTransfer (also: the update
//               connection ended before a reply, the announced length is
//               above the longest accepted), kFailCancelled, kFailSignature
//               (the data did not pass the check: nothing is written),
//               kFailLocal (the file could not be written, or the archive
//               could not be unpacked: it is kept), kFailTimeout (no reply
//               from the update server, no answer or no further bytes from
//               the download address within the wait limit)
// Errors of the unzip library arrive as CInfoZip::kZipErrorMessage.
//
// An archive is unpacked, on the download thread, into the staging folder
// (StagingFolder) inside the destination; only when every entry has landed
// there are the files moved into the destination and the staging folder
// removed. While the staging folder exists the destination does not hold a
// whole installation (IsUnpackingLeft): an unpacking broken off, even by the
// end of the process, leaves no file in the destination, and one ended
// during the moves leaves the folder behind. Only one downloader of the
// machine unpacks into a destination at a time; another waits for it.
//
// Threads: SetNotifyWindow, Start, Cancel and the destructor on the window's
// thread; the connect thread, the receive thread and the download thread
// post. After Cancel every thread ends promptly: the connect looks at the
// cancel every 20 ms, the receive thread polls every 10 ms, the download
// waits on the cancel, and its last stage looks at the cancel between the
// pieces of the signature check and of the write, while it waits for the
// file or for another unpacking, and between the archive's entries. The
// destructor cancels and waits, without a limit, until every thread has
// ended: nothing runs on the object once it is gone.
#pragma once

#include "ClientSocket.h"
#include "HttpDownloader.h"
#include "MyConnectThread.h"
#include "UpdateReplyFrames.h"

#include <atomic>
#include <string>

class CMyHttpDownloader : public HttpDownloader, public CClientSocket, public CMyConnectThread {
public:
    static const UINT kNotifyMessage = 0xA70;
    enum Failure {
        kFailCancelled = 0,
        kFailTransfer = 1,
        kFailSignature = 2,
        kFailLocal = 3,
        kFailTimeout = HttpDownloader::kTimedOut
    };
    // The longest reply text read.
    static const unsigned kMaxReply = 1023;
    // How long the write waits for a file that another program holds (an
    // on-access scanner) before it fails with kFailLocal.
    static const DWORD kFileWaitLimit = 10000;

    CMyHttpDownloader();
    ~CMyHttpDownloader() override;

    int SetNotifyWindow(HWND window, int unzip);
    int Start(const char* host, int port, const char* application, const char* folder);
    void Cancel();
    // How long the update server may take to reply, and (HttpDownloader)
    // how long the download address may stay silent.
    void SetReplyLimit(DWORD ms) { m_replyLimit = ms; }

    // The request frame for an application: length, kind 1, text.
    static std::string RequestFrame(const std::string& application, const std::string& version);
    // The folder an archive is unpacked into before its files are moved
    // into destination (ends in a backslash).
    static std::string StagingFolder(const std::string& destination);
    // True while destination holds what an unpacking left unfinished.
    static bool IsUnpackingLeft(const std::string& destination);

    void OnProgress(int received) override;
    void OnError(int code) override;
    void OnComplete(char* body) override;
    void OnLength(int length) override;
    void OnReceive(const char* bytes, int count) override;
    void OnSocketError(int code) override;
    void OnQuiet() override;
    void ConnectRun() override;

private:
    void Post(WPARAM code, LPARAM value);
    // One whole reply text; true when it started (or refused) a download.
    bool HandleReply(const std::string& text);
    // Fails the request (kFailTimeout) once the reply limit has passed
    // since it was sent.
    void CheckReplyTime();
    bool Cancelled() const { return m_cancelled != 0; }
    // Writes the bytes under path in pieces; the final code to post (0 when
    // written). A cancel removes what was written.
    int WriteWhole(const std::string& path, const char* body, DWORD length);
    // Unpacks the written archive through the staging folder; the final
    // code's value (3 with the length, or 4 with the reason) is posted.
    void Install(const std::string& archive, DWORD length);

    HWND m_notifyWindow;
    int m_unzip;
    std::string m_fileName;
    std::string m_downloadAddress;
    std::string m_signature; // raw bytes
    std::string m_destFolder;
    std::string m_appName;
    std::string m_version;
    std::string m_serverHost;
    int m_serverPort;
    DWORD m_replyLimit;
    CUpdateReplyFrames m_frames; // receive thread: reply bytes not yet handled
    volatile long m_cancelled;   // set by Cancel; the unzip library looks at it too
    bool m_replied;              // receive thread: the reply has been handled
    DWORD m_requestSent;         // tick of the request, for the reply's time-out
};
