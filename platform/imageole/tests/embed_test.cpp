// The animated-picture object in a real rich edit 2.0 control under Wine and
// Xvfb: what the control draws an embedded object from, the picture drawn,
// its frames changing over time, the objects let go with the text, and a
// picture of a chat with faces.
#include "GifAnimator.h"
#include "GifEmbed.h"
#include "IGifAnimator.h"
#include "ImageOleTestSupport.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <ole2.h>
#include <richole.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using imageoletest::CRichEditHost;
using imageoletest::FacePath;

namespace {

// Pixels near the first face's colour (a yellow of 255, 210, 60).
int CountFaceYellow(const wintest::Image& image) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const COLORREF c = image.At(x, y);
            if (GetRValue(c) > 240 && GetGValue(c) > 195 && GetGValue(c) < 225 && GetBValue(c) < 90)
                ++count;
        }
    return count;
}

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The object of the library, recording what the control asks of it; it can
// refuse the bitmap to see what the control asks for next.
class CProbeObject : public CGifAnimator {
public:
    CProbeObject(bool refuseView, bool refuseBitmap)
        : m_refuseView(refuseView), m_refuseBitmap(refuseBitmap) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        m_asked.push_back(iid);
        if (m_refuseView &&
            (IsEqualIID(iid, IID_IViewObject) || IsEqualIID(iid, IID_IViewObject2))) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return CGifAnimator::QueryInterface(iid, object);
    }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        m_formats.push_back(format->cfFormat);
        m_tymeds.push_back(format->tymed);
        if (m_refuseBitmap) return DV_E_FORMATETC;
        return CGifAnimator::GetData(format, medium);
    }
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG index, void* extra, DVTARGETDEVICE* device,
                                   HDC target, HDC dc, LPCRECTL bounds, LPCRECTL window,
                                   BOOL(STDMETHODCALLTYPE* goOn)(ULONG_PTR),
                                   ULONG_PTR value) override {
        ++m_draws;
        m_drawWindow = WindowFromDC(dc);
        m_drawSize = SIZE{bounds->right - bounds->left, bounds->bottom - bounds->top};
        return CGifAnimator::Draw(aspect, index, extra, device, target, dc, bounds, window, goOn,
                                  value);
    }
    bool Asked(REFIID iid) const {
        for (const IID& asked : m_asked)
            if (IsEqualIID(asked, iid)) return true;
        return false;
    }

    std::vector<IID> m_asked;
    std::vector<CLIPFORMAT> m_formats;
    std::vector<DWORD> m_tymeds;
    int m_draws = 0;
    HWND m_drawWindow = nullptr;
    SIZE m_drawSize{0, 0};

private:
    bool m_refuseView;
    bool m_refuseBitmap;
};

// Inserts object at the caret, as the chat does.
HRESULT InsertObject(HWND edit, IOleObject* object) {
    IRichEditOle* ole = nullptr;
    SendMessageA(edit, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
    if (!ole) return E_NOINTERFACE;
    IOleClientSite* site = nullptr;
    ole->GetClientSite(&site);
    object->SetClientSite(site);
    REOBJECT embedded{};
    embedded.cbStruct = sizeof(embedded);
    embedded.cp = REO_CP_SELECTION;
    embedded.clsid = CLSID_GifAnimator;
    embedded.poleobj = object;
    embedded.polesite = site;
    embedded.dvaspect = DVASPECT_CONTENT;
    embedded.dwFlags = REO_BELOWBASELINE;
    const HRESULT hr = ole->InsertObject(&embedded);
    if (site) site->Release();
    ole->Release();
    return hr;
}

class RichEditEmbedding : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        OleInitialize(nullptr);
        ASSERT_EQ(0, imageoletest::RunRegsvr32(""));
    }
    static void TearDownTestSuite() {
        CoFreeUnusedLibrariesEx(0, 0);
        imageoletest::RunRegsvr32("/u");
        OleUninitialize();
    }
};

// What the control draws an embedded object from: its IViewObject (Draw,
// into the control's window DC) when it has one; otherwise its IDataObject, a CF_BITMAP (TYMED_GDI)
// first and a CF_ENHMETAFILE when the bitmap is refused. The client site answers IOleWindow with
// the control's window.
TEST_F(RichEditEmbedding, ControlDrawsTheObjectThroughItsViewOrItsBitmap) {
    struct Case {
        const char* m_what;
        bool m_refuseView;
        bool m_refuseBitmap;
        bool m_drawsView;
        std::vector<CLIPFORMAT> m_formats;
        bool m_drawn;
    };
    const Case cases[] = {
        {"view", false, false, true, {}, true},
        {"bitmap", true, false, false, {CF_BITMAP}, true},
        {"neither", true, true, false, {CF_BITMAP, CF_ENHMETAFILE}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        CRichEditHost host(200, 80);
        auto* probe = new CProbeObject(c.m_refuseView, c.m_refuseBitmap);
        probe->AddRef();
        BSTR file = SysAllocString(Wide(FacePath("f00")).c_str());
        ASSERT_EQ(S_OK, probe->LoadFromFile(file));
        SysFreeString(file);
        ASSERT_EQ(S_OK, InsertObject(host.EditWindow(), probe));
        host.Paint();

        EXPECT_TRUE(probe->Asked(IID_IViewObject));
        EXPECT_EQ(c.m_drawsView, probe->m_draws > 0);
        if (c.m_drawsView) {
            // Straight into the control, at the picture's size.
            EXPECT_EQ(host.EditWindow(), probe->m_drawWindow);
            EXPECT_EQ(24, probe->m_drawSize.cx);
            EXPECT_EQ(24, probe->m_drawSize.cy);
        }
        EXPECT_EQ(!c.m_drawsView, probe->Asked(IID_IDataObject));
        // The formats asked for in one drawing, in order.
        std::vector<CLIPFORMAT> formats(probe->m_formats.begin(),
                                        probe->m_formats.begin() +
                                            std::min(probe->m_formats.size(), c.m_formats.size()));
        EXPECT_EQ(c.m_formats, formats);
        for (size_t i = 0; i < formats.size(); ++i)
            EXPECT_EQ(static_cast<DWORD>(formats[i] == CF_BITMAP ? TYMED_GDI : TYMED_ENHMF),
                      probe->m_tymeds[i]);
        const int yellow = CountFaceYellow(wintest::CaptureWindow(host.EditWindow()));
        if (c.m_drawn)
            EXPECT_GT(yellow, 150);
        else
            EXPECT_EQ(0, yellow);

        IOleClientSite* site = nullptr;
        ASSERT_EQ(S_OK, probe->GetClientSite(&site));
        IOleWindow* window = nullptr;
        ASSERT_EQ(S_OK, site->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window)));
        HWND handle = nullptr;
        EXPECT_EQ(S_OK, window->GetWindow(&handle));
        EXPECT_EQ(host.EditWindow(), handle);
        window->Release();
        site->Release();
        probe->Release();
    }
}

TEST_F(RichEditEmbedding, ProbeFindsTheRegisteredControl) {
    EXPECT_EQ(S_OK, imageole::ProbeGifControl());
}

// A face inserted by the chat's call is drawn, and its frames follow each
// other with the picture's delays (three frames of 300 ms each).
TEST_F(RichEditEmbedding, InsertedFaceIsDrawnAndItsFramesChange) {
    CRichEditHost host(200, 80);
    host.Append("hi ");
    ASSERT_EQ(S_OK, imageole::InsertGif(host.EditWindow(), FacePath("f00").c_str()));
    host.Append(" there");
    host.Paint();
    const wintest::Image first = wintest::CaptureWindow(host.EditWindow());
    EXPECT_GT(CountFaceYellow(first), 150);

    // Every distinct picture of the control with the face drawn whole seen
    // while it runs: one per frame.
    std::set<std::vector<uint32_t>> seen{first.pixels};
    const DWORD start = GetTickCount();
    const bool allFrames = wintest::WaitFor(
        [&] {
            const wintest::Image now = wintest::CaptureWindow(host.EditWindow());
            if (CountFaceYellow(now) > 150) seen.insert(now.pixels);
            return seen.size() >= 3;
        },
        5000, true);
    EXPECT_TRUE(allFrames) << seen.size();
    // Three frames at 300 ms: the third shows after 600 ms at the earliest.
    EXPECT_GE(GetTickCount() - start, 500u);
    EXPECT_EQ(3u, seen.size());
}

// Clearing the text lets every object go: the library may be unloaded.
TEST_F(RichEditEmbedding, ClearedTextReleasesTheObjects) {
    CRichEditHost host(200, 80);
    for (const char* face : {"f01", "f02", "system"})
        ASSERT_EQ(S_OK, imageole::InsertGif(host.EditWindow(), FacePath(face).c_str()));
    host.Paint();
    HMODULE library = GetModuleHandleA("ImageOle.dll");
    ASSERT_NE(nullptr, library);
    using CanUnloadFn = HRESULT(STDAPICALLTYPE*)();
    auto canUnload = reinterpret_cast<CanUnloadFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "DllCanUnloadNow")));
    ASSERT_NE(nullptr, canUnload);
    EXPECT_EQ(S_FALSE, canUnload());

    host.Edit().SetSel(0, -1);
    host.Edit().ReplaceSel("", FALSE);
    host.Paint();
    EXPECT_TRUE(wintest::WaitFor([&] { return canUnload() == S_OK; }, 3000, true));
}

TEST_F(RichEditEmbedding, MissingFileInsertsNothing) {
    CRichEditHost host(200, 80);
    host.Append("x");
    EXPECT_TRUE(FAILED(imageole::InsertGif(host.EditWindow(), FacePath("none").c_str())));
    EXPECT_EQ(1, host.Edit().GetTextLength());
}

// A chat of a few lines with faces, as a player sees it.
TEST_F(RichEditEmbedding, ChatWithFacesPicture) {
    CRichEditHost host(320, 150);
    struct Part {
        const char* m_text;
        const char* m_face;
    };
    const Part lines[] = {
        {"[小明]: 大家好", "f00"},   {" 今天手气不错\r\n", nullptr},
        {"[阿花]: ", "f03"},         {"", "f05"},
        {" 再来一局!\r\n", nullptr}, {"[老王]: 我先走了 ", "f10"},
        {"\r\n", nullptr},
    };
    for (const Part& part : lines) {
        host.Append(part.m_text);
        if (part.m_face) {
            host.CaretToEnd();
            ASSERT_EQ(S_OK, imageole::InsertGif(host.EditWindow(), FacePath(part.m_face).c_str()));
        }
    }
    host.Paint();
    EXPECT_GT(CountFaceYellow(wintest::CaptureWindow(host.EditWindow())), 150);
    wintest::SavePng(wintest::CaptureWindow(host.EditWindow()),
                     wintest::OutputDir("imageole") + "chat_faces.png");
}

} // namespace
