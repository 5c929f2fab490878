/*
 * Moves the options between the stored settings and the dialog's controls. OptionsFromSettings
 * fills the controls, and ShowDialog runs the dialog with a validator that checks the interval
 * only when the user changed it. Apply stores the accepted values and passes each change on to the
 * frame, the view background, the slideshow, the GIF control and the recent lists. Intervals are
 * shown in the largest whole unit and turned back into seconds through kUnits.
 */
#include "core/config/options.h"

#include <algorithm>

#include "core/app/paths.h"
#include "core/texts.h"
#include "core/util/text.h"

namespace lumvex {
namespace {

struct UnitRange {
    int32_t lo, hi, seconds;
};
// Seconds, minutes, hours: the numbers each accepts and the seconds one of them is.
constexpr UnitRange kUnits[] = {{5, 59, 1}, {1, 59, 60}, {1, 99, 3600}};

// An out-of-range unit index never reads past kUnits: -1 becomes seconds and 7 becomes hours.
int ValidUnit(int unit) { return std::clamp(unit, 0, 2); }

}  // namespace

IntervalInUnit ShowInterval(int32_t seconds) {
    // 5400 s gives {1, 2}, one hour, and the 30 minutes are dropped; 90 s gives {1, 1}.
    if (seconds >= 3600) return {seconds / 3600, 2};
    if (seconds >= 60) return {seconds / 60, 1};
    return {seconds, 0};
}

std::string CheckInterval(const std::string& text, int unit) {
    const UnitRange& r = kUnits[ValidUnit(unit)];
    const int32_t n = ParseLeadingInt(text);
    // In minutes, "12" is accepted and "0" or a blank box fails against lo 1, giving the minutes
    // message.
    if (n >= r.lo && n <= r.hi) return {};
    return std::string(text::kIntervalRangeMessages[ValidUnit(unit)]);
}

int32_t IntervalSeconds(const std::string& text, int unit) {
    const UnitRange& r = kUnits[ValidUnit(unit)];
    // "3" in minutes stores 180; the clamp keeps an unchecked number inside the unit, so the most
    // is 99 × 3600 = 356400.
    return std::clamp(ParseLeadingInt(text), r.lo, r.hi) * r.seconds;
}

OptionsValues OptionsFromSettings(const Settings& s) {
    OptionsValues v;
    v.alwaysOnTop = s.AlwaysOnTop;
    v.playGif = s.PlayGIF;
    v.listRecent = s.ListRecent;
    v.listFullPath = s.ListFullPath;
    v.saveSize = s.SaveSize;
    // A stored value outside the controls' choices still selects a valid one.
    v.browse = std::clamp(s.Browse, 0, 1);
    v.backColor = std::clamp(s.BackColor, 0, 2);
    const IntervalInUnit shown = ShowInterval(s.PlayInterval);
    v.interval = std::to_string(shown.number);
    v.intervalUnit = shown.unit;
    v.playType = s.RandomPlay ? 1 : 0;
    v.autoHideMouse = s.AutoHideMouse;
    v.autoFullScr = s.AutoFullScr;
    return v;
}

bool IntervalUntouched(const OptionsValues& shown, const OptionsValues& edited) {
    return edited.interval == shown.interval && edited.intervalUnit == shown.intervalUnit;
}

void Options::ShowDialog() {
    const OptionsValues shown = OptionsFromSettings(ctx_.settings);
    std::optional<OptionsValues> edited = ctx_.ports.optionsDialog.run(
        shown, ctx_.settings.AlwaysOnTop, [&shown](const OptionsValues& v) {
            // An empty string accepts the values; a message keeps the dialog open.
            return IntervalUntouched(shown, v) ? std::string() : CheckInterval(v.interval, v.intervalUnit);
        });
    if (edited) Apply(*edited);
}

void Options::Apply(const OptionsValues& v) {
    // The check is repeated so that a direct call with a rejected interval stores nothing, not
    // even the other options.
    const bool keepInterval = IntervalUntouched(OptionsFromSettings(ctx_.settings), v);
    if (!keepInterval && !CheckInterval(v.interval, v.intervalUnit).empty()) return;
    Settings& s = ctx_.settings;
    ViewerState& st = ctx_.state;
    s.PlayGIF = v.playGif;
    s.ListRecent = v.listRecent;
    s.SaveSize = v.saveSize;
    s.BackColor = std::clamp(v.backColor, 0, 2);
    // An untouched interval keeps its stored seconds, so 90 s is not rounded down to the 60 s it
    // was shown as.
    if (!keepInterval) s.PlayInterval = IntervalSeconds(v.interval, v.intervalUnit);
    s.RandomPlay = v.playType != 0;
    s.AutoHideMouse = v.autoHideMouse;
    s.AutoFullScr = v.autoFullScr;
    // Stores AlwaysOnTop; while full screen only the setting and its marks change.
    frame_.SetWinOnTop(v.alwaysOnTop);
    ctx_.ports.window.setViewBackground(BackColorRgb(s.BackColor));
    slideshow_.OnAutoHideMouseChanged();
    if (st.ImageShown && st.CurrentIsGif) ctx_.ports.gif.setAnimate(s.PlayGIF);
    if (!s.ListRecent) recentLists_.Clear();
    // ListFullPath is stored before Recaption because Show reads the setting; the captions are
    // rebuilt only when it changed and the lists are on.
    if (v.listFullPath != s.ListFullPath) {
        s.ListFullPath = v.listFullPath;
        if (s.ListRecent) recentLists_.Recaption();
    }
    const int32_t browse = std::clamp(v.browse, 0, 1);
    if (browse != s.Browse) {
        s.Browse = browse;
        // The next open builds the list from its folder again.
        if (browse == 0) st.ListFolder.clear();
    }
}

}  // namespace lumvex
