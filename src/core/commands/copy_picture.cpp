#include "core/app/paths.h"
#include "core/commands/file_commands.h"
#include "core/image/bmp_writer.h"

namespace lumvex {

// The clipboard gets a copy of its own: a drawing as an enhanced metafile, anything else as
// a 24-bit DIB on the view's background. Without a picture it is left empty. A clipboard
// that another program holds passes in silence, as every clipboard command does.
void FileCommands::CopyPicture() {
    Clipboard& clipboard = ctx_.ports.clipboard;
    const Picture* picture = ctx_.state.CurrentPicture.get();
    if (picture && picture->hasHandle()) {
        if (picture->isMetafile()) {
            const std::vector<std::uint8_t> emf = picture->enhancedMetafile();
            if (!emf.empty()) {
                clipboard.putEnhMetafile(emf);
                return;
            }
        }
        const std::vector<std::uint8_t> dib = EncodeDib24(picture->pixels(), BackColorRgb(ctx_.settings.BackColor));
        if (!dib.empty()) {
            clipboard.putDib(dib);
            return;
        }
    }
    clipboard.clear();
}

}  // namespace lumvex
