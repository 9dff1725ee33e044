#include "LobbyLoading.h"

#include "LobbyData.h"

#include <vector>

const char* const kLoadConfigErrorText =
    "加载配置文件出错:\r\n  可能安装目录下缺少文件!\r\n  强烈建议您重新安装!\r\n ";

namespace {

class Hold {
public:
    explicit Hold(CRITICAL_SECTION* cs) : cs_(cs) { EnterCriticalSection(cs_); }
    ~Hold() { LeaveCriticalSection(cs_); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    CRITICAL_SECTION* cs_;
};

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
        length = WideCharToMultiByte(CP_ACP, 0, units.data(), count, text, length, nullptr,
                                     nullptr);
    text[length > 0 ? length : 0] = '\0';
    return text;
}

} // namespace

// ---------------------------------------------------------------- engine step

CLoaderRes::~CLoaderRes() { JoinThread(); }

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

CLoaderNotice::CLoaderNotice()
    : m_notice(nullptr), m_session(nullptr), m_connection(nullptr), m_request(nullptr),
      m_aborted(false) {}

CLoaderNotice::~CLoaderNotice() {
    Abort();
    JoinThread();
    delete[] m_notice;
}

int CLoaderNotice::Start() {
    SetStatusText("正在连接公告服务器");
    {
        Hold hold(&m_lock);
        m_aborted = false;
    }
    return CLoaderBase::Start();
}

const char* CLoaderNotice::GetNoticeText() {
    Hold hold(&m_lock);
    return m_notice;
}

void CLoaderNotice::Abort() {
    Hold hold(&m_lock);
    m_aborted = true;
    CloseHandles();
}

void CLoaderNotice::CloseHandles() {
    // Children first; closing a handle also ends a call blocked on it.
    if (m_request) InternetCloseHandle(m_request);
    if (m_connection) InternetCloseHandle(m_connection);
    if (m_session) InternetCloseHandle(m_session);
    m_request = m_connection = m_session = nullptr;
}

void CLoaderNotice::Draw(HDC dc, int x, int y, int a, int b) {
    GrowDots();
    CLoaderBase::Draw(dc, x, y, a, b);
}

int CLoaderNotice::Run() {
    SetStatusText("连接公告服务器中");
    const std::string address = CLobbyData::Instance()->m_noticeUrl;

    enum Outcome { kFetched, kRefused, kBroken } outcome = kBroken;
    std::vector<char> body;

    // Each handle is published under the lock, so that Abort can close it
    // while a call on it blocks; the calls themselves run without the lock.
    auto publish = [this](HINTERNET* slot, HINTERNET handle) {
        Hold hold(&m_lock);
        if (m_aborted) {
            if (handle) InternetCloseHandle(handle);
            return HINTERNET(nullptr);
        }
        *slot = handle;
        return handle;
    };

    HINTERNET session = publish(&m_session, InternetOpenA("My Sesssion", INTERNET_OPEN_TYPE_PRECONFIG,
                                                          nullptr, nullptr, 0));
    char host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {0};
    std::vector<char> path(address.size() + 2, '\0');
    std::vector<char> extra(address.size() + 2, '\0');
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof host;
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(path.size());
    parts.lpszExtraInfo = extra.data();
    parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());

    if (session && !address.empty() &&
        InternetCrackUrlA(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts)) {
        const std::string object = std::string(path.data()) + extra.data();
        HINTERNET connection =
            publish(&m_connection, InternetConnectA(session, host, parts.nPort, nullptr, nullptr,
                                                    INTERNET_SERVICE_HTTP, 0, 1));
        HINTERNET request =
            connection
                ? publish(&m_request,
                          HttpOpenRequestA(connection, "GET", object.empty() ? "/" : object.c_str(),
                                           nullptr, nullptr, nullptr,
                                           INTERNET_FLAG_EXISTING_CONNECT, 1))
                : nullptr;
        if (!connection || !request) {
            outcome = kRefused;
        } else if (HttpSendRequestA(request, nullptr, 0, nullptr, 0)) {
            SetStatusText("正在读取公告");
            DWORD code = 0;
            DWORD size = sizeof code;
            HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &code, &size,
                           nullptr);
            if (code != 200) {
                outcome = kRefused;
            } else {
                // The page may arrive in several pieces: read to its end.
                char buffer[4096];
                for (;;) {
                    DWORD got = 0;
                    if (!InternetReadFile(request, buffer, sizeof buffer, &got)) break;
                    if (got == 0) {
                        outcome = kFetched;
                        break;
                    }
                    body.insert(body.end(), buffer, buffer + got);
                }
            }
        }
    }
    {
        Hold hold(&m_lock);
        CloseHandles();
        if (m_aborted && outcome == kFetched) outcome = kBroken;
    }

    if (outcome == kFetched) {
        char* text = NoticeToAnsi(body);
        {
            Hold hold(&m_lock);
            delete[] m_notice;
            m_notice = text;
        }
        SetStatusText("读取公告成功");
        Notify(1);
    } else if (outcome == kRefused) {
        SetStatusText("读取公告失败,请登陆!");
        Notify(0);
    } else {
        SetStatusText("连接公告服务器失败,请登陆!");
        Notify(0);
    }
    return 0;
}

// ------------------------------------------------------------------- sequence

CLoading::CLoading() : m_owner(nullptr), m_reportCount(0), m_closing(false) {
    m_stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

CLoading::~CLoading() {
    m_owner = nullptr;
    {
        // Under the sequence lock, so that no advance is between its check
        // and the start of the next step.
        Hold hold(&m_lock);
        m_closing = true;
    }
    if (m_stopEvent) SetEvent(m_stopEvent);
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
        Hold hold(&m_lock);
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
    Hold hold(&m_lock);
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
