// CSkinRichEditCtrl: the chat history of the right-hand panel. A read-only
// rich edit 2.0 control that hides its own scroll bars behind image-drawn
// ones (CSkinVScrollbar, CSkinHScrollbar beside it in its parent), keeps the
// line shown at the top when the text is scrolled to its end (the last-page
// line), scrolls one line per wheel notch, opens clicked web links, and
// serves the control's OLE callback from one temporary compound file.
//
// Threads: the user-interface thread.
#pragma once

#include "RichEditCtrl.h"
#include "SkinHScrollbar.h"
#include "SkinVScrollbar.h"

class CxImage;

class CSkinRichEditCtrl : public CRichEditCtrl {
public:
    // The control's OLE callback. Its storages are sub-storages of one
    // temporary compound file; without that file (it could not be made) the
    // control takes no OLE objects. Its reference count does not own it.
    class IExRichEditOleCallback : public IRichEditOleCallback {
    public:
        IExRichEditOleCallback();
        virtual ~IExRichEditOleCallback();
        IExRichEditOleCallback(const IExRichEditOleCallback&) = delete;
        IExRichEditOleCallback& operator=(const IExRichEditOleCallback&) = delete;

        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
        ULONG STDMETHODCALLTYPE AddRef() override;
        ULONG STDMETHODCALLTYPE Release() override;
        HRESULT STDMETHODCALLTYPE GetNewStorage(LPSTORAGE* storage) override;
        HRESULT STDMETHODCALLTYPE GetInPlaceContext(LPOLEINPLACEFRAME* frame,
                                                    LPOLEINPLACEUIWINDOW* document,
                                                    LPOLEINPLACEFRAMEINFO info) override;
        HRESULT STDMETHODCALLTYPE ShowContainerUI(BOOL show) override;
        HRESULT STDMETHODCALLTYPE QueryInsertObject(LPCLSID clsid, LPSTORAGE storage,
                                                    LONG position) override;
        HRESULT STDMETHODCALLTYPE DeleteObject(LPOLEOBJECT object) override;
        HRESULT STDMETHODCALLTYPE QueryAcceptData(LPDATAOBJECT data, CLIPFORMAT* format,
                                                  DWORD operation, BOOL really,
                                                  HGLOBAL metaPict) override;
        HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
        HRESULT STDMETHODCALLTYPE GetClipboardData(CHARRANGE* range, DWORD operation,
                                                   LPDATAOBJECT* data) override;
        HRESULT STDMETHODCALLTYPE GetDragDropEffect(BOOL drag, DWORD keyState,
                                                    LPDWORD effect) override;
        HRESULT STDMETHODCALLTYPE GetContextMenu(WORD type, LPOLEOBJECT object, CHARRANGE* range,
                                                 HMENU* menu) override;

        bool HasStorage() const { return m_pStorage != nullptr; }
        int StorageCount() const { return m_iNumStorages; }

    private:
        int m_iRef = 0;
        IStorage* m_pStorage = nullptr;
        int m_iNumStorages = 0;
    };

    CSkinRichEditCtrl();
    ~CSkinRichEditCtrl() override;

    // Vertical top cap, up arrow, track, down arrow, bottom cap, thumb;
    // horizontal left arrow, track, right arrow, thumb. Returns 1.
    int Init(CxImage* vTop, CxImage* vUp, CxImage* vTrack, CxImage* vDown, CxImage* vBottom,
             CxImage* vThumb, CxImage* hLeft, CxImage* hTrack, CxImage* hRight, CxImage* hThumb);
    int GetLastPageLine() const { return m_nLastPageLine; }
    int GetRequestedWidth() const { return m_nRequestedWidth; }
    bool HasHorizontalBar() const { return m_hBar.GetSafeHwnd() != nullptr; }
    int IsCallbackRegistered() const { return m_bCallbackSet; }
    IExRichEditOleCallback& Callback() { return m_callback; }
    CSkinVScrollbar& VerticalBar() { return m_vBar; }
    void UpdateScrollBars();

protected:
    void PreSubclassWindow() override;
    // Opens a clicked link's text; only web addresses reach it.
    virtual void OpenWebAddress(const char* address);

    int OnCreate(LPCREATESTRUCT cs);
    void OnVScrollNotify();
    void OnHScrollNotify();
    void OnChangeNotify();
    void OnUpdateNotify();
    void OnRequestResize(NMHDR* header, LRESULT* result);
    void OnLink(NMHDR* header, LRESULT* result);
    void OnNothing(NMHDR* header, LRESULT* result);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void InstallCallback();
    void PositionScrollBars();

    CSkinVScrollbar m_vBar;
    CSkinHScrollbar m_hBar;
    int m_nLastPageLine = 0;
    int m_nRequestedWidth = 0;
    int m_bCallbackSet = 0;
    IExRichEditOleCallback m_callback;
};
