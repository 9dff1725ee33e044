#include "HttpDownloader.h"

#include "AutoLock.h"

#include <cstring>
#include <vector>

namespace {

const DWORD kChunkSize = 8139;
// How long the download thread waits for WinINet to let go of the request.
const DWORD kCloseWaitMs = 10000;

bool IsSet(HANDLE event) {
    return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

} // namespace

HttpDownloader::HttpDownloader()
    : m_totalLength(0), m_data(nullptr),
      m_completeEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_closedEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_errorEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_internet(nullptr),
      m_request(nullptr), m_statusCode(0), m_thread(this, &HttpDownloader::DownloadRun) {}

HttpDownloader::~HttpDownloader() {
    Cancel();
    JoinDownload();
    delete[] m_data;
    for (HANDLE h : {m_completeEvent, m_closedEvent, m_errorEvent})
        if (h) CloseHandle(h);
}

void HttpDownloader::Download(const std::string& address) {
    if (!m_thread.OnOwnThread() && !m_thread.JoinThread(1000)) {
        OnError(0);
        return;
    }
    m_totalLength = 0;
    m_address = address;
    ResetEvent(m_completeEvent);
    ResetEvent(m_closedEvent);
    if (!m_thread.Start()) OnError(0);
}

void HttpDownloader::Cancel() {
    SetEvent(m_errorEvent);
}

bool HttpDownloader::JoinDownload(DWORD ms) {
    if (m_thread.OnOwnThread()) return false;
    return m_thread.JoinThread(ms);
}

int HttpDownloader::WaitRequest() {
    HANDLE events[3] = {m_completeEvent, m_closedEvent, m_errorEvent};
    return WaitForMultipleObjects(3, events, FALSE, INFINITE) == WAIT_OBJECT_0 ? 0 : 1;
}

void CALLBACK HttpDownloader::StatusCallback(HINTERNET handle, DWORD_PTR context, DWORD status,
                                             LPVOID information, DWORD length) {
    HttpDownloader* self = reinterpret_cast<HttpDownloader*>(context);
    if (!self) return;
    const INTERNET_ASYNC_RESULT* result = static_cast<const INTERNET_ASYNC_RESULT*>(information);
    switch (status) {
    case INTERNET_STATUS_HANDLE_CREATED:
        if (result) {
            CAutoLock hold(&self->m_requestLock);
            self->m_request = reinterpret_cast<HINTERNET>(result->dwResult);
        }
        break;
    case INTERNET_STATUS_HANDLE_CLOSING:
        SetEvent(self->m_closedEvent);
        break;
    case INTERNET_STATUS_REQUEST_COMPLETE:
        SetEvent(result && result->dwError != 0 ? self->m_errorEvent : self->m_completeEvent);
        break;
    default:
        break;
    }
}

int HttpDownloader::Transfer(DWORD& received) {
    HINTERNET opened;
    {
        CAutoLock hold(&m_requestLock);
        opened = InternetOpenUrlA(m_internet, m_address.c_str(), nullptr, 0,
                                  INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                      INTERNET_FLAG_KEEP_CONNECTION,
                                  reinterpret_cast<DWORD_PTR>(this));
        if (opened) m_request = opened;
    }
    // A handle at once needs no wait: no completion will come for it.
    if (!opened) {
        if (GetLastError() != ERROR_IO_PENDING) return 1;
        if (WaitRequest() != 0) return 0;
    }
    HINTERNET request;
    {
        CAutoLock hold(&m_requestLock);
        request = m_request;
    }
    if (!request) return 1;

    DWORD size = sizeof m_statusCode;
    if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &m_statusCode,
                        &size, nullptr) ||
        m_statusCode != 200)
        return 1;
    DWORD length = 0;
    size = sizeof length;
    if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size,
                        nullptr))
        return 1;
    m_totalLength = length;
    OnLength(static_cast<int>(length));
    m_data = new char[static_cast<size_t>(length) + 1];

    // One chunk for the whole transfer: a read still pending when the
    // transfer is abandoned may fill it until the request handle is closed.
    std::vector<char> chunk(kChunkSize);
    while (received < length) {
        INTERNET_BUFFERSA buffers;
        std::memset(&buffers, 0, sizeof buffers);
        buffers.dwStructSize = sizeof buffers;
        buffers.lpvBuffer = chunk.data();
        buffers.dwBufferLength = kChunkSize;
        ResetEvent(m_completeEvent);
        if (!InternetReadFileExA(request, &buffers, IRF_ASYNC, reinterpret_cast<DWORD_PTR>(this))) {
            if (GetLastError() != ERROR_IO_PENDING) return 1;
            if (WaitRequest() != 0) return 0;
        } else if (IsSet(m_errorEvent)) {
            return 0;
        }
        const DWORD count = buffers.dwBufferLength;
        // The body ended early, or brings more than announced.
        if (count == 0 || count > length - received) return 1;
        std::memcpy(m_data + received, chunk.data(), count);
        received += count;
        OnProgress(static_cast<int>(received));
    }
    return -1;
}

void HttpDownloader::CloseRequest() {
    HINTERNET request;
    {
        CAutoLock hold(&m_requestLock);
        request = m_request;
        m_request = nullptr;
    }
    if (request) {
        InternetCloseHandle(request);
        // WinINet reports the handle's end through the status callback;
        // until then a pending read may still write into the chunk.
        WaitForSingleObject(m_closedEvent, kCloseWaitMs);
    }
    InternetSetStatusCallbackA(m_internet, nullptr);
    InternetCloseHandle(m_internet);
    m_internet = nullptr;
}

int HttpDownloader::DownloadRun() {
    // A cancelled downloader fails every download at once.
    if (IsSet(m_errorEvent)) {
        OnError(0);
        return 0;
    }
    m_internet =
        InternetOpenA("test", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_ASYNC);
    if (!m_internet) {
        OnError(1);
        return 0;
    }
    InternetSetStatusCallbackA(m_internet, &HttpDownloader::StatusCallback);
    DWORD received = 0;
    const int failure = Transfer(received);
    CloseRequest();
    if (failure < 0)
        OnComplete(m_data);
    else
        OnError(failure);
    delete[] m_data;
    m_data = nullptr;
    return 0;
}
