// HttpDownloader: an HTTP GET into memory with WinINet in asynchronous mode,
// on a download thread of its own, reporting through four events.
//
// Threads: Download, Cancel and JoinDownload from any thread; the four
// events on the download thread; WinINet's threads call the status callback.
// The destructor waits for the download thread (a subclass cancels and joins
// it in its own destructor, before its part goes).
#pragma once

#include "CirSecLock.h"
#include "MemberThread.h"

#include <winsock2.h>
#include <windows.h>
#include <wininet.h>

#include <string>

class HttpDownloader {
public:
    HttpDownloader();
    virtual ~HttpDownloader();
    HttpDownloader(const HttpDownloader&) = delete;
    HttpDownloader& operator=(const HttpDownloader&) = delete;

    // Bytes received so far, after each chunk.
    virtual void OnProgress(int received) = 0;
    // The download failed: 1 the status was not 200, the status or length
    // could not be read, a read failed, ended early or brought more than
    // announced; 0 cancelled, or the request failed or closed while pending.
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
    // Waits for the completion, closed or error event: 0 completion, else 1.
    int WaitRequest();
    // Waits until the download thread has ended.
    bool JoinDownload(DWORD ms = INFINITE);

protected:
    DWORD m_totalLength;

private:
    int DownloadRun();
    // The transfer proper; -1 when every byte arrived, else the error code.
    int Transfer(DWORD& received);
    void CloseRequest();
    static void CALLBACK StatusCallback(HINTERNET handle, DWORD_PTR context, DWORD status,
                                        LPVOID information, DWORD length);

    char* m_data;
    HANDLE m_completeEvent;
    HANDLE m_closedEvent;
    HANDLE m_errorEvent;
    HINTERNET m_internet;
    HINTERNET m_request;
    DWORD m_statusCode;
    std::string m_address;
    CCirSecLock m_requestLock; // guards m_request
    CMemberThread<HttpDownloader> m_thread;
};
