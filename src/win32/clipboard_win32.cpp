/*
 * Puts data on the clipboard in the name of the owner window. Put copies a byte buffer into
 * movable global memory, and putEnhMetafile turns metafile bytes into a metafile handle. Both pass
 * their handle to Hand, which opens the clipboard, empties it, sets the handle and closes it
 * again. Hand frees the handle with the given discard function whenever the clipboard does not
 * take it.
 */
#include "win32/clipboard_win32.h"

#include <cstring>

namespace lumvex::win {

bool Win32Clipboard::Put(UINT format, const std::vector<std::uint8_t>& bytes) {
    // Empty input is refused before any allocation or clipboard access.
    if (bytes.empty()) return false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block) return false;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return false;
    }
    // The block is exactly bytes.size() long and filled while locked; it is unlocked before it is
    // handed over.
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return Hand(format, block, [](HANDLE h) { GlobalFree(h); });
}

bool Win32Clipboard::Hand(UINT format, HANDLE data, void (*discard)(HANDLE)) {
    if (!OpenClipboard(owner_)) {
        discard(data);
        return false;
    }
    // Emptying drops every earlier format and makes owner_ the clipboard owner, which
    // SetClipboardData needs.
    EmptyClipboard();
    // Once accepted the data are the clipboard's; refused data are still ours to free.
    const bool taken = SetClipboardData(format, data) != nullptr;
    CloseClipboard();
    // The discard runs only on refusal: accepted data belong to the clipboard and must not be
    // freed here.
    if (!taken) discard(data);
    return taken;
}

bool Win32Clipboard::putEnhMetafile(const std::vector<std::uint8_t>& emf) {
    if (emf.empty()) return false;
    // Malformed metafile bytes give a null handle, reported as false.
    HENHMETAFILE copy = SetEnhMetaFileBits(static_cast<UINT>(emf.size()), emf.data());
    if (!copy) return false;
    return Hand(CF_ENHMETAFILE, copy, [](HANDLE h) { DeleteEnhMetaFile(static_cast<HENHMETAFILE>(h)); });
}

bool Win32Clipboard::clear() {
    if (!OpenClipboard(owner_)) return false;
    const bool emptied = EmptyClipboard() != FALSE;
    CloseClipboard();
    return emptied;
}

}  // namespace lumvex::win
