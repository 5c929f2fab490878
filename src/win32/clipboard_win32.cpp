#include "win32/clipboard_win32.h"

#include <cstring>

namespace lumvex::win {

bool Win32Clipboard::Put(UINT format, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block) return false;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
    if (!OpenClipboard(owner_)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    // Once accepted the block is the clipboard's; a refused block is still ours to free.
    const bool taken = SetClipboardData(format, block) != nullptr;
    CloseClipboard();
    if (!taken) GlobalFree(block);
    return taken;
}

}  // namespace lumvex::win
