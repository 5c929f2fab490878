#pragma once
// The options dialog: every setting, applied at once on OK.
#include <cstdint>
#include <string>

#include "core/app/context.h"
#include "core/app/frame.h"
#include "core/config/recent_lists.h"
#include "core/config/settings.h"
#include "core/view/slideshow.h"
#include "platform/options_dialog.h"

namespace lumvex {

// A slideshow interval as the dialog shows it: the largest unit that holds it whole
// (hours from 3600 s, minutes from 60 s, else seconds), the rest dropped.
struct IntervalInUnit {
    int32_t number = 0;
    int unit = 0;  // 0 seconds, 1 minutes, 2 hours
    friend bool operator==(const IntervalInUnit&, const IntervalInUnit&) = default;
};
IntervalInUnit ShowInterval(int32_t seconds);

// The interval box read as its leading number (blank or no number: 0) in `unit`: empty
// when it lies in the unit's range, otherwise the unit's message.
std::string CheckInterval(const std::string& text, int unit);
// The seconds an accepted interval stores.
int32_t IntervalSeconds(const std::string& text, int unit);

// The dialog's controls as the settings fill them.
OptionsValues OptionsFromSettings(const Settings& s);
// OK left the interval box and its unit as they were shown. The shown number may not be
// the stored interval (90 s shows as 1 minute) nor in its unit's range (360000 s shows as
// 100 hours): such an interval is kept as stored, unchecked, since the user did not type it.
bool IntervalUntouched(const OptionsValues& shown, const OptionsValues& edited);

class Options {
public:
    Options(ViewerContext& ctx, MainFrame& frame, Slideshow& slideshow, RecentLists& recentLists)
        : ctx_(ctx), frame_(frame), slideshow_(slideshow), recentLists_(recentLists) {}

    void ShowDialog();
    // OK with an accepted interval: the values stored and applied.
    void Apply(const OptionsValues& v);

private:
    ViewerContext& ctx_;
    MainFrame& frame_;
    Slideshow& slideshow_;
    RecentLists& recentLists_;
};

}  // namespace lumvex
