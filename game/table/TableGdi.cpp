/*
 * Creates fonts, bitmaps and memory DCs in constructors and deletes them in destructors, with one
 * plain counter for all three kinds. A failed creation is not counted, so its destructor takes
 * nothing off either.
 */
#include "TableGdi.h"

namespace {

int g_live = 0;

void Made(const void* handle) {
    if (handle) ++g_live;
}

} // namespace

int TableGdiLive() {
    return g_live;
}

CTableFontGuard::CTableFontGuard(const std::string& face, int height, int weight) {
    m_font.CreateFont(height, 0, 0, 0, weight, 0, 0, 0, GB2312_CHARSET, 0, 0, ANTIALIASED_QUALITY,
                      FF_SWISS, face.c_str());
    Made(m_font.m_hObject);
}

CTableFontGuard::~CTableFontGuard() {
    if (m_font.m_hObject && m_font.DeleteObject()) --g_live;
}

CTableBitmapGuard::CTableBitmapGuard(CDC& like, int width, int height) {
    // A size of zero or less becomes one pixel, so a strip of no height still gets a bitmap.
    m_bitmap.CreateCompatibleBitmap(&like, width > 0 ? width : 1, height > 0 ? height : 1);
    Made(m_bitmap.m_hObject);
}

CTableBitmapGuard::~CTableBitmapGuard() {
    if (m_bitmap.m_hObject && m_bitmap.DeleteObject()) --g_live;
}

CTableMemoryDCGuard::CTableMemoryDCGuard(CDC& like) {
    m_dc.CreateCompatibleDC(&like);
    Made(m_dc.m_hDC);
}

CTableMemoryDCGuard::~CTableMemoryDCGuard() {
    if (m_dc.m_hDC && m_dc.DeleteDC()) --g_live;
}
