/*
 * Runs the build step under the loader lock and passes Notify 1 for a nonzero result, or 0 for
 * zero, no step or an exception.
 */
#include "LoaderRes.h"

#include "AutoLock.h"
#include "GameContext.h"

namespace {

int BuildContextImageSet() {
    return GetGameContext()->CreateImageSet();
}

} // namespace

CLoaderRes::CLoaderRes() : m_build(&BuildContextImageSet) {}

CLoaderRes::~CLoaderRes() {
    {
        CAutoLock hold(&m_loaderLock);
        m_dialog = nullptr;
    }
    // The lock is released before joining, since Run needs it to finish.
    JoinThread();
}

int CLoaderRes::Run() {
    CAutoLock hold(&m_loaderLock);
    int made = 0;
    try {
        made = m_build ? m_build() : 0;
    } catch (...) {
        // Whatever the load throws, it failed.
        made = 0;
    }
    Notify(made ? 1 : 0);
    return 0;
}

int CLoaderRes::Start() {
    return CLoaderBase::Start();
}

void CLoaderRes::SetDialog(CWnd* dialog) {
    CAutoLock hold(&m_loaderLock);
    m_dialog = dialog;
}
