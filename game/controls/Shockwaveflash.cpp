/*
 * Drives the Flash control through its dispatch interface. Create makes the control and has to
 * succeed first; the members after it forward to InvokeHelper with a dispatch id, the kind of
 * call, the result type and the argument types. Calls with an answer pass the address of a local
 * to receive it, while property puts, Play and Stop ask for VT_EMPTY and pass null.
 */
#include "Shockwaveflash.h"

using namespace loom::web::flash;

IMPLEMENT_DYNCREATE(CShockwaveflash, CWnd)

const CLSID& CShockwaveflash::GetClsid() {
    return loom::web::kFlashClsid;
}

BOOL CShockwaveflash::Create(const char*, const char* windowName, DWORD style, const RECT& rect,
                             CWnd* parent, UINT id) {
    return loom::web::CreateControl(*this, GetClsid(), windowName, style, rect, parent, id);
}

void CShockwaveflash::SetMovie(const char* path) {
    loom::web::InvokeHelper(*this, kMovie, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_BSTR, path);
}

CString CShockwaveflash::GetMovie() {
    CString movie;
    loom::web::InvokeHelper(*this, kMovie, DISPATCH_PROPERTYGET, VT_BSTR, &movie, VTS_NONE);
    return movie;
}

void CShockwaveflash::SetMenu(BOOL menu) {
    loom::web::InvokeHelper(*this, kMenu, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_BOOL, menu);
}

BOOL CShockwaveflash::GetMenu() {
    // Preset so that the return value is defined even if the call stores nothing.
    BOOL menu = FALSE;
    loom::web::InvokeHelper(*this, kMenu, DISPATCH_PROPERTYGET, VT_BOOL, &menu, VTS_NONE);
    return menu;
}

BOOL CShockwaveflash::GetPlaying() {
    BOOL playing = FALSE;
    loom::web::InvokeHelper(*this, kPlaying, DISPATCH_PROPERTYGET, VT_BOOL, &playing, VTS_NONE);
    return playing;
}

void CShockwaveflash::Play() {
    loom::web::InvokeHelper(*this, kPlay, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}

void CShockwaveflash::Stop() {
    loom::web::InvokeHelper(*this, kStop, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}

// The request travels as the single VTS_BSTR argument, and the movie's answer comes back as text.
CString CShockwaveflash::CallFunction(const char* request) {
    CString answer;
    loom::web::InvokeHelper(*this, kCallFunction, DISPATCH_METHOD, VT_BSTR, &answer, VTS_BSTR,
                            request);
    return answer;
}
