#include "HttpDownloader.h"

#include "AutoLock.h"

#include <atomic>
#include <cstring>
#include <new>
#include <vector>

namespace {

const DWORD kChunkSize = 8139;

std::atomic<long> g_liveRequests{0};

bool IsSet(HANDLE event) {
    return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

} // namespace

// One request to WinINet: everything its status callback and a pending read
// may touch. Held once by the download thread and once by every handle that
// WinINet created with it as context; the last of them frees it, so a handle
// frees it only once its closing report, the handle's last callback, is done.
struct HttpDownloader::Request {
    Request()
        : holders(1), handle(nullptr), chunk(kChunkSize),
          complete(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          closed(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          failed(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        std::memset(&buffers, 0, sizeof buffers);
        ++g_liveRequests;
    }
    ~Request() {
        for (HANDLE h : {complete, closed, failed})
            if (h) CloseHandle(h);
        --g_liveRequests;
    }
    void Hold() { ++holders; }
    void Release() {
        if (--holders == 0) delete this;
    }
    HINTERNET Handle() {
        CAutoLock hold(&lock);
        return handle;
    }

    std::atomic<long> holders;
    CCirSecLock lock; // guards handle
    HINTERNET handle; // the newest handle made for this request
    bool handleSeen = false;
    std::vector<char> chunk;
    INTERNET_BUFFERSA buffers;
    HANDLE complete;
    HANDLE closed;
    HANDLE failed;
};

HttpDownloader::HttpDownloader()
    : m_totalLength(0), m_data(nullptr), m_errorEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_internet(nullptr), m_statusCode(0), m_maxLength(kDefaultMaxLength),
      m_waitLimit(kDefaultWaitLimit), m_thread(this, &HttpDownloader::DownloadRun) {}

HttpDownloader::~HttpDownloader() {
    Cancel();
    JoinDownload();
    delete[] m_data;
    if (m_errorEvent) CloseHandle(m_errorEvent);
}

uint32_t HttpDownloader::BodyBufferSize(uint32_t length, uint32_t limit) {
    // Compare before adding: length + 1 wraps to 0 for the largest length.
    if (length > limit || length == UINT32_MAX) return 0;
    return length + 1u;
}

long HttpDownloader::LiveRequests() {
    return g_liveRequests.load();
}

void HttpDownloader::Download(const std::string& address) {
    if (!m_thread.OnOwnThread() && !m_thread.JoinThread(1000)) {
        OnError(0);
        return;
    }
    m_totalLength = 0;
    m_address = address;
    if (!m_thread.Start()) OnError(0);
}

void HttpDownloader::Cancel() {
    SetEvent(m_errorEvent);
}

bool HttpDownloader::JoinDownload(DWORD ms) {
    if (m_thread.OnOwnThread()) return false;
    return m_thread.JoinThread(ms);
}

int HttpDownloader::WaitRequest(Request& request) {
    HANDLE events[4] = {request.complete, request.closed, request.failed, m_errorEvent};
    const DWORD result = WaitForMultipleObjects(4, events, FALSE, m_waitLimit);
    if (result == WAIT_OBJECT_0) return 0;
    return result == WAIT_TIMEOUT ? kTimedOut : 1;
}

void CALLBACK HttpDownloader::StatusCallback(HINTERNET, DWORD_PTR context, DWORD status,
                                             LPVOID information, DWORD) {
    Request* request = reinterpret_cast<Request*>(context);
    if (!request) return;
    const INTERNET_ASYNC_RESULT* result = static_cast<const INTERNET_ASYNC_RESULT*>(information);
    switch (status) {
    case INTERNET_STATUS_HANDLE_CREATED:
        if (result) {
            // Every handle made with this context reports its closing once.
            request->Hold();
            CAutoLock hold(&request->lock);
            request->handle = reinterpret_cast<HINTERNET>(result->dwResult);
            request->handleSeen = true;
        }
        break;
    case INTERNET_STATUS_HANDLE_CLOSING:
        SetEvent(request->closed);
        request->Release(); // the last thing this callback does with it
        break;
    case INTERNET_STATUS_REQUEST_COMPLETE:
        SetEvent(result && result->dwError != 0 ? request->failed : request->complete);
        break;
    default:
        break;
    }
}

int HttpDownloader::Transfer(Request& request, DWORD& received) {
    HINTERNET opened = InternetOpenUrlA(m_internet, m_address.c_str(), nullptr, 0,
                                        INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                            INTERNET_FLAG_KEEP_CONNECTION,
                                        reinterpret_cast<DWORD_PTR>(&request));
    // A handle at once needs no wait: no completion will come for it.
    if (!opened) {
        if (GetLastError() != ERROR_IO_PENDING) return 1;
        const int waited = WaitRequest(request);
        if (waited != 0) return waited == kTimedOut ? kTimedOut : 0;
    }
    const HINTERNET handle = request.Handle();
    if (!handle) return 1;

    DWORD size = sizeof m_statusCode;
    if (!HttpQueryInfoA(handle, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &m_statusCode,
                        &size, nullptr) ||
        m_statusCode != 200)
        return 1;
    DWORD length = 0;
    size = sizeof length;
    if (!HttpQueryInfoA(handle, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size,
                        nullptr))
        return 1;
    // A length above the limit is refused before anything is allocated or
    // announced.
    const uint32_t bufferSize = BodyBufferSize(length, m_maxLength);
    if (bufferSize == 0) return 1;
    m_totalLength = length;
    OnLength(static_cast<int>(length));
    m_data = new (std::nothrow) char[bufferSize];
    if (!m_data) return 1;

    while (received < length) {
        INTERNET_BUFFERSA& buffers = request.buffers;
        std::memset(&buffers, 0, sizeof buffers);
        buffers.dwStructSize = sizeof buffers;
        buffers.lpvBuffer = request.chunk.data();
        buffers.dwBufferLength = kChunkSize;
        ResetEvent(request.complete);
        if (!InternetReadFileExA(handle, &buffers, IRF_ASYNC,
                                 reinterpret_cast<DWORD_PTR>(&request))) {
            if (GetLastError() != ERROR_IO_PENDING) return 1;
            // The read may still be pending when this returns: it completes
            // into the request's chunk, which outlives this thread's use.
            const int waited = WaitRequest(request);
            if (waited != 0) return waited == kTimedOut ? kTimedOut : 0;
        } else if (IsSet(m_errorEvent)) {
            return 0;
        }
        const DWORD count = buffers.dwBufferLength;
        // The body ended early, or brings more than announced.
        if (count == 0 || count > length - received) return 1;
        std::memcpy(m_data + received, request.chunk.data(), count);
        received += count;
        OnProgress(static_cast<int>(received));
    }
    return -1;
}

void HttpDownloader::CloseRequest(Request* request) {
    bool handleSeen;
    HINTERNET handle;
    {
        CAutoLock hold(&request->lock);
        handleSeen = request->handleSeen;
        handle = request->handle;
    }
    // Closing reports through the callback, which frees the request after
    // its last use: nothing here waits for WinINet.
    if (handle) InternetCloseHandle(handle);
    InternetSetStatusCallbackA(m_internet, nullptr);
    InternetCloseHandle(m_internet);
    m_internet = nullptr;
    // Without any handle reported, one may still be made with this request
    // as context: then it is never freed.
    if (handleSeen) request->Release();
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
    Request* request = new Request;
    DWORD received = 0;
    const int failure = Transfer(*request, received);
    CloseRequest(request);
    if (failure < 0)
        OnComplete(m_data);
    else
        OnError(failure);
    delete[] m_data;
    m_data = nullptr;
    return 0;
}
