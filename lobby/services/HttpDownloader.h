// HttpDownloader: an HTTP GET into memory with WinINet in asynchronous mode,
// on a download thread of its own, reporting through four events.
//
// Threads: Download, Cancel and JoinDownload from any thread; the four
// events on the download thread; WinINet's threads call the status callback.
// The destructor waits for the download thread (a subclass cancels and joins
// it in its own destructor, before its part goes).
//
// What WinINet may still write into after the download thread has let go of
// a request (the read chunk and its record, the request's events) lives in a
// heap record that the request handle's own closing report frees: a read
// left pending by a cancel or a time-out completes into memory that is still
// there, and the download thread never waits for WinINet to let go.
#pragma once

#include "CirSecLock.h"
#include "MemberThread.h"

#include <winsock2.h>
#include <windows.h>
#include <wininet.h>

#include <cstdint>
#include <string>

class HttpDownloader {
public:
    HttpDownloader();
    virtual ~HttpDownloader();
    HttpDownloader(const HttpDownloader&) = delete;
    HttpDownloader& operator=(const HttpDownloader&) = delete;

    // The longest body accepted by default; a longer announced length fails
    // the download (1) before anything is allocated.
    static const DWORD kDefaultMaxLength = 64u * 1024 * 1024;
    // How long the download waits by default for the reply and for each
    // chunk before it gives up with kTimedOut.
    static const DWORD kDefaultWaitLimit = 30000;
    // OnError code of a download that waited longer than the wait limit.
    static const int kTimedOut = 4;

    // Bytes received so far, after each chunk.
    virtual void OnProgress(int received) = 0;
    // The download failed: 1 the status was not 200, the status or length
    // could not be read, a read failed, ended early or brought more than
    // announced, or the announced length is above the longest accepted; 0
    // cancelled, or the request failed or closed while pending; kTimedOut no
    // reply or no further bytes within the wait limit.
    virtual void OnError(int code) = 0;
    // Every announced byte arrived; body holds m_totalLength bytes.
    virtual void OnComplete(char* body) = 0;
    // The response's content length.
    virtual void OnLength(int length) = 0;

    // Starts the download thread for address. When the previous download
    // thread of this object does not end within a second, OnError(0) is
    // called on this thread instead.
    void Download(const std::string& address);
    // Asks a running download to end with OnError(0); it stays set, so a
    // later download of this object fails the same way at once.
    void Cancel();
    // Waits until the download thread has ended.
    bool JoinDownload(DWORD ms = INFINITE);
    // Settings for the next download.
    void SetMaxLength(DWORD bytes) { m_maxLength = bytes; }
    void SetWaitLimit(DWORD ms) { m_waitLimit = ms; }

    // The body buffer's size for an announced length: the length and a
    // terminating byte, or 0 when the length is above limit. Computed in 32
    // bits, as a 32-bit process sizes its buffers, and never wraps.
    static uint32_t BodyBufferSize(uint32_t length, uint32_t limit);
    // Records of requests that WinINet has not yet let go of.
    static long LiveRequests();

protected:
    DWORD m_totalLength;

private:
    struct Request;

    int DownloadRun();
    // The transfer proper; -1 when every byte arrived, else the error code.
    int Transfer(Request& request, DWORD& received);
    // Waits for the request's completion, its close or failure, or the
    // cancel: 0 completion, 1 the others, kTimedOut after the wait limit.
    int WaitRequest(Request& request);
    void CloseRequest(Request* request);
    static void CALLBACK StatusCallback(HINTERNET handle, DWORD_PTR context, DWORD status,
                                        LPVOID information, DWORD length);

    char* m_data;
    HANDLE m_errorEvent; // the cancel: stays set
    HINTERNET m_internet;
    DWORD m_statusCode;
    DWORD m_maxLength;
    DWORD m_waitLimit;
    std::string m_address;
    CMemberThread<HttpDownloader> m_thread;
};
