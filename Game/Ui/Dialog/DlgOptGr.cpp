// The graphics page of the options window (see DlgOptGr.h).
#include "Game/Ui/Dialog/DlgOptGr.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Text/Text.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Net/Platform/GcPlatform.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiDlgTimeout.h"
#include "Game/Ui/UiMessageDialog.h"

#include <string>

namespace {

constexpr uint32_t kTextHeader = 1349;
constexpr uint32_t kTextRefresh = 1354;
constexpr uint32_t kTextRefreshDefault = 1355;
constexpr uint32_t kTextFullScreen = 1352;
constexpr uint32_t kTextConfirm = 1373;
constexpr uint32_t kTextKeep = 1374;
constexpr uint32_t kTextRevert = 30;
constexpr uint32_t kTextRefused = 1356;
constexpr uint32_t kTextOk = 23;
constexpr uint32_t kTimerRelayout = 1;
constexpr uint32_t kNone = CTL_DROPLIST_INDEX_NULL;
constexpr uint32_t kPrefFlagDpiScaling = 94;
constexpr uint32_t kPrefFlagPlayerResolution = 82;

// Indexed by the windowed style of a mode, so valid styles are 0 to 2.
const uint32_t kWindowedTexts[3] = {1351, 78864, 100267};

// A row is offered when the device has all bits of caps; a row with caps 0 needs none. The value
// is the item data of the list.
struct MultisampleRow {
    uint32_t value, caps, textId;
};
// Value 0 is off, 1 is FXAA, and 2 to 5 stand for the device's multisample levels 1 to 4. Apply
// and FillMultisample convert between the two by adding or subtracting 1, so the values must stay
// in step.
const MultisampleRow kMultisampleRows[6] = {
    {0, 0, 1360},
    {1, DLG_OPT_GR_CAPS_FXAA, 79607},
    {2, DLG_OPT_GR_CAPS_MULTISAMPLE_1, 1361},
    {3, DLG_OPT_GR_CAPS_MULTISAMPLE_2, 1362},
    {4, DLG_OPT_GR_CAPS_MULTISAMPLE_3, 1363},
    {5, DLG_OPT_GR_CAPS_MULTISAMPLE_4, 100268},
};

struct ScaleRow {
    uint32_t textId;
    int32_t scale;
};
// The scale -1 travels through the list as an unsigned item value and is cast back in
// OnScaleChosen. Scales of 3 and more depend on a client feature.
const ScaleRow kScaleRows[6] = {{1397, -1}, {1396, 0}, {1398, 1}, {1399, 2}, {79617, 3}, {79618, 4}};

// The quality slider's presets: terrain and shader quality, reflections,
// shadows, texture detail reduction, forced filtering, post-processing,
// full-resolution characters.
struct Preset {
    // There is no separate shader field: ApplyPreset uses the terrain value for both.
    uint32_t terrain, reflections, shadows, textureLod, filter, postProcess, playerResolution;
};
// Indexed by the slider's position. Position 2, for example, gives terrain and shaders 3,
// reflections 2, shadows 3, full textures and post-processing, but neither forced filtering nor
// full-resolution characters.
const Preset kPresets[4] = {
    {1, 0, 1, 1, 0, 0, 0},
    {2, 1, 2, 0, 0, 0, 0},
    {3, 2, 3, 0, 0, 1, 0},
    {3, 3, 4, 0, 1, 1, 1},
};

const DlgOptGrServices& S() {
    return DlgOptGrGetServices();
}

// Writes the windowed and the full-screen value together, so that the setting still holds after a
// switch between the two.
void SetBothModes(uint32_t metric, uint32_t value) {
    S().setMetric(GR_MODE_WINDOWED, metric, value);
    S().setMetric(GR_MODE_FULLSCREEN, metric, value);
}

// Metrics are kept per mode, so this reads the one for the mode now in use.
uint32_t CurrentMetric(uint32_t metric) {
    return S().getMetric(S().getMode(), metric);
}

// Leaves the selection alone if no item carries the value. Callers that need a fallback select
// item 0 first.
void SelectValue(FrameId list, uint32_t value) {
    const uint32_t count = CtlDropListGetCount(list);
    for (uint32_t i = 0; i < count; ++i) {
        if (CtlDropListGetItemData(list, i) == value) {
            CtlDropListSelect(list, i);
            return;
        }
    }
}

// The lists are the working state: Apply reads their selections, sets the device and reports the
// outcome as a mask, and ApplyAndConfirm turns that into a refusal, a question to the player, or a
// new last good state. That state is kept as list positions in the lists' user data, from which
// Revert restores it. The device is the authority in the other direction, and SelectCurrentMode
// copies its settings into the controls.
class GrPage : public CtlInstance {
public:
    // The children must exist before anything is filled, and the mode list must be built before
    // SelectCurrentMode searches it. Remember comes last, so that Revert has a valid state from
    // the start.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId header = Label(DLG_OPT_GR_HEADER, kTextHeader, u"TxtHeader", 0);
        FrameSetTextStyle(header, 8);
        // The labels use the plain codes 1 to 7; BuildLayout places them by these numbers and
        // OnNotify watches them for resizes.
        Label(1, 1350, u"TxtResolution", 0);
        Label(2, 1353, u"TxtRefresh", 0);
        Label(3, 1364, u"TxtMultiSample", 0);
        Label(7, 1395, u"TxtScale", 0);
        Label(4, 1357, u"TxtQualityLabel", 0);
        Label(5, 1358, u"TxtQualityLow", 0);
        Label(6, 1359, u"TxtQualityHigh", 0x8000);
        FrameCreate(f, 0, DLG_OPT_GR_RESOLUTION, UiCtlDropListProc, 0, u"DropResolution");
        FrameCreate(f, 0, DLG_OPT_GR_REFRESH, UiCtlDropListProc, 0, u"DropRefresh");
        FrameCreate(f, 0, DLG_OPT_GR_MULTISAMPLE, UiCtlDropListProc, 0, u"DropMultiSample");
        FrameCreate(f, 0, DLG_OPT_GR_UI_SCALE, UiCtlDropListProc, 0, u"DropScale");
        const FrameId dpi = FrameCreate(f, CTL_BTN_STYLE_CHECK, DLG_OPT_GR_DPI_SCALING, UiCtlBtnProc, 0,
                                        u"ChkDpiScaling");
        CtlBtnSetCodedText(dpi, TextEncodeId(79619));
        const FrameId quality = FrameCreate(f, 0, DLG_OPT_GR_QUALITY, UiCtlSliderProc, 0, u"SliderQuality");
        // The four positions are the indexes of kPresets.
        CtlSliderSetRange(quality, 0, 3);
        FrameCreate(f, 0, DLG_OPT_GR_ADVANCED, DlgOptGrAdvancedProc, 0, u"Advanced");

        FrameRegisterMsg(f, FRAME_MSG_TEXT_RELOAD);
        FrameRegisterMsg(f, FRAME_MSG_SCREEN_CHANGED);
        CtlBtnSetChecked(dpi, PrefGetFlag(kPrefFlagDpiScaling) != 0);
        FillScale();
        std::vector<DlgOptGrDisplayMode> enumerated;
        DlgOptGrDisplayMode mode;
        // Enumeration ends at the first index the service refuses. Without the service the list of
        // enumerated modes is simply empty.
        for (uint32_t i = 0; S().enumMode && S().enumMode(i, &mode); ++i)
            enumerated.push_back(mode);
        m_list = DlgOptGrBuildModeList(enumerated);
        const FrameId resolution = Child(DLG_OPT_GR_RESOLUTION);
        // One item is added per mode, in the same order, because FillRefresh and Apply use the
        // list position as an index into m_list.modes. Skipping a mode here would shift the ones
        // after it.
        for (const DlgOptGrMode& m : m_list.modes) {
            if (m.mode == GR_MODE_WINDOWED) {
                CtlDropListAddItem(resolution, TextEncodeId(kWindowedTexts[m.windowedStyle]), m.windowedStyle);
                continue;
            }
            const std::u16string literal = std::u16string(u"") + ToText(m.width) + u" x " + ToText(m.height);
            CtlDropListAddItem(resolution,
                               TextEncode(kTextFullScreen, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())}),
                               uint32_t(&m - m_list.modes.data()));
        }
        SelectCurrentMode();  // fills the refresh and multisample lists too
        Remember();
    }

    void OnDestroy(const FrameMsgHdr& hdr) {
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TEXT_RELOAD);
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_SCREEN_CHANGED);
    }

    // Places the controls in two columns, with the labels in a row above their controls.
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        auto space = [&](float amount) { layout.AddSpace(amount, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR); };
        auto pair = [&](uint32_t left, uint32_t right) {
            layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
            // The fixed width of 300 on the left makes the right-hand halves start at the same
            // place in each pair, whatever the texts' lengths.
            layout.AddFrame(left, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)->SetDims({300, 0}, CLayout::DIMS_FIXED);
            layout.AddFrame(right, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
            layout.EndGroup();
        };
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(DLG_OPT_GR_HEADER, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        space(3);
        pair(1, 2);
        space(3);
        pair(DLG_OPT_GR_RESOLUTION, DLG_OPT_GR_REFRESH);
        space(3);
        pair(7, 3);
        space(3);
        pair(DLG_OPT_GR_UI_SCALE, DLG_OPT_GR_MULTISAMPLE);
        layout.AddFrame(DLG_OPT_GR_DPI_SCALING, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        space(3);
        layout.AddFrame(4, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        space(1);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(5, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        layout.AddFrame(6, CLayout::PLACE_FAR, CLayout::PLACE_NEAR, true);
        layout.EndGroup();
        layout.AddFrame(DLG_OPT_GR_QUALITY, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(DLG_OPT_GR_ADVANCED, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.EndGroup();
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // The device's mode can change outside this page, for instance when the window is resized,
        // so the controls are brought up to date on layout.
        SelectCurrentMode();
        // While the question is open, the device runs a mode the player has not accepted.
        // Remembering it now would make Revert return to that mode instead of the one before.
        if (!Child(DLG_OPT_GR_CONFIRM))
            Remember();
        return CtlInstance::OnLayout(hdr, rec);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->notifyId == FRAME_NOTIFY_RESIZE) {
            // Covers the labels 1 to 7, whose size follows their text. The flag lets several
            // resizes share one relayout.
            if (rec->childCode < 8 && !m_relayoutPending) {
                m_relayoutPending = true;
                FrameSetTimer(m_frameId, kTimerRelayout, 0);
            }
            return FrameCallBase(hdr, rec, out);
        }
        switch (rec->childCode) {
        case DLG_OPT_GR_RESOLUTION:
            if (rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT) {
                // The rates belong to the chosen resolution, so the list is refilled first. That
                // also selects its first rate, which Apply then reads.
                FillRefresh(uint32_t(rec->param));
                ApplyAndConfirm(Apply());
            }
            return 1;
        case DLG_OPT_GR_REFRESH:
            if (rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT)
                ApplyAndConfirm(Apply());
            return 1;
        case DLG_OPT_GR_MULTISAMPLE:
            if (rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT) {
                // Apply runs once and its mask is kept, since it is needed both for the follow-up
                // and to decide about the read-back.
                const uint32_t mask = Apply();
                ApplyAndConfirm(mask);
                // After an accepted change the advanced controls are told to read the settings
                // again. A refused change was already undone by ApplyAndConfirm.
                if (!(mask & 1))
                    FrameSend(Child(DLG_OPT_GR_ADVANCED), DLG_OPT_GR_ADV_MSG_READ_BACK, nullptr, nullptr);
            }
            return 1;
        case DLG_OPT_GR_UI_SCALE:
            if (rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT)
                OnScaleChosen(uint32_t(rec->param));
            return 1;
        case DLG_OPT_GR_DPI_SCALING:
            if (rec->notifyId == CTL_BTN_NOTIFY_CHECKED || rec->notifyId == CTL_BTN_NOTIFY_UNCHECKED) {
                const bool on = rec->notifyId == CTL_BTN_NOTIFY_CHECKED;
                S().setDpiScaling(on);
                PrefSetFlag(kPrefFlagDpiScaling, on);
            }
            return 1;
        case DLG_OPT_GR_QUALITY:
            // The parameter picks the preset, so the bound protects the access to kPresets.
            if (rec->notifyId == CTL_SLIDER_NOTIFY_CHANGED && rec->param <= 3) {
                ApplyPreset(kPresets[rec->param]);
                // A preset changes settings behind the advanced controls' back, so they have to
                // read them again.
                FrameSend(Child(DLG_OPT_GR_ADVANCED), DLG_OPT_GR_ADV_MSG_READ_BACK, nullptr, nullptr);
            }
            return 1;
        case DLG_OPT_GR_ADVANCED:
            if (rec->notifyId == 7)
                SelectCurrentMode();
            return 1;
        case DLG_OPT_GR_CONFIRM:
            if (rec->notifyId == DLG_MSG_NOTIFY_YES) {
                // The accepted selections become the last good state. KeepFullScreen then stores
                // the mode for later starts, which Apply had put off.
                Remember();
                KeepFullScreen();
                return 1;
            }
            if (rec->notifyId == DLG_MSG_NOTIFY_NO) {
                // Goes back to the positions remembered before the change, since Remember was held
                // back while the question was open.
                Revert();
                return 1;
            }
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (rec && rec->id == kTimerRelayout) {
            Relayout();
            return 1;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        Relayout();
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == FRAME_MSG_SCREEN_CHANGED)
            UpdateScaleList();
        return FrameCallBase(hdr, data, out);
    }

private:
    // Builds the digits from the last to the first: 640 puts in 0, then 4, then 6. Testing at the
    // end of the loop makes 0 come out as one digit instead of nothing.
    static std::u16string ToText(uint32_t n) {
        std::u16string s;
        do {
            s.insert(s.begin(), char16_t(u'0' + n % 10));
            n /= 10;
        } while (n);
        return s;
    }

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    FrameId Label(uint32_t code, uint32_t textId, const char16_t* name, uint32_t styles) const {
        const FrameId text = FrameCreate(m_frameId, styles, code, CtlTextProc, 0, name);
        CtlTextSetCodedText(text, TextEncodeId(textId));
        return text;
    }

    // Clears before building, or the children would be added a second time. The flag is reset at
    // the end to let the next resize start a timer.
    void Relayout() {
        m_layout.Clear();
        BuildLayout(m_layout);
        FrameQueueLayout(m_frameId);
        FrameInvalidateLayout(m_frameId);
        m_relayoutPending = false;
    }

    void FillScale() const {
        const FrameId list = Child(DLG_OPT_GR_UI_SCALE);
        CtlDropListClear(list);
        const bool largest = !GcPlatformIsMobile() && ClientFeatureIsEnabled(CLIENT_FEATURE_LARGEST_FONTS);
        for (const ScaleRow& row : kScaleRows)
            if (row.scale < 3 || largest)
                CtlDropListAddItem(list, TextEncodeId(row.textId), uint32_t(row.scale));
        UpdateScaleList();
    }

    void UpdateScaleList() const {
        const FrameId list = Child(DLG_OPT_GR_UI_SCALE);
        // Both limits are exclusive: 800 by 600 is too small, 1024 by 768 is enough. A forced
        // scale rules out a choice at any size.
        const bool roomy = CurrentMetric(GR_METRIC_WIDTH) > 800 && CurrentMetric(GR_METRIC_HEIGHT) > 600 &&
                           !S().isUiScaleForced();
        if (roomy)
            SelectValue(list, uint32_t(S().getUiScale()));
        else
            CtlDropListSelect(list, 0);
        FrameEnable(list, roomy);
    }

    void OnScaleChosen(uint32_t index) const {
        const FrameId list = Child(DLG_OPT_GR_UI_SCALE);
        if (index >= CtlDropListGetCount(list))
            return;
        const int32_t scale = int32_t(CtlDropListGetItemData(list, index));
        S().setUiScale(scale);
        // Mobile and other platforms keep the scale in separate preferences, so a choice on one
        // leaves the other's alone.
        if (GcPlatformIsMobile())
            PrefSetValue(PREF_VALUE_MOBILE_UI_SCALE, uint32_t(scale));
        else
            PrefSetEnum(PREF_ENUM_UI_SCALE, uint32_t(scale));
    }

    // Replaces the rates with those of one mode. The list is emptied before the index is checked,
    // so an unknown mode leaves no rates of the previous one behind.
    void FillRefresh(uint32_t modeIndex) const {
        const FrameId list = Child(DLG_OPT_GR_REFRESH);
        CtlDropListClear(list);
        if (modeIndex >= m_list.modes.size())
            return;
        const DlgOptGrMode& m = m_list.modes[modeIndex];
        for (uint32_t i = 0; i < m.refreshCount; ++i) {
            // The modes share one array of rates, and each owns a slice of it: firstRefresh 4 with
            // refreshCount 2 means entries 4 and 5. A rate of 0 stands for the default and gets a
            // text without a number.
            const uint32_t rate = m_list.refresh[m.firstRefresh + i];
            CtlDropListAddItem(list,
                               rate ? TextEncode(kTextRefresh, {TextParam::Num(TEXT_PARAM_NUM1, rate)})
                                    : TextEncodeId(kTextRefreshDefault),
                               rate);
        }
        CtlDropListSelect(list, 0);
        // The rate matters in full screen only, so a windowed mode shows it disabled.
        FrameEnable(list, m.mode == GR_MODE_FULLSCREEN);
    }

    // Offers what the device can do in its present mode, so it has to run again after a mode
    // change; SelectCurrentMode sees to that.
    void FillMultisample() {
        const FrameId list = Child(DLG_OPT_GR_MULTISAMPLE);
        CtlDropListClear(list);
        const uint32_t mode = S().getMode();
        const bool fullScreenOff =
            mode == GR_MODE_FULLSCREEN &&
            S().getMetric(GR_MODE_FULLSCREEN, DLG_OPT_GR_METRIC_FULLSCREEN_NO_MULTISAMPLE) != 0;
        const uint32_t caps = S().getMetric(mode, GR_METRIC_CAPS);
        for (uint32_t i = 0; i < 6; ++i) {
            const MultisampleRow& row = kMultisampleRows[i];
            m_rowIndex[i] = 0;
            // The rows from 2 on are real multisampling and drop out when full screen does not
            // allow it. FXAA, row 1, is a post-processing effect and is offered only while
            // post-processing is on.
            if ((caps & row.caps) != row.caps || (i >= 2 && fullScreenOff) ||
                (i == 1 && !PrefGetFlag(PREF_FLAG_POST_PROCESS)))
                continue;
            m_rowIndex[i] = CtlDropListGetCount(list);
            CtlDropListAddItem(list, TextEncodeId(row.textId), row.value);
        }
        const uint32_t level = S().getMetric(mode, GR_METRIC_MULTISAMPLE);
        // A device level comes first: level 3 gives value 4. Without one, the post-process mask
        // decides between FXAA, value 1, and off, value 0.
        const uint32_t value = level >= 1 && level <= 4 ? level + 1 : (PrefGetPostProcMask() & 0x20) ? 1 : 0;
        // Item 0 is the fallback for a value whose row was not offered; SelectValue would
        // otherwise leave the selection as it was.
        CtlDropListSelect(list, 0);
        SelectValue(list, value);
    }

    // Copies the device's state into the controls and applies nothing. The refresh list has to be
    // refilled for the mode before the current rate can be looked up in it.
    void SelectCurrentMode() {
        const uint32_t mode = S().getMode();
        const uint32_t index =
            DlgOptGrFindMode(m_list, mode, S().getMetric(GR_MODE_WINDOWED, GR_METRIC_BORDERLESS),
                             S().getMetric(mode, GR_METRIC_WIDTH), S().getMetric(mode, GR_METRIC_HEIGHT));
        CtlDropListSelect(Child(DLG_OPT_GR_RESOLUTION), index);
        FillRefresh(index);
        const FrameId refresh = Child(DLG_OPT_GR_REFRESH);
        // The first rate stays selected if the device's present rate is not among those listed.
        CtlDropListSelect(refresh, 0);
        SelectValue(refresh, S().getMetric(mode, GR_METRIC_REFRESH));
        FillMultisample();
        CtlSliderSetValue(Child(DLG_OPT_GR_QUALITY),
                          int32_t(DlgOptGrQualityStep(S().mapPrefGet(2), S().postProcIsActive(), S().mapPrefGet(1),
                                                      S().getShadowQuality())));
    }

    // Stores positions, not values, in the lists' own user data. Callers other than the player's
    // acceptance must make sure that no question is open.
    void Remember() const {
        for (uint32_t code : {DLG_OPT_GR_RESOLUTION, DLG_OPT_GR_REFRESH, DLG_OPT_GR_MULTISAMPLE})
            FrameSetUserData(Child(code), CtlDropListGetSelection(Child(code)));
    }

    // Restores the resolution first, because FillRefresh rebuilds the rates and selects the first
    // one; the remembered rate can be set only after that.
    void RestoreRemembered() const {
        const uint32_t resolution = uint32_t(FrameGetUserData(Child(DLG_OPT_GR_RESOLUTION)));
        CtlDropListSelect(Child(DLG_OPT_GR_RESOLUTION), resolution);
        FillRefresh(resolution);
        CtlDropListSelect(Child(DLG_OPT_GR_REFRESH), uint32_t(FrameGetUserData(Child(DLG_OPT_GR_REFRESH))));
        CtlDropListSelect(Child(DLG_OPT_GR_MULTISAMPLE), uint32_t(FrameGetUserData(Child(DLG_OPT_GR_MULTISAMPLE))));
    }

    // Applies the three lists' selections; bit 1: the device refused, bit
    // 2: a full-screen change that waits for the player.
    uint32_t Apply() const {
        const uint32_t res = CtlDropListGetSelection(Child(DLG_OPT_GR_RESOLUTION));
        const uint32_t refresh = CtlDropListGetSelection(Child(DLG_OPT_GR_REFRESH));
        const uint32_t multisample = CtlDropListGetSelection(Child(DLG_OPT_GR_MULTISAMPLE));
        // Returning 0 means neither refused nor waiting, so the caller carries on as after a
        // change that went through.
        if (res == kNone || res >= m_list.modes.size() || refresh == kNone || multisample == kNone) {
            // A device that reports no mode, rate or sample level keeps what it has.
            LogWrite(2, "Graphics options: nothing to apply (resolution %d, refresh %d, multisample %d); the "
                        "display mode is kept", int32_t(res), int32_t(refresh), int32_t(multisample));
            return 0;
        }
        uint32_t mask = 0;
        const DlgOptGrMode& e = m_list.modes[res];
        if (e.mode == GR_MODE_WINDOWED) {
            if (S().getMetric(GR_MODE_WINDOWED, GR_METRIC_BORDERLESS) != e.windowedStyle) {
                S().setMetric(GR_MODE_WINDOWED, GR_METRIC_BORDERLESS, e.windowedStyle);
                PrefSetValue(PREF_VALUE_SCREEN_BORDERLESS, e.windowedStyle);
            }
        } else {
            // The size is set on the device but not stored here. KeepFullScreen stores it once the
            // player has accepted, so a mode that cannot be seen does not come back at the next
            // start.
            for (auto [metric, value] : {std::pair{GR_METRIC_WIDTH, e.width}, std::pair{GR_METRIC_HEIGHT, e.height}}) {
                if (S().getMetric(GR_MODE_FULLSCREEN, metric) != value) {
                    S().setMetric(GR_MODE_FULLSCREEN, metric, value);
                    mask |= 2;
                }
            }
            // The list position counts within the mode's slice: firstRefresh 4 and position 1 give
            // entry 5. A position outside the array falls back to rate 0, the default.
            const uint32_t position = e.firstRefresh + refresh;
            const uint32_t rate = position < m_list.refresh.size() ? m_list.refresh[position] : 0;
            if (rate != S().getMetric(GR_MODE_FULLSCREEN, GR_METRIC_REFRESH)) {
                S().setMetric(GR_MODE_FULLSCREEN, GR_METRIC_REFRESH, rate);
                PrefSetValue(PREF_VALUE_REFRESH, rate);
                mask |= 2;
            }
        }
        // A switch to full screen has to be confirmed and its preference waits for KeepFullScreen,
        // while the switch to a window is stored at once.
        if (S().getMode() != e.mode) {
            S().setMode(e.mode);
            if (e.mode == GR_MODE_FULLSCREEN)
                mask |= 2;
            else
                PrefSetFlag(PREF_FLAG_WINDOWED, e.mode == GR_MODE_WINDOWED);
        }
        const uint32_t value = CtlDropListGetItemData(Child(DLG_OPT_GR_MULTISAMPLE), multisample);
        // Values 2 to 5 become levels 1 to 4. Off and FXAA both give level 0, because FXAA is
        // handled through the post-process flag below.
        const uint32_t level = value >= 2 && value <= 5 ? value - 1 : 0;
        if (level != S().getMetric(e.mode, GR_METRIC_MULTISAMPLE)) {
            S().setMetric(GR_MODE_WINDOWED, GR_METRIC_MULTISAMPLE, level);
            // Full screen keeps its own level if it does not allow multisampling; the windowed one
            // is set either way.
            if (!S().getMetric(GR_MODE_FULLSCREEN, DLG_OPT_GR_METRIC_FULLSCREEN_NO_MULTISAMPLE))
                S().setMetric(GR_MODE_FULLSCREEN, GR_METRIC_MULTISAMPLE, level);
            PrefSetEnum(PREF_ENUM_MULTI_SAMPLE, level);
        }
        // The metrics set above are put into effect here. On refusal the method leaves before
        // touching the effects, and bit 1 joins whatever was already in the mask.
        if (!S().update())
            return mask | 1;
        const uint32_t effects = PrefGetPostProcMask();
        PrefSetFlag(PREF_FLAG_POST_PROC_FXAA, value == 1);
        // Post-processing is restarted only if the FXAA flag really altered the mask, and it is
        // started again only if the player has it switched on.
        if (PrefGetPostProcMask() != effects) {
            S().postProcStop();
            if (PrefGetFlag(PREF_FLAG_POST_PROCESS))
                S().postProcStart(PrefGetPostProcMask());
        }
        return mask;
    }

    // Back to the last good state; a device that refuses that too ends
    // the program.
    void Revert() {
        // Apply reads the lists, so they must hold the remembered positions first.
        RestoreRemembered();
        // Just the refusal bit is looked at. Going back may itself change a full-screen mode, but
        // that mode was good before and is not asked about again.
        if (Apply() & 1) {
            LogWrite(2, "Graphics options: the device refused the last good display mode too");
            if (S().fatalDisplayError)
                S().fatalDisplayError();
        }
    }

    // Refusal takes precedence: a mask of 3 is reverted without a question. A mask of 2 asks the
    // player, and 0 makes the new selections the last good state.
    void ApplyAndConfirm(uint32_t mask) {
        if (mask & 1) {
            Revert();
            // The dialog has a fixed child code, so one left from an earlier refusal is removed
            // first.
            if (const FrameId old = Child(DLG_OPT_GR_REFUSED))
                FrameDestroy(old);
            const FrameId dialog =
                UiMessageDialogCreate(m_frameId, DLG_OPT_GR_REFUSED, 0x88020, TextEncodeId(kTextRefused), kTextOk, 0);
            (void)dialog;
            return;
        }
        if (mask & 2) {
            // A second change while the question is open replaces the dialog and its countdown.
            // The remembered state is still the one before the first change.
            if (const FrameId old = Child(DLG_OPT_GR_CONFIRM))
                FrameDestroy(old);
            // Held in a local because its raw pointer is the create parameter and has to be valid
            // throughout FrameCreate.
            const std::u16string text = TextEncodeId(kTextConfirm);
            const FrameId dialog =
                FrameCreate(m_frameId, 0x20, DLG_OPT_GR_CONFIRM, DlgTimeoutProc, uintptr_t(text.c_str()), nullptr);
            FrameSubclass(dialog, UiCtlDlgProc, 0);
            DlgMsgSetCaption(dialog, DLG_MSG_MSG_SET_NO_TEXT, TextEncodeId(kTextRevert));
            DlgMsgSetCaption(dialog, DLG_MSG_MSG_SET_YES_TEXT, TextEncodeId(kTextKeep));
            // The countdown starts after the captions are set, so the player has the complete
            // question from the first second.
            DlgTimeoutStart(dialog, DLG_OPT_GR_CONFIRM_SECONDS);
            return;
        }
        // While a new mode waits for the player, the last good state stays
        // the one before it.
        if (!Child(DLG_OPT_GR_CONFIRM))
            Remember();
    }

    // A full-screen mode the player kept is the one the next start uses.
    void KeepFullScreen() const {
        // The question may be answered after the device has left full screen; there is then no
        // full-screen mode to store.
        if (S().getMode() != GR_MODE_FULLSCREEN)
            return;
        PrefSetFlag(PREF_FLAG_WINDOWED, 0);
        // The size is taken from the device rather than from the list, so what is stored is the
        // mode in use.
        PrefSetValue(PREF_VALUE_SCREEN_SIZE_X, S().getMetric(GR_MODE_FULLSCREEN, GR_METRIC_WIDTH));
        PrefSetValue(PREF_VALUE_SCREEN_SIZE_Y, S().getMetric(GR_MODE_FULLSCREEN, GR_METRIC_HEIGHT));
    }

    // Sets the running game and the matching preference in pairs, so the preset works at once and
    // also at the next start. Position 0, for example, turns post-processing off and reduces the
    // texture detail by one step.
    void ApplyPreset(const Preset& p) const {
        S().mapPrefSet(2, p.terrain);
        PrefSetEnum(PREF_ENUM_TERRAIN_QUALITY, p.terrain);
        S().mapPrefSet(1, p.reflections);
        PrefSetEnum(PREF_ENUM_REFLECTIONS, p.reflections);
        SetBothModes(GR_METRIC_SHADER_QUALITY, p.terrain);
        PrefSetEnum(PREF_ENUM_SHADER_QUALITY, p.terrain);
        SetBothModes(GR_METRIC_TEX_FILTER, p.filter);
        PrefSetValue(PREF_VALUE_TEX_FILTER_MODE, p.filter);
        S().setShadowQuality(p.shadows);
        PrefSetEnum(PREF_ENUM_SHADOW_QUALITY, p.shadows);
        SetBothModes(GR_METRIC_TEXTURE_LOD, p.textureLod);
        PrefSetValue(PREF_VALUE_TEXTURE_LOD, p.textureLod);
        // The effect mask says which effects to run, and the preset decides whether they run at
        // all. The mask itself is not changed.
        if (p.postProcess)
            S().postProcStart(PrefGetPostProcMask());
        else
            S().postProcStop();
        PrefSetFlag(PREF_FLAG_POST_PROCESS, p.postProcess);
        PrefSetFlag(kPrefFlagPlayerResolution, p.playerResolution);
        // Comes last, after the terrain and reflection values it is to apply have been set.
        S().mapApplyTerrainPrefs();
    }

    // Built once in OnCreate and not changed afterwards; the positions in the resolution list are
    // indexes into its modes.
    DlgOptGrModeList m_list;
    uint32_t m_rowIndex[6] = {};
    // Set while a relayout timer is running, so that further resizes do not start another.
    bool m_relayoutPending = false;
};

}  // namespace

int32_t DlgOptGrProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<GrPage>(hdr, data, out);
}
