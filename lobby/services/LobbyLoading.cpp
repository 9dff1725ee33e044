#include "LobbyLoading.h"

#include "LobbyData.h"

#include <wininet.h>

#include <process.h>

#include <atomic>
#include <memory>
#include <vector>

const char* const kLoadConfigErrorText =
    "加载配置文件出错:\r\n  可能安装目录下缺少文件!\r\n  强烈建议您重新安装!\r\n ";

namespace {

// The notice is a short text; a page larger than this is not a notice, and
// its fetch fails without reading the rest, as an unusable page does.
const size_t kMaxNoticeBytes = 1 << 20;

// The notice page is UTF-16LE after a two-byte mark (not checked); an odd
// last byte is dropped. Fewer than two bytes give the empty text.
char* NoticeToAnsi(const std::vector<char>& body) {
    std::vector<wchar_t> units;
    if (body.size() >= 2) {
        const size_t count = (body.size() - 2) / 2;
        units.resize(count);
        for (size_t i = 0; i < count; ++i)
            units[i] = static_cast<wchar_t>(static_cast<unsigned char>(body[2 + 2 * i]) |
                                            static_cast<unsigned char>(body[3 + 2 * i]) << 8);
    }
    const int count = static_cast<int>(units.size());
    int length = 0;
    if (count > 0)
        length = WideCharToMultiByte(CP_ACP, 0, units.data(), count, nullptr, 0, nullptr, nullptr);
    if (length < 0) length = 0;
    char* text = new char[length + 1];
    if (length > 0)
        length =
            WideCharToMultiByte(CP_ACP, 0, units.data(), count, text, length, nullptr, nullptr);
    text[length > 0 ? length : 0] = '\0';
    return text;
}

} // namespace

// ---------------------------------------------------------------- engine step

CLoaderRes::~CLoaderRes() {
    JoinThread();
}

int CLoaderRes::Start() {
    SetStatusText("开始加载引擎");
    if (!CLobbyData::Instance()->CreateNetEngine()) return 0;
    return CLoaderBase::Start();
}

int CLoaderRes::Run() {
    SetStatusText("加载引擎中...");
    if (CLobbyData::Instance()->InitEngines(0) == 1) {
        SetStatusText("引擎加载成功");
        Notify(1);
    } else {
        SetStatusText("引擎加载失败");
        Notify(0);
    }
    return 0;
}

void CLoaderRes::Draw(HDC dc, int x, int y, int a, int b) {
    GrowDots();
    CLoaderBase::Draw(dc, x, y, a, b);
}

// ---------------------------------------------------------------- notice step

namespace {

// One HTTP fetch of the notice page, on a worker thread of its own that
// shares nothing with the step but this object. A blocked fetch can so be
// left behind when the step is abandoned: it ends by itself when the server
// answers or the connection drops, and frees the object last.
class NoticeFetch {
public:
    enum Outcome { kFetched, kRefused, kBroken };

    explicit NoticeFetch(const std::string& address)
        : m_address(address), m_done(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~NoticeFetch() {
        CloseHandles();
        if (m_done) CloseHandle(m_done);
    }
    NoticeFetch(const NoticeFetch&) = delete;
    NoticeFetch& operator=(const NoticeFetch&) = delete;

    HANDLE Done() const { return m_done; }
    bool RequestSent() const { return m_sent; }
    Outcome Result() const { return m_outcome; }
    const std::vector<char>& Body() const { return m_body; }

    // Closes the fetch's handles, which ends a call blocked on them where
    // the system allows it.
    void Cancel() {
        CAutoLock hold(&m_lock);
        m_cancelled = true;
        CloseHandles();
    }

    static unsigned __stdcall Proc(void* arg) {
        std::shared_ptr<NoticeFetch>* self = static_cast<std::shared_ptr<NoticeFetch>*>(arg);
        (*self)->Perform();
        delete self;
        return 0;
    }

    void Perform() {
        Outcome outcome = kBroken;
        HINTERNET session =
            Publish(&m_session, InternetOpenA("My Sesssion", INTERNET_OPEN_TYPE_PRECONFIG, nullptr,
                                              nullptr, 0));
        char host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {0};
        std::vector<char> path(m_address.size() + 2, '\0');
        std::vector<char> extra(m_address.size() + 2, '\0');
        URL_COMPONENTSA parts = {};
        parts.dwStructSize = sizeof parts;
        parts.lpszHostName = host;
        parts.dwHostNameLength = sizeof host;
        parts.lpszUrlPath = path.data();
        parts.dwUrlPathLength = static_cast<DWORD>(path.size());
        parts.lpszExtraInfo = extra.data();
        parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());

        if (session && !m_address.empty() &&
            InternetCrackUrlA(m_address.c_str(), static_cast<DWORD>(m_address.size()), 0, &parts)) {
            std::string object = std::string(path.data()) + extra.data();
            if (object.empty()) object = "/";
            HINTERNET connection =
                Publish(&m_connection, InternetConnectA(session, host, parts.nPort, nullptr,
                                                        nullptr, INTERNET_SERVICE_HTTP, 0, 1));
            HINTERNET request =
                connection
                    ? Publish(&m_request,
                              HttpOpenRequestA(connection, "GET", object.c_str(), nullptr, nullptr,
                                               nullptr, INTERNET_FLAG_EXISTING_CONNECT, 1))
                    : nullptr;
            if (!connection || !request) {
                outcome = kRefused;
            } else if (HttpSendRequestA(request, nullptr, 0, nullptr, 0)) {
                m_sent = true;
                DWORD code = 0;
                DWORD size = sizeof code;
                HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &code,
                               &size, nullptr);
                if (code != 200) {
                    outcome = kRefused;
                } else {
                    // The page may arrive in several pieces: read to its end,
                    // but no further than a notice can reach.
                    char buffer[4096];
                    for (;;) {
                        DWORD got = 0;
                        if (!InternetReadFile(request, buffer, sizeof buffer, &got)) break;
                        if (got == 0) {
                            outcome = kFetched;
                            break;
                        }
                        if (got > kMaxNoticeBytes - m_body.size()) {
                            outcome = kRefused;
                            m_body.clear();
                            break;
                        }
                        m_body.insert(m_body.end(), buffer, buffer + got);
                    }
                }
            }
        }
        {
            CAutoLock hold(&m_lock);
            CloseHandles();
            if (m_cancelled) outcome = kBroken;
        }
        m_outcome = outcome;
        SetEvent(m_done);
    }

private:
    // Keeps a new handle where Cancel finds it; after a cancel it is closed.
    HINTERNET Publish(HINTERNET* slot, HINTERNET handle) {
        CAutoLock hold(&m_lock);
        if (m_cancelled) {
            if (handle) InternetCloseHandle(handle);
            return nullptr;
        }
        *slot = handle;
        return handle;
    }
    void CloseHandles() {
        if (m_request) InternetCloseHandle(m_request);
        if (m_connection) InternetCloseHandle(m_connection);
        if (m_session) InternetCloseHandle(m_session);
        m_request = m_connection = m_session = nullptr;
    }

    const std::string m_address;
    HANDLE m_done;
    CCirSecLock m_lock; // guards the handles and m_cancelled
    HINTERNET m_session = nullptr;
    HINTERNET m_connection = nullptr;
    HINTERNET m_request = nullptr;
    bool m_cancelled = false;
    std::atomic<bool> m_sent{false};
    std::atomic<Outcome> m_outcome{kBroken};
    std::vector<char> m_body; // the worker's until Done is set
};

} // namespace

CLoaderNotice::CLoaderNotice()
    : m_notice(nullptr), m_abort(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

CLoaderNotice::~CLoaderNotice() {
    Abort();
    JoinThread();
    if (m_abort) CloseHandle(m_abort);
    delete[] m_notice;
}

int CLoaderNotice::Start() {
    SetStatusText("正在连接公告服务器");
    if (m_abort) ResetEvent(m_abort);
    return CLoaderBase::Start();
}

const char* CLoaderNotice::GetNoticeText() {
    CAutoLock hold(&m_lock);
    return m_notice;
}

void CLoaderNotice::Abort() {
    if (m_abort) SetEvent(m_abort);
}

void CLoaderNotice::Draw(HDC dc, int x, int y, int a, int b) {
    GrowDots();
    CLoaderBase::Draw(dc, x, y, a, b);
}

int CLoaderNotice::Run() {
    SetStatusText("连接公告服务器中");
    std::shared_ptr<NoticeFetch> fetch(new NoticeFetch(CLobbyData::Instance()->m_noticeUrl));
    auto* handed = new std::shared_ptr<NoticeFetch>(fetch);
    const uintptr_t worker = _beginthreadex(nullptr, 0, &NoticeFetch::Proc, handed, 0, nullptr);
    if (worker) {
        CloseHandle(reinterpret_cast<HANDLE>(worker));
    } else {
        NoticeFetch::Proc(handed); // no second thread: fetch on this one
    }

    bool sentShown = false;
    for (;;) {
        HANDLE events[2] = {fetch->Done(), m_abort};
        const DWORD woke = WaitForMultipleObjects(m_abort ? 2 : 1, events, FALSE, 20);
        if (!sentShown && fetch->RequestSent()) {
            SetStatusText("正在读取公告");
            sentShown = true;
        }
        if (woke == WAIT_OBJECT_0) break;
        if (woke == WAIT_OBJECT_0 + 1) {
            // Abandoned: the fetch is left to end by itself, unreported.
            fetch->Cancel();
            return 0;
        }
    }
    if (!sentShown && fetch->RequestSent()) SetStatusText("正在读取公告");

    switch (fetch->Result()) {
    case NoticeFetch::kFetched: {
        char* text = NoticeToAnsi(fetch->Body());
        {
            CAutoLock hold(&m_lock);
            delete[] m_notice;
            m_notice = text;
        }
        SetStatusText("读取公告成功");
        Notify(1);
        break;
    }
    case NoticeFetch::kRefused:
        SetStatusText("读取公告失败,请登陆!");
        Notify(0);
        break;
    default:
        SetStatusText("连接公告服务器失败,请登陆!");
        Notify(0);
        break;
    }
    return 0;
}

// ------------------------------------------------------------------- sequence

CLoading::CLoading() : m_owner(nullptr), m_reportCount(0), m_closing(false) {
    m_stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

CLoading::~CLoading() {
    m_owner = nullptr;
    // A step's pause is woken first: an advance pauses under the sequence
    // lock, which is taken next.
    m_closing = true;
    if (m_stopEvent) SetEvent(m_stopEvent);
    {
        // Waits out an advance in progress: one that looked at the closing
        // flag before it was set has started its step by now, and no later
        // one starts a step.
        CAutoLock hold(&m_lock);
    }
    m_noticeStep.Abort();
    // The engine step's thread may still start the notice step (it checks
    // the closing flag under the lock), so wait for it first.
    m_engineStep.JoinThread();
    m_noticeStep.JoinThread();
    if (m_stopEvent) CloseHandle(m_stopEvent);
}

int CLoading::Init(HWND owner) {
    m_reportCount = 0;
    m_engineStep.SetObserver(this);
    m_noticeStep.SetObserver(this);
    AddLoader(&m_engineStep);
    AddLoader(&m_noticeStep);
    m_owner = owner;
    return StartFirst() != 0 ? 1 : 0;
}

void CLoading::Pause(DWORD ms) {
    if (m_stopEvent)
        WaitForSingleObject(m_stopEvent, ms);
    else
        Sleep(ms);
}

void CLoading::Post(WPARAM wParam, const char* text) {
    HWND owner = m_owner;
    if (owner && !m_closing)
        PostMessageA(owner, WM_USER + 1, wParam, reinterpret_cast<LPARAM>(text));
}

void CLoading::OnLoaderDone(CLoaderBase* step, int ok) {
    if (m_closing) return;
    {
        CAutoLock hold(&m_lock);
        const int count = static_cast<int>(m_queue.size());
        if (m_reportCount == count - 1) {
            // The final step never fails the sequence: a notice that could
            // not be fetched still completes the start-up.
            ++m_reportCount;
            if (ok == 1) step->SetStatusText("客户端初始化完成");
            ok = 1;
        }
    }
    // Lets a fast first step's report wait until its start has returned and
    // it has become the current step.
    Pause(300);
    if (m_closing) return;
    CAutoLock hold(&m_lock);
    CLoadingBase::OnLoaderDone(step, ok);
    ++m_reportCount;
}

void CLoading::OnError(CLoaderBase* step, int* ok) {
    if (step == &m_noticeStep) {
        Pause(1500);
        *ok = 1;
        return;
    }
    *ok = 0;
    m_reportCount = static_cast<int>(m_queue.size());
    Post(0, kLoadConfigErrorText);
}

void CLoading::OnAllDone() {
    const char* notice = m_noticeStep.GetNoticeText();
    Pause(500);
    Post(1, notice);
}
