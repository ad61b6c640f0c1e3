// The gamepad page of the options window (with the gamepad feature): the
// gamepad switch, the cursor speed presets with a custom slider, and the
// advanced targeting mode. Every change is stored at once.
#include "Game/Ui/Dialog/DlgOptPages.h"

#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiGamepad.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t kHighlight = 0xFFFFEAB8;
constexpr uint32_t kPrefFlagEnableGamepad = 93;
constexpr uint32_t kPrefFlagDynamicTargeting = 102;
constexpr uint32_t kPresets = 3;
// The presets are items 0 to 2, so the custom item's number equals the preset count, and a test
// against kPresets also excludes it.
constexpr uint32_t kCustom = 3;

// The value is worked out from the current gamepad settings at each call and is in the units of
// the stored preference. The preset must be below kPresets.
uint32_t PresetValue(uint32_t preset) {
    return UiGamepadCursorSpeedToPref(UiGetGamepadSettings().cursorSpeeds[preset]);
}

class GamepadPage : public CtlInstance {
public:
    // All controls are created before the speed is shown, because SelectPreset and ShowSpeed find
    // them by child code. The slider gets its range before its value.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId header = Text(DLG_OPT_GAMEPAD_HEADER, 79606, u"TxtHeader");
        FrameSetTextStyle(header, 8);
        Text(1, 79571, nullptr);
        Text(3, 79616, nullptr);
        const FrameId enable = FrameCreate(f, 0, DLG_OPT_GAMEPAD_ENABLE, UiCtlDropListProc, 0, nullptr);
        CtlDropListAddItem(enable, TextEncodeId(79555), 0);
        CtlDropListAddItem(enable, TextEncodeId(79556), 1);
        CtlDropListSelect(enable, PrefGetFlag(kPrefFlagEnableGamepad) ? 1 : 0);
        const FrameId presets = FrameCreate(f, 0, DLG_OPT_GAMEPAD_PRESET, UiCtlDropListProc, 0, nullptr);
        const uint32_t texts[4] = {79615, 79613, 79614, 79554};
        // The item values are the preset numbers, with kCustom last; SelectPreset and OnNotify
        // depend on this order.
        for (uint32_t i = 0; i < 4; ++i)
            CtlDropListAddItem(presets, TextEncodeId(texts[i]), i);
        const FrameId slider = FrameCreate(f, 0, DLG_OPT_GAMEPAD_SPEED, UiCtlSliderProc, 0, nullptr);
        // The presets come from the gamepad form: a form whose slowest and
        // fastest speeds are equal or swapped still gives a usable slider.
        const int32_t low = int32_t(std::min(PresetValue(0), PresetValue(2)));
        // The upper end is at least one above the lower: speeds of 50 and 50 give 50 to 51, and
        // swapped speeds of 80 and 20 give 20 to 80.
        const int32_t high = std::max(int32_t(std::max(PresetValue(0), PresetValue(2))), low + 1);
        CtlSliderSetRange(slider, low, high);
        FrameCreate(f, 0, DLG_OPT_GAMEPAD_SPEED_TEXT, CtlTextProc, 0, nullptr);
        const FrameId check = FrameCreate(f, CTL_BTN_STYLE_CHECK, DLG_OPT_GAMEPAD_TARGETING, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(check, TextEncodeId(79612));
        CtlBtnSetChecked(check, PrefGetFlag(kPrefFlagDynamicTargeting) != 0);

        // A stored speed above the range is cut for display only. With an upper end of 80, a
        // stored 95 shows as 80 and stays 95 in the preference until the user changes it.
        uint32_t value = std::min(PrefGetValue(PREF_VALUE_GAMEPAD_CURSOR_SPEED), uint32_t(high));
        // A speed of 0 counts as not chosen yet: the middle preset takes its place and is stored
        // right away.
        if (value == 0) {
            value = PresetValue(1);
            PrefSetValue(PREF_VALUE_GAMEPAD_CURSOR_SPEED, value);
        }
        CtlSliderSetValue(slider, int32_t(value));
        // These two only fill the controls. Apply isn't used here, so opening the page doesn't
        // pass a speed to the frame system.
        SelectPreset(value);
        ShowSpeed(value);
    }

    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(DLG_OPT_GAMEPAD_HEADER, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddSpace(6, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        // The labels have the codes 1 and 3, and the control beside each is the child with the
        // next code. Renumbering the children would break these rows.
        for (uint32_t label : {1u, 3u}) {
            layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
            layout.AddFrame(label, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
                ->SetDims({180, 0}, CLayout::DIMS_FIXED);
            layout.AddFrame(label + 1, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
            layout.EndGroup();
        }
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        // The space is as wide as the label column, so the speed row starts in line with the drop
        // lists. The number's fixed width keeps the slider in place as the digits change.
        layout.AddSpace(180, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        layout.AddFrame(DLG_OPT_GAMEPAD_SPEED_TEXT, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetDims({60, 0}, CLayout::DIMS_FIXED);
        layout.AddFrame(DLG_OPT_GAMEPAD_SPEED, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.EndGroup();
        layout.AddSpace(6, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        layout.AddFrame(DLG_OPT_GAMEPAD_TARGETING, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        layout.EndGroup();
    }

    // Notifications from the page's own controls return 1 even when nothing is done with them;
    // other children's go to the base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case DLG_OPT_GAMEPAD_ENABLE:
            if (rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT) {
                const bool on = rec->param == 1;
                // The frame system can switch gamepad support on; switching
                // it off takes effect at the next start.
                if (on && !FrameIsGamepadSupportOn())
                    FrameEnableGamepad();
                PrefSetFlag(kPrefFlagEnableGamepad, on);
            }
            return 1;
        case DLG_OPT_GAMEPAD_PRESET:
            // Choosing the custom item leaves the slider and the stored speed alone, since it has
            // no speed of its own.
            if (rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT && rec->param < kPresets) {
                const uint32_t value = PresetValue(uint32_t(rec->param));
                CtlSliderSetValue(Child(DLG_OPT_GAMEPAD_SPEED), int32_t(value));
                Apply(value);
            }
            return 1;
        case DLG_OPT_GAMEPAD_SPEED:
            // The speed is stored and takes effect when the drag ends. While the slider moves,
            // only the preset list and the number follow, so a drag doesn't write the preference
            // at every step.
            if (rec->notifyId == CTL_SLIDER_NOTIFY_ENDED) {
                SelectPreset(uint32_t(rec->param));
                Apply(uint32_t(rec->param));
            } else if (rec->notifyId == CTL_SLIDER_NOTIFY_CHANGED) {
                SelectPreset(uint32_t(rec->param));
                ShowSpeed(uint32_t(rec->param));
            }
            return 1;
        case DLG_OPT_GAMEPAD_TARGETING:
            if (rec->notifyId == CTL_BTN_NOTIFY_CHECKED || rec->notifyId == CTL_BTN_NOTIFY_UNCHECKED)
                PrefSetFlag(kPrefFlagDynamicTargeting, rec->notifyId == CTL_BTN_NOTIFY_CHECKED);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }

private:
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    FrameId Text(uint32_t code, uint32_t textId, const char16_t* name) const {
        const FrameId text = FrameCreate(m_frameId, 0, code, CtlTextProc, 0, name);
        CtlTextSetCodedText(text, TextEncodeId(textId));
        CtlTextSetColor(text, kHighlight);
        return text;
    }

    // The first preset with exactly this value wins, so of presets 10, 10 and 30 a speed of 10
    // selects item 0. Without a match the custom item is selected.
    void SelectPreset(uint32_t value) const {
        uint32_t preset = kCustom;
        for (uint32_t i = 0; i < kPresets && preset == kCustom; ++i)
            if (PresetValue(i) == value)
                preset = i;
        CtlDropListSelect(Child(DLG_OPT_GAMEPAD_PRESET), preset);
    }

    void ShowSpeed(uint32_t value) const {
        char text[16];
        snprintf(text, sizeof(text), "%2.2f", double(UiGamepadCursorSpeedFromPref(value)));
        char16_t wide[16] = {};
        // The formatted number is widened character by character. Stopping at 15 leaves the last
        // element of the zeroed buffer as the terminator.
        for (unsigned i = 0; text[i] && i < 15; ++i)
            wide[i] = char16_t(text[i]);
        CtlTextSetText(Child(DLG_OPT_GAMEPAD_SPEED_TEXT), wide);
    }

    // This is the one path by which a user's choice takes effect: it stores the speed, shows it
    // and hands it to the frame system.
    void Apply(uint32_t value) const {
        PrefSetValue(PREF_VALUE_GAMEPAD_CURSOR_SPEED, value);
        ShowSpeed(value);
        const float speed = UiGamepadCursorSpeedFromPref(value);
        const float time = UiGetGamepadSettings().cursorAccelerationTime;
        // The acceleration is the speed divided by the time: 600 over 0.5 gives 1200. A time of 0
        // or less passes 0 and avoids the division.
        FrameSetGamepadCursorSpeed(speed, time > 0 ? speed / time : 0);
    }
};

}  // namespace

int32_t DlgOptGamepadProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<GamepadPage>(hdr, data, out);
}
