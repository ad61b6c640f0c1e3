// The sound page of the options window (see DlgOptPages.h).
#include "Game/Ui/Dialog/DlgOptPages.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Sound/Artistry/Artistry.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Text/Text.h"
#include "Game/Param/Param.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlInstance.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiTip.h"

#include <string>

namespace {

// Builds the sound page's labels, sliders and check boxes and keeps them in step with the sound
// system and the preferences. A control's notification goes through OnNotify, which applies the
// value to the sound system and then stores it as a preference. The opposite path is
// DlgOptSoundRefresh, which sets the controls from current values once the page is built and again
// after the defaults are restored. The kVolumes table drives creation, layout, notifications,
// defaults and refresh, so the volume rows have no code of their own in these steps.
constexpr uint32_t kTextHeader = 1410;
constexpr uint32_t kTextQuality = 1414;
constexpr uint32_t kTextQualityLow = 50541;
constexpr uint32_t kTextQualityHigh = 50542;
constexpr uint32_t kTextMuteInactive = 50543;
constexpr uint32_t kTextSoftware3d = 79620;
constexpr uint32_t kTextStereo = 83476;
constexpr uint32_t kTextDevice = 83470;
constexpr uint32_t kTextDefaults = 22;
constexpr uint32_t kPluginArt = 153578;
// Child codes used only inside this page. They fill the gap between 13 and 17 in the header's
// enum, as the odd label codes 1 to 11 in kVolumes fill the gaps between the sliders; a new
// control needs a code that neither list uses.
constexpr uint32_t kQualityText = 14, kQualityLow = 15, kQualityHigh = 16;
constexpr uint32_t kPrefFlagSoundSoftware3d = PREF_FLAG_SOUND_SOFTWARE_3D;

// The volume rows: label, slider, text, sound channel (none for the
// master) and preference.
constexpr uint32_t kMaster = 0xFFFFFFFF;
// Ties one slider to the sound channel it drives and the preference that stores it. The label and
// slider fields are child codes of the page, so they must be unique among its children.
struct VolumeRow {
    uint32_t label, slider, textId, channel, pref;
};
// The table's order is the order of the rows on screen. The master row's channel is a marker and
// not a channel number, so code that walks the table has to test for kMaster before it calls
// SndSetTypeVolume or SndGetTypeVolume.
const VolumeRow kVolumes[6] = {
    {1, DLG_OPT_SOUND_MASTER, 78870, kMaster, PREF_VALUE_VOL_MASTER},
    {3, DLG_OPT_SOUND_MUSIC, 1413, SND_TYPE_MUSIC, PREF_VALUE_VOL_MUSIC},
    {5, DLG_OPT_SOUND_BACKGROUND, 1411, SND_TYPE_BACKGROUND, PREF_VALUE_VOL_BACKGROUND},
    {7, DLG_OPT_SOUND_EFFECTS, 1412, SND_TYPE_EFFECTS, PREF_VALUE_VOL_EFFECT},
    {9, DLG_OPT_SOUND_DIALOG, 38705, SND_TYPE_DIALOGUE, PREF_VALUE_VOL_DIALOG},
    {11, DLG_OPT_SOUND_INTERFACE, 38706, SND_TYPE_INTERFACE, PREF_VALUE_VOL_UI},
};

bool FmodGiven() {
    return ParamGetFlag(PARAM_FLAG_FMOD) != 0;
}

// Turns a 0 to 1 volume into the whole percent that the sliders and preferences use. The fraction
// is cut off and not rounded, so 0.5 gives 50 and 0.509 also gives 50. Zero and negative volumes
// give 0, which keeps a negative float out of the unsigned conversion.
uint32_t Percent(float volume) {
    return volume <= 0 ? 0u : uint32_t(volume * 100);
}

// The music plug-in's state as a small picture with a tip; nothing for a
// plug-in that is absent.
class PluginStatus : public UiCtlInstance {
public:
    // The image list belongs to this object and exists only if OnCreate got past its switch, hence
    // the test.
    ~PluginStatus() override {
        if (m_images)
            FrameImageListClose(m_images);
    }
    // Picks a picture and a tip from the plug-in's state at the moment of creation; a later change
    // of state is not followed here.
    void OnCreate(void*) override {
        const uint32_t state = SndPluginGetState();
        uint32_t image = 0, tip = 0;
        switch (state) {
        case SND_PLUGIN_UNUSABLE:
            image = 1, tip = 481;
            break;
        case SND_PLUGIN_READY:
            image = 3, tip = 482;
            break;
        case SND_PLUGIN_STREAMING:
            image = 0, tip = 483;
            break;
        default:
            // Leaving here keeps m_image and m_images empty. OnMeasure then reports 0 by 0 and
            // OnLayout has nothing to place, so the control stays in the page without taking room
            // of its own.
            return;
        }
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(kPluginArt, path);
        m_images = FrameImageListCreate(0, 7, 26, {64, 64}, {128, 128}, path, 4);
        m_image = FrameCreate(m_frameId, 0x280, 0, CtlImageListProc, 0, nullptr);
        CtlImageListSetImage(m_image, m_images, int32_t(image));
        FrameSetMouseFlags(m_image, 16, 0);
        const std::u16string text = TextEncodeId(tip);
        // The size is in bytes and counts the terminating zero: a coded text of 10 characters is
        // passed as 22 bytes.
        FrameSetTooltip(m_image, 0, UiTipProc, reinterpret_cast<uintptr_t>(text.c_str()),
                        uint32_t((text.size() + 1) * sizeof(char16_t)));
    }
    void OnMeasure(void* data) override {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired)
            return;
        // The picture's own size within the available space becomes the size of this control.
        const MathVec2 size = m_image ? FrameMeasure(m_image, {rec->availableWidth, rec->availableHeight})
                                      : MathVec2{0, 0};
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
    }
    void OnLayout(void* data) override {
        auto* rec = static_cast<FrameLayoutRec*>(data);
        if (rec && m_image)
            FrameSetRect(m_image, {rec->x0, rec->y0}, {rec->x1 - rec->x0, rec->y1 - rec->y0});
    }

private:
    HFrameImageList m_images = nullptr;
    FrameId m_image = 0;
};

class SoundPage : public CtlInstance {
public:
    // Creates the children under the codes that BuildLayout, OnNotify and DlgOptSoundRefresh later
    // use to find them.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId header = Text(DLG_OPT_SOUND_HEADER, kTextHeader);
        FrameSetTextStyle(header, 8);
        for (const VolumeRow& row : kVolumes) {
            Text(row.label, row.textId);
            const FrameId slider = FrameCreate(f, 0, row.slider, UiCtlSliderProc, 0, nullptr);
            // Whole percents, the same unit as the stored preference, so a slider value can be
            // saved unchanged.
            CtlSliderSetRange(slider, 0, 100);
        }
        Check(DLG_OPT_SOUND_MUTE_INACTIVE, kTextMuteInactive);
        Text(kQualityText, kTextQuality);
        Text(kQualityLow, kTextQualityLow);
        Text(kQualityHigh, kTextQualityHigh);
        CtlSliderSetRange(FrameCreate(f, 0, DLG_OPT_SOUND_QUALITY, UiCtlSliderProc, 0, nullptr), 0, 4);
        Check(DLG_OPT_SOUND_SOFTWARE_3D, kTextSoftware3d);
        Check(DLG_OPT_SOUND_STEREO, kTextStereo);
        const FrameId device = FrameCreate(f, 0x300, DLG_OPT_SOUND_DEVICE, CtlTextProc, 0, nullptr);
        // The device text is composed once, here; DlgOptSoundRefresh does not touch it.
        CtlTextSetCodedText(device, DeviceLine().c_str());
        const FrameId defaults = FrameCreate(f, 0x440300, DLG_OPT_SOUND_DEFAULTS, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(defaults, TextEncodeId(kTextDefaults));
        const FrameId status =
            FrameCreate(f, 0, DLG_OPT_SOUND_PLUGIN_STATUS, UiCtlInstanceProc<PluginStatus>, 0, u"MusicPluginStatus");
        FrameSetLayer(status, 1);
        // Has to come last, because the refresh looks the sliders and check boxes up by child code
        // and they must already exist.
        DlgOptSoundRefresh(f);
    }

    // Stacks the children in one column with half a font height between groups. Children are named
    // by code only, so a control added in OnCreate also needs an entry here to get a place.
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        const float space = FrameGetFontHeight(m_frameId) / 2;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(DLG_OPT_SOUND_HEADER, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddSpace(space, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        for (const VolumeRow& row : kVolumes) {
            layout.AddFrame(row.label, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
            layout.AddFrame(row.slider, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
            layout.AddSpace(space, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        }
        layout.AddFrame(DLG_OPT_SOUND_MUTE_INACTIVE, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        layout.AddSpace(space, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        layout.AddFrame(kQualityText, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        // A row nested in the column puts the low and high labels at the two ends above the
        // quality slider. The first EndGroup closes this row and the last one closes the column.
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(kQualityLow, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        layout.AddFrame(kQualityHigh, CLayout::PLACE_FAR, CLayout::PLACE_NEAR, true);
        layout.EndGroup();
        layout.AddFrame(DLG_OPT_SOUND_QUALITY, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddSpace(space, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        layout.AddFrame(DLG_OPT_SOUND_SOFTWARE_3D, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddSpace(space, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        layout.AddFrame(DLG_OPT_SOUND_STEREO, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        layout.AddSpace(space, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        layout.AddFrame(DLG_OPT_SOUND_DEVICE, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        layout.AddFrame(DLG_OPT_SOUND_DEFAULTS, CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true);
        layout.AddFrame(DLG_OPT_SOUND_PLUGIN_STATUS, CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true);
        layout.EndGroup();
    }

    // Returns 1 for a notification it has dealt with; anything else, including a slider's release,
    // goes on to the base class.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        const uint32_t code = rec->childCode;
        if (rec->notifyId == CTL_SLIDER_NOTIFY_CHANGED) {
            const uint32_t value = uint32_t(rec->param);
            for (const VolumeRow& row : kVolumes) {
                if (row.slider != code)
                    continue;
                if (row.channel == kMaster)
                    SndSetMasterVolume(float(value) / 100);
                else
                    SndSetTypeVolume(row.channel, float(value) / 100);
                PrefSetValue(row.pref, value);
                return 1;
            }
            if (code == DLG_OPT_SOUND_QUALITY) {
                SndSetQuality(int32_t(value));
                PrefSetValue(PREF_VALUE_SOUND_QUALITY, value);
                return 1;
            }
        }
        const bool checked = rec->notifyId == CTL_BTN_NOTIFY_CHECKED;
        if (checked || rec->notifyId == CTL_BTN_NOTIFY_UNCHECKED) {
            switch (code) {
            case DLG_OPT_SOUND_MUTE_INACTIVE:
                // The box says "mute" while the sound system and the preference say "play while
                // inactive", so the value is inverted: checking the box stores 0.
                // DlgOptSoundRefresh inverts it back.
                SndSetPlayWhileInactive(!checked);
                PrefSetFlag(PREF_FLAG_SOUND_GLOBAL_FOCUS, !checked);
                return 1;
            case DLG_OPT_SOUND_SOFTWARE_3D:
                SndSetSoftware3d(checked);
                PrefSetFlag(kPrefFlagSoundSoftware3d, checked);
                return 1;
            case DLG_OPT_SOUND_STEREO:
                SndSetForceStereo(checked);
                PrefSetFlag(PREF_FLAG_SOUND_OPTIMIZE_STEREO, checked);
                return 1;
            default:
                break;
            }
        }
        if (code == DLG_OPT_SOUND_DEFAULTS && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            RestoreDefaults();
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

private:
    FrameId Text(uint32_t code, uint32_t textId) const {
        const FrameId text = FrameCreate(m_frameId, 0x300, code, CtlTextProc, 0, nullptr);
        CtlTextSetCodedText(text, TextEncodeId(textId));
        return text;
    }
    void Check(uint32_t code, uint32_t textId) const {
        const FrameId check = FrameCreate(m_frameId, 0x10300, code, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(check, TextEncodeId(textId));
    }

    // Wraps the device's name in the device line. An OpenAL device is named by its own string,
    // other kinds by a fixed text.
    static std::u16string DeviceLine() {
        const uint32_t kind = SndGetDeviceKind();
        std::u16string name;
        if (kind == SND_DEVICE_OPENAL) {
            // The library's own name of the device it opened.
            std::u16string literal;
            // A null or empty name gives an empty literal. Going through unsigned char keeps bytes
            // from 0x80 up positive: 0xE9 becomes 0x00E9 and not 0xFFE9 where char is signed.
            for (const char* p = SndGetDeviceName(); p && *p; ++p)
                literal += char16_t(static_cast<unsigned char>(*p));
            TextCleanLiteral(literal.data());
            name = TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())});
        } else {
            name = TextEncodeId(DlgOptSoundDeviceTextId(kind));
        }
        // The name is itself a coded text by now, so it is passed as a coded parameter and not as
        // a literal.
        return TextEncode(kTextDevice, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str())});
    }

    // Resets the sound system first and then copies its values into the preferences, so the stored
    // settings match what is in force. Hardware 3-D and EAX have no control on this page but are
    // saved along with the rest.
    void RestoreDefaults() {
        SndResetDefaults();
        // Must follow the reset and precede the read-back below: with the fmod option the value
        // becomes false, and that is what gets stored.
        SndSetSoftware3d(!FmodGiven());
        PrefSetFlag(PREF_FLAG_SOUND_OPTIMIZE_STEREO, SndGetForceStereo());
        PrefSetFlag(PREF_FLAG_SOUND_HARDWARE_3D, SndGetHardware3d());
        PrefSetFlag(PREF_FLAG_SOUND_EAX, SndGetEax());
        PrefSetFlag(kPrefFlagSoundSoftware3d, SndGetSoftware3d());
        PrefSetFlag(PREF_FLAG_SOUND_GLOBAL_FOCUS, SndGetPlayWhileInactive());
        // Master is written as a plain 100 and not read back. It has to be stored before the
        // refresh, which takes the master slider's value from this preference.
        PrefSetValue(PREF_VALUE_VOL_MASTER, 100);
        for (const VolumeRow& row : kVolumes)
            if (row.channel != kMaster)
                PrefSetValue(row.pref, Percent(SndGetTypeVolume(row.channel)));
        PrefSetValue(PREF_VALUE_SOUND_QUALITY, uint32_t(SndGetQuality()));
        DlgOptSoundRefresh(m_frameId);
    }
};

}  // namespace

uint32_t DlgOptSoundDeviceTextId(uint32_t kind) {
    // Kinds 1 to 4 have texts of their own, so kind 2 gives 83473; 0, 5 and anything higher share
    // 83471.
    return kind >= 1 && kind <= 4 ? 83471 + kind : 83471;
}

// Looks the controls up by code, so it works on a page from outside the class as well as from
// within it.
void DlgOptSoundRefresh(FrameId page) {
    for (const VolumeRow& row : kVolumes) {
        const uint32_t value =
            row.channel == kMaster ? PrefGetValue(row.pref) : Percent(SndGetTypeVolume(row.channel));
        CtlSliderSetValue(FrameGetChild(page, row.slider), int32_t(value));
    }
    CtlBtnSetChecked(FrameGetChild(page, DLG_OPT_SOUND_MUTE_INACTIVE), !SndGetPlayWhileInactive());
    CtlSliderSetValue(FrameGetChild(page, DLG_OPT_SOUND_QUALITY), SndGetQuality());
    const FrameId software = FrameGetChild(page, DLG_OPT_SOUND_SOFTWARE_3D);
    CtlBtnSetChecked(software, SndGetSoftware3d());
    // With the fmod option the box stays visible but cannot be changed, which matches
    // RestoreDefaults forcing the setting off.
    FrameEnable(software, !FmodGiven());
    const FrameId stereo = FrameGetChild(page, DLG_OPT_SOUND_STEREO);
    CtlBtnSetChecked(stereo, SndGetForceStereo());
    FrameEnable(stereo, true);
}

int32_t DlgOptSoundProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<SoundPage>(hdr, data, out);
}
