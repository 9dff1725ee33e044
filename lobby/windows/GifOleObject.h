// The animated-picture object that the chat embeds for faces, as the lobby
// reaches it through COM: its class and the interface that loads a picture
// file into a new object.
#pragma once

#include <objbase.h>

// {06ADA938-0FB0-4BC0-B19B-0A38AB17F182}
const CLSID kClsidGifOle = {
    0x06ADA938, 0x0FB0, 0x4BC0, {0xB1, 0x9B, 0x0A, 0x38, 0xAB, 0x17, 0xF1, 0x82}};
// {0C1CF2DF-05A3-4FEF-8CD4-F5CFC4355A16}
const IID kIidGifLoad = {
    0x0C1CF2DF, 0x05A3, 0x4FEF, {0x8C, 0xD4, 0xF5, 0xCF, 0xC4, 0x35, 0x5A, 0x16}};

struct IGifLoad : public IUnknown {
    // Loads the picture file (its frames in time order) into the object.
    virtual HRESULT STDMETHODCALLTYPE LoadFromFile(BSTR path) = 0;
};
