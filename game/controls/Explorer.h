// CExplorer: the web page pane of the right-hand panel, a modeless dialog
// (template 109, page resource 108) over the browser. It keeps whether a
// page has finished loading. The page can neither close the pane (Enter,
// Escape) nor show a context menu (right button).
#pragma once

#include "DHtmlDialog.h"

class CExplorer : public CDHtmlDialog {
public:
    enum { IDD = 109, IDH = 108 };

    explicit CExplorer(CWnd* parent = nullptr);
    ~CExplorer() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL Create(UINT templateId, CWnd* parent) override;
    void OnNavigateComplete(const char* url) override;
    void OnDocumentComplete(const char* url) override;

    // Whether a document has finished loading.
    bool IsDocumentComplete() const { return m_documentComplete; }

protected:
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);

    bool m_documentComplete = false;

    DECLARE_MESSAGE_MAP()
};
