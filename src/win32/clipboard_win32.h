#pragma once
// The clipboard through the main window: Windows wants an owner window for SetClipboardData.
#include <windows.h>

#include "platform/clipboard.h"

namespace lumvex::win {

class Win32Clipboard : public Clipboard {
public:
    explicit Win32Clipboard(HWND owner) : owner_(owner) {}

    bool putDib(const std::vector<std::uint8_t>& dib) override { return Put(CF_DIB, dib); }
    bool putFileDrop(const std::vector<std::uint8_t>& dropFiles) override { return Put(CF_HDROP, dropFiles); }
    bool putEnhMetafile(const std::vector<std::uint8_t>& emf) override;
    bool clear() override;

private:
    bool Put(UINT format, const std::vector<std::uint8_t>& bytes);
    // Hands `data` to the clipboard as `format`; `discard` frees it when it is refused.
    bool Hand(UINT format, HANDLE data, void (*discard)(HANDLE));

    HWND owner_;
};

}  // namespace lumvex::win
