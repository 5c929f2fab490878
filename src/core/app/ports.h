#pragma once
// Every port the viewer reaches the world through, handed to the application object once.
#include "platform/association_dialog.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/command_surface.h"
#include "platform/desktop_wallpaper.h"
#include "platform/dialogs.h"
#include "platform/file_operations.h"
#include "platform/file_system.h"
#include "platform/gif_view.h"
#include "platform/image_box_port.h"
#include "platform/options_dialog.h"
#include "platform/image_encoder.h"
#include "platform/picture_loader.h"
#include "platform/profile_store.h"
#include "platform/questions.h"
#include "platform/random_source.h"
#include "platform/registry.h"
#include "platform/save_dialog.h"
#include "platform/selection_surface.h"
#include "platform/shell.h"
#include "platform/shell_registration.h"
#include "platform/shell_verbs.h"
#include "platform/timer.h"
#include "platform/ui_wakeup.h"
#include "platform/window_port.h"

namespace lumvex {

struct Ports {
    WindowPort& window;
    CommandSurface& commands;
    ImageBoxPort& imageBox;
    Dialogs& dialogs;
    Shell& shell;
    FileSystem& fs;
    ProfileStore& ini;
    PictureLoader& loader;
    Clock& clock;
    GifView& gif;  // the animation control inside the image box
    Timer& playTimer;       // the slideshow's second
    Timer& hideMouseTimer;  // the cursor's rest before it hides
    Timer& waitTimer;       // an open's wait, said on the window once it lasts
    RandomSource& random;
    Clipboard& clipboard;
    SaveDialog& saveDialog;
    Registry& registry;
    AssociationDialog& assocDialog;
    ShellRegistration& shellRegistration;
    OptionsDialog& optionsDialog;
    ImageEncoder& encoder;
    SelectionSurface& selectionSurface;  // the frame over the image box and the pixels under it
    FileOperations& fileOps;
    Questions& questions;
    ShellVerbs& shellVerbs;
    DesktopWallpaper& desktop;
    UiWakeup& wakeup;  // a background decode has finished
    DebugLog& log;     // what a guarded step or a background decode failed at
};

}  // namespace lumvex
