// The lobby's one skin object, as the controls that paint skinned
// backgrounds find it. The application registers its skin once at start-up
// (before any window opens) and clears it at exit.
//
// Threads: the user-interface thread.
#pragma once

class CSkinRes;

// Null until the application has registered its skin.
CSkinRes* GetLobbySkin();
void SetLobbySkin(CSkinRes* skin);
