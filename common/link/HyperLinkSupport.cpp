/*
 * Supplies the hand cursor, the message text for a shell result code, and a browser command with
 * its address part cut off. The three functions do not call one another and keep nothing between
 * calls.
 */
#include "HyperLinkSupport.h"

#include <shellapi.h>

#include <cstring>

namespace hyperlink {

HCURSOR LoadHandCursor() {
    char folder[MAX_PATH] = {};
    if (!::GetWindowsDirectoryA(folder, MAX_PATH)) return nullptr;
    const CString path = CString(folder) + "\\winhlp32.exe";
    HMODULE module = ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return nullptr;
    // The cursor belongs to the module it was loaded from, so it is copied before FreeLibrary. If
    // the load or the copy fails, copy is null and the module is still freed.
    HCURSOR copy = nullptr;
    if (HCURSOR hand = ::LoadCursorA(module, MAKEINTRESOURCEA(106)))
        copy = static_cast<HCURSOR>(::CopyImage(hand, IMAGE_CURSOR, 0, 0, 0));
    ::FreeLibrary(module);
    return copy;
}

CString ErrorText(int code) {
    switch (code) {
    case 0:
        return "The operating system is out\nof memory or resources.";
    case SE_ERR_FNF:
        return "The specified file was not found.";
    case SE_ERR_PNF:
        return "The specified path was not found.";
    case SE_ERR_ACCESSDENIED:
        return "The operating system denied\naccess to the specified file.";
    case SE_ERR_OOM:
        return "There was not enough memory to complete the operation.";
    // This is system error 11, not one of the SE_ERR_ codes; the shell returns both kinds in the
    // same range of small numbers.
    case ERROR_BAD_FORMAT:
        return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case SE_ERR_SHARE:
        return "A sharing violation occurred. ";
    case SE_ERR_ASSOCINCOMPLETE:
        return "The filename association is\nincomplete or invalid.";
    case SE_ERR_DDETIMEOUT:
        return "The DDE transaction could not\nbe completed because the request timed out.";
    case SE_ERR_DDEFAIL:
        return "The DDE transaction failed.";
    case SE_ERR_DDEBUSY:
        return "The DDE transaction could not\nbe completed because other DDE "
               "transactions\nwere being processed.";
    case SE_ERR_NOASSOC:
        return "There is no application associated\nwith the given filename extension.";
    case SE_ERR_DLLNOTFOUND:
        return "The specified dynamic-link library was not found.";
    default: {
        CString text;
        text.Format("Unknown Error (%d) occurred.", code);
        return text;
    }
    }
}

CString CutBrowserCommand(const char* command) {
    CString text = command ? command : "";
    int cut = text.Find("\"%1\"");
    // Tried after the quoted form has been sought through the whole text, so an earlier bare %1
    // does not win over a later quoted one.
    if (cut < 0) cut = text.Find("%1");
    if (cut >= 0) text = text.Left(cut);
    return text;
}

} // namespace hyperlink
