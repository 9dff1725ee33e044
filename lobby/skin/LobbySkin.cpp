/*
 * Keeps a borrowed skin pointer in one global; replacing it deletes nothing.
 */
#include "LobbySkin.h"

namespace {
CSkinRes* g_skin = nullptr;
}

CSkinRes* GetLobbySkin() {
    return g_skin;
}

void SetLobbySkin(CSkinRes* skin) {
    g_skin = skin;
}
