#pragma once
// A whole viewer over in-memory ports: the application object and every fake it talks to.
#include "core/app/viewer_app.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_gif_view.h"
#include "fakes/fake_picture_loader.h"
#include "fakes/fake_timer.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_profile_store.h"
#include "fakes/recording_main_view.h"

namespace lumvex::test {

struct ViewerWorld {
    MemoryFileSystem fs;
    MemoryProfileStore ini;
    RecordingMainView view;
    FakePictureLoader loader;
    FakeClock clock;
    FakeGifView gif;
    FakeTimer playTimer, hideMouseTimer;
    FakeRandom random;
    ViewerApp app{{view, view, view, view, view, fs, ini, loader, clock, gif, playTimer, hideMouseTimer, random}};
    ViewerState& st = app.state();
};

}  // namespace lumvex::test
