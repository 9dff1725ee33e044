// IGifAnimator: the animated-picture object of ImageOle.dll, which the chat
// embeds in its rich-edit view. Created by class CLSID_GifAnimator (an
// in-process server, apartment-threaded); it also answers IOleObject,
// IDataObject (CF_BITMAP of the frame shown now) and IViewObject2.
//
//     IGifAnimator* gif = nullptr;
//     CoCreateInstance(CLSID_GifAnimator, nullptr, CLSCTX_INPROC_SERVER, IID_IGifAnimator,
//                      reinterpret_cast<void**>(&gif));
//     gif->LoadFromFile(path);   // a BSTR
#pragma once

#include <windows.h>
#include <unknwn.h>
#include <oleauto.h>

// {06ADA938-0FB0-4BC0-B19B-0A38AB17F182}
inline constexpr CLSID CLSID_GifAnimator = {
    0x06ada938, 0x0fb0, 0x4bc0, {0xb1, 0x9b, 0x0a, 0x38, 0xab, 0x17, 0xf1, 0x82}};
// {0C1CF2DF-05A3-4FEF-8CD4-F5CFC4355A16}
inline constexpr IID IID_IGifAnimator = {
    0x0c1cf2df, 0x05a3, 0x4fef, {0x8c, 0xd4, 0xf5, 0xcf, 0xc4, 0x35, 0x5a, 0x16}};

struct IGifAnimator : public IUnknown {
    // Loads a picture file that GDI+ reads (a GIF's frames then play in
    // turn, each for its own delay) in place of the one before. S_OK, or
    // the failure with the object unchanged.
    virtual HRESULT STDMETHODCALLTYPE LoadFromFile(BSTR fileName) = 0;
};
