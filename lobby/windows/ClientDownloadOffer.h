// The offer to download a card-game client that is not installed: a question
// box, then the download dialog with the update server of the updater's
// settings. The application object's OfferClientDownload hands its program
// folder and its modal box over.
//
// Threads: the user-interface thread.
#pragma once

class CWnd;

// Shows a modal box and returns its answer (1 = OK).
typedef int (*ModalBox)(const char* text, const char* caption, int style);

// 1 when the download dialog ended with OK, else 0 (the question refused, a
// game other than "QTZ", updater settings without a server).
int OfferClientDownload(const char* gameCode, const char* programFolder, ModalBox ask,
                        CWnd* parent = nullptr);
