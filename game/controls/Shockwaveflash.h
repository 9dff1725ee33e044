// CShockwaveflash: the window wrapper of the Flash player control. Create
// makes the control by its class id as a child window; the members below
// are its dispatch members. Its FSCommand event (dispatch id 0x96: command,
// argument) reaches the parent's message map through ON_EVENT
// (ControlHost.h). A failed call throws COleDispatchException. It can be
// made from its run-time class (RUNTIME_CLASS(CShockwaveflash)).
#pragma once

#include "ControlHost.h"
#include "RuntimeClass.h"
#include "Wnd.h"

class CShockwaveflash : public CWnd {
    DECLARE_DYNCREATE(CShockwaveflash)

public:
    static const CLSID& GetClsid();

    // className is not used. FALSE when the Flash player is not there.
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id) override;

    void SetMovie(const char* path);
    CString GetMovie();
    void SetMenu(BOOL menu);
    BOOL GetMenu();
    BOOL GetPlaying();
    void Play();
    void Stop();
    // Calls a function of the movie with an invoke request; its answer.
    CString CallFunction(const char* request);
};
