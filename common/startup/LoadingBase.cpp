#include "LoadingBase.h"

#include "LoaderBase.h"

#include <algorithm>

CLoadingBase::CLoadingBase() : m_current(nullptr) {}

CLoadingBase::~CLoadingBase() = default;

void CLoadingBase::OnLoaderDone(CLoaderBase* step, int ok) {
    CAutoLock hold(&m_lock);
    // The report names its step: a step may end before its starter has
    // returned.
    CLoaderBase* current = step ? step : m_current;
    if (!ok) {
        OnError(current, &ok);
        if (!ok) return; // the failed step stays current; nothing later starts
    }
    auto it = std::find(m_queue.begin(), m_queue.end(), current);
    if (it == m_queue.end()) return;
    if (it + 1 == m_queue.end()) {
        OnAllDone();
        return;
    }
    if (!MayStartNext()) return;
    CLoaderBase* next = *(it + 1);
    m_current = next;
    if (next->Start() != 0) return; // it reports in its turn
    int goOn = 0;
    OnError(next, &goOn);
    // Going on past a step that refused to start: report it as failed once
    // more, which asks the decision again and then moves past it.
    if (goOn) OnLoaderDone(next, 0);
}

void CLoadingBase::OnTimer(int timerId) {
    if (timerId != kTimerId) return;
    CLoaderBase* current = GetCurrentLoader();
    if (!current) return;
    int zero = 0;
    current->Tick(kTimerId, &zero);
}

void CLoadingBase::Draw(HDC dc, int x, int y, int a, int b) {
    CLoaderBase* current = GetCurrentLoader();
    if (current) current->Draw(dc, x, y, a, b);
}

void CLoadingBase::AddLoader(CLoaderBase* step) {
    CAutoLock hold(&m_lock);
    m_queue.push_back(step);
}

CLoaderBase* CLoadingBase::GetCurrentLoader() {
    CAutoLock hold(&m_lock);
    return m_current;
}

void CLoadingBase::SetCurrentLoader(CLoaderBase* step) {
    CAutoLock hold(&m_lock);
    m_current = step;
}

int CLoadingBase::StartFirst() {
    CLoaderBase* first;
    {
        CAutoLock hold(&m_lock);
        if (m_queue.empty()) return 0;
        first = m_queue.front();
        // Current before its thread runs: a quick step reports at once.
        m_current = first;
    }
    if (first->Start() == 1) return 1;
    CAutoLock hold(&m_lock);
    if (m_current == first) m_current = nullptr;
    return 0;
}

const char* CLoadingBase::GetCurrentStatusText() {
    CLoaderBase* current = GetCurrentLoader();
    return current ? current->GetStatusText() : nullptr;
}
