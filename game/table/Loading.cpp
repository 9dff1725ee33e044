/*
 * Turns the outcome of a one-step load into a posted window message: Start stores the window and
 * launches the step, then OnAllDone or OnError reports through Post.
 */
#include "Loading.h"

#include "AutoLock.h"
#include "Wnd.h"

const char CLoading::kLoadFailedText[] =
    "加载配置文件出错:  \r\n安装目录下缺少文件!\n强烈建议您重新安装!\n ";

CLoading::CLoading() = default;

CLoading::~CLoading() {
    {
        // The step's thread reads the window under this lock.
        CAutoLock hold(&m_loaderRes.LoaderLock());
        m_dialog = nullptr;
        m_target = nullptr;
    }
    // m_loaderRes goes next: its destructor waits for a running load.
}

bool CLoading::Start(CWnd* dialog) {
    m_loaderRes.SetDialog(dialog);
    m_finished = 0;
    SetCurrentLoader(nullptr);
    m_loaderRes.SetObserver(this);
    AddLoader(&m_loaderRes);
    {
        // Set before StartFirst, so even an immediate report finds its window; with a null dialog
        // Post sends nothing.
        CAutoLock hold(&m_loaderRes.LoaderLock());
        m_dialog = dialog;
        m_target = dialog ? dialog->GetSafeHwnd() : nullptr;
    }
    return StartFirst() == 1;
}

void CLoading::OnLoaderDone(CLoaderBase* step, int ok) {
    CAutoLock hold(&m_lock);
    if (!m_queue.empty() && m_queue.back() == step) m_finished = 1;
    CLoadingBase::OnLoaderDone(step, ok);
    m_finished = 1;
    m_current = nullptr;
}

void CLoading::OnAllDone() {
    Post(1, 0);
}

void CLoading::OnError(CLoaderBase*, int* ok) {
    if (ok) *ok = 0;
    m_finished = 1;
    Post(0, reinterpret_cast<LPARAM>(kLoadFailedText));
}

void CLoading::Post(WPARAM wParam, LPARAM lParam) {
    // The step's thread already holds this lock while reporting, so it must be re-entrant.
    CAutoLock hold(&m_loaderRes.LoaderLock());
    // Posting does not wait for the window's thread, which may itself be waiting for this lock in
    // the destructor; a blocking send could deadlock.
    if (m_dialog && m_target) ::PostMessageA(m_target, kLoadingDoneMessage, wParam, lParam);
}
