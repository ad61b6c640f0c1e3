// The general page of the options window: text and audio languages, chat
// filter, clock, floater scale, camera field of view and rotation speed,
// and a column of check boxes each bound to a flag preference. Every
// change goes to its preference at once.
#include "Game/Ui/Dialog/DlgOptPages.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Lang/Lang.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Dialog/DlgLabelColumn.h"
#include "Game/Ui/Dialog/DlgOptions.h"
#include "Game/Ui/UiLanguage.h"
#include "Game/Ui/UiMessageDialog.h"

#include <algorithm>
#include <string>

// Column order is child code, frame name, text id, flag preference and inverted. An inverted box
// shows the opposite of its flag. Row 7 is inverted: with flag 21 set to 1 the box is clear, and
// ticking it stores 0. A row added here also needs its child code in kCheckOrder; otherwise
// OnCreate makes the box but BuildLayout never places it.
const DlgOptGeneralCheck kDlgOptGeneralChecks[24] = {
    {5, u"CheckHideAccountName", 79621, 107, false},
    {6, u"CheckCompassLock", 78871, 92, false},
    {7, u"CheckMouseDisableAction", 1392, 21, true},
    {8, u"CheckMouseDisableWalk", 1393, 23, true},
    {9, u"CheckMouseInvertVertical", 1394, 22, false},
    {10, u"CheckShowKoreanRatings", 73953, 18, false},
    {11, u"CheckSkillDescriptionUseConciseText", 76863, 50, false},
    {12, u"CheckIgnoreNonFriendWhispers", 100269, 85, false},
    {13, u"CheckChatTimestamps", 100271, 86, false},
    {14, u"CheckSkillEffectDisableTip", 55297, 51, false},
    {15, u"CheckSkillHotkeyDisableTip", 55110, 52, false},
    {16, u"CheckInventoryCollapseBags", 100286, 87, false},
    {17, u"CheckInventoryShowRarity", 100287, 88, false},
    {18, u"CheckNameplatesShowOther", 1476, 89, false},
    {19, u"CheckNameplatesShowTargets", 1478, 90, false},
    {20, u"CheckTargetEnableAutoForCombat", 73529, 57, false},
    {21, u"CheckTargetEnableAutoForNonCombat", 73530, 58, false},
    {22, u"CheckTargetHighlight", 1405, 59, false},
    {23, u"CheckTargetTagDistanceFadeEnable", 78225, 60, true},
    {24, u"CheckWalkDoubleTap", 1415, 66, false},
    {25, u"CheckWindowDisableClose", 55111, 69, false},
    {26, u"CheckFloaterSkillShowText", 56289, 17, false},
    {27, u"CheckDialogPinning", 79622, 103, false},
    {28, u"CheckStartMenuDragging", 79623, 105, false},
};

namespace {

constexpr uint32_t kTextHeader = 38702;
constexpr uint32_t kTextLanguageWithNative = 71289;
constexpr uint32_t kTextAudioMatchText = 56291;
constexpr uint32_t kTextRefusedLimited = 1382;
constexpr uint32_t kTextRefusedStore = 40930;
constexpr uint32_t kTextOk = 23;
// Lies above the check boxes' codes and outside the range below 32 that OnNotify watches for
// resizes, so the refusal dialog does not cause a relayout of the page.
constexpr uint32_t kChildRefusal = 40;
constexpr uint32_t kTimerRelayout = 1;
// Also the size of m_nativeNames and the upper bound for the decode cookies, so a language at or
// above it is shown without a native name.
constexpr uint32_t kNativeNames = 11;  // text languages 0..10

// The seven label-and-control rows, in layout order: label, control,
// label text, frame names.
struct Row {
    // The label and control are child codes of the page; textId is the label's text.
    uint32_t label, control, textId;
    const char16_t *labelName, *controlName;
};
// OnCreate takes the four lists' frame names from the fixed positions 0 to 3, so moving a row
// means changing those indexes too. The sliders find their names by control code instead.
const Row kRows[7] = {
    {DLG_OPT_GENERAL_LANGUAGES_TEXT, DLG_OPT_GENERAL_LANGUAGES_LIST, 1377, u"LanguagesText", u"LanguagesDropList"},
    {DLG_OPT_GENERAL_AUDIO_TEXT, DLG_OPT_GENERAL_AUDIO_LIST, 56290, u"LanguagesAudioText", u"LanguagesAudioDropList"},
    {DLG_OPT_GENERAL_FILTER_TEXT, DLG_OPT_GENERAL_FILTER_LIST, 1378, u"FilterText", u"FilterDropList"},
    {DLG_OPT_GENERAL_CLOCK_TEXT, DLG_OPT_GENERAL_CLOCK_LIST, 78873, u"ClockText", u"ClockDropList"},
    {DLG_OPT_GENERAL_FLOATER_TEXT, DLG_OPT_GENERAL_FLOATER_SLIDER, 31686, u"FloaterScaleLabel", u"FloaterScaleSlider"},
    {DLG_OPT_GENERAL_FOV_TEXT, DLG_OPT_GENERAL_FOV_SLIDER, 100272, u"CameraFovLabel", u"CameraFovSlider"},
    {DLG_OPT_GENERAL_ROTATE_TEXT, DLG_OPT_GENERAL_ROTATE_SLIDER, 100273, u"CameraRotateLabel", u"CameraRotateSlider"},
};

// The sliders: child, range and value preference.
struct SliderRow {
    // The range limits are cast to uint32_t when the stored preference is clamped, so neither may
    // be negative.
    uint32_t child;
    int32_t min, max;
    uint32_t pref;
};
// The rotation speed is kept in percent: 25 to 175 reaches the camera hook as 0.25 to 1.75. The
// field of view is passed on unscaled.
const SliderRow kSliders[3] = {
    {DLG_OPT_GENERAL_FLOATER_SLIDER, 0, 100, PREF_VALUE_FLOATER_SCALE},
    {DLG_OPT_GENERAL_FOV_SLIDER, 50, 100, PREF_VALUE_CAMERA_FOV},
    {DLG_OPT_GENERAL_ROTATE_SLIDER, 25, 175, PREF_VALUE_CAMERA_ROTATION_SPEED},
};

// The check boxes' order in the layout.
const uint32_t kCheckOrder[24] = {5, 6, 8, 9, 24, 7, 22, 25, 15, 14, 26, 20, 21, 23, 11, 12, 13, 16, 17, 18, 19, 10, 27, 28};

// A null result tells OnNotify that the sender is not a check box, and the notice then goes on to
// the lists and sliders.
const DlgOptGeneralCheck* FindCheck(uint32_t childCode) {
    for (const DlgOptGeneralCheck& c : kDlgOptGeneralChecks)
        if (c.childCode == childCode)
            return &c;
    return nullptr;
}

// Without the hook the result is -1, which equals none of the territories tested in OnCreate: the
// filter list stays enabled and the Korean ratings box is not made.
int32_t AccountTerritory() {
    const DlgOptionsHooks& hooks = DlgOptionsGetHooks();
    return hooks.getAccountTerritory ? hooks.getAccountTerritory() : -1;
}

// Folds a negative language into one unsigned value, so that callers can compare the result
// directly with a list's item data.
uint32_t CurrentLanguage(uint32_t use) {
    const int32_t language = UiLanguageGet(use);
    return language < 0 ? 0xFFFFFFFFu : uint32_t(language);
}

// Explains to the player why a language could not be set. A reason other than the two known ones
// has no text, so nothing is shown and a dialog from an earlier refusal stays as it is.
void ShowRefusal(FrameId frameId, uint32_t language, uint32_t reason) {
    const uint32_t textId = reason == UI_LANGUAGE_REFUSED_LIMITED ? kTextRefusedLimited
                            : reason == UI_LANGUAGE_REFUSED_STORE ? kTextRefusedStore
                                                                  : 0;
    if (!textId)
        return;
    // Both refusals use the same child code, so the earlier dialog has to go before a new one
    // takes its place.
    if (const FrameId old = FrameGetChild(frameId, kChildRefusal))
        FrameDestroy(old);
    // The encoded name is kept in a local because the parameter below takes a raw pointer into it,
    // which must stay valid until TextEncode returns.
    const std::u16string name = TextEncodeId(LangGetTextId(language));
    const std::u16string text = TextEncode(textId, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str())});
    UiMessageDialogCreate(frameId, kChildRefusal, DLG_MSG_STYLE_ICON_1 | DLG_MSG_STYLE_BTN_OK | 0x20, text.c_str(),
                          kTextOk, 0);
}

// The controls are filled from the preferences in OnCreate, and from then on OnNotify carries the
// player's changes back. The language lists are the exception in timing: they start disabled, and
// OnTextDecoded enables them once the native names are in. A child's resize leads through a timer
// to Relayout, which rebuilds the layout and with it the label column.
class GeneralPage : public CtlInstance {
public:
    // Creates the children first and fills them afterwards, since the filling code finds the lists
    // by child code. The order of creation does not decide the order on screen; BuildLayout does
    // that.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId header = FrameCreate(f, 0, DLG_OPT_GENERAL_HEADER, CtlTextProc, 0, u"HeaderText");
        CtlTextSetCodedText(header, TextEncodeId(kTextHeader));
        FrameSetTextStyle(header, 8);
        for (const Row& row : kRows) {
            // This compares the numeric child codes, so the style depends on the labels' codes in
            // the header staying in order up to the clock's.
            const uint32_t labelStyle = row.label <= DLG_OPT_GENERAL_CLOCK_TEXT ? 0x20000 : 0;
            const FrameId label = FrameCreate(f, labelStyle, row.label, CtlTextProc, 0, row.labelName);
            CtlTextSetCodedText(label, TextEncodeId(row.textId));
        }
        // The language lists wait for the native names.
        FrameCreate(f, FRAME_STYLE_DISABLED, DLG_OPT_GENERAL_LANGUAGES_LIST, UiCtlDropListProc, 0,
                    kRows[0].controlName);
        FrameCreate(f, FRAME_STYLE_DISABLED, DLG_OPT_GENERAL_AUDIO_LIST, UiCtlDropListProc, 0, kRows[1].controlName);
        const int32_t territory = AccountTerritory();
        // In these two territories the player can see the filter level but not change it: the list
        // is disabled here, yet still filled and selected below.
        const bool filterFixed = territory == 5 || territory == 6;
        FrameCreate(f, filterFixed ? uint32_t(FRAME_STYLE_DISABLED) : 0u, DLG_OPT_GENERAL_FILTER_LIST, UiCtlDropListProc, 0,
                    kRows[2].controlName);
        FrameCreate(f, 0, DLG_OPT_GENERAL_CLOCK_LIST, UiCtlDropListProc, 0, kRows[3].controlName);
        for (const SliderRow& s : kSliders) {
            const char16_t* name = nullptr;
            // Looks up the frame name by control code, because kSliders does not carry one. A
            // slider missing from kRows would be created with a null name.
            for (const Row& row : kRows)
                if (row.control == s.child)
                    name = row.controlName;
            const FrameId slider = FrameCreate(f, 0, s.child, UiCtlSliderProc, 0, name);
            CtlSliderSetRange(slider, s.min, s.max);
            // A stored value outside the range is pulled to the nearest end for display: a field
            // of view of 120 shows as 100, and 0 shows as 50. The preference itself is left alone
            // until the player moves the slider.
            CtlSliderSetValue(slider, int32_t(std::clamp(PrefGetValue(s.pref), uint32_t(s.min), uint32_t(s.max))));
        }
        for (const DlgOptGeneralCheck& c : kDlgOptGeneralChecks) {
            // BuildLayout checks whether a box exists before placing it, so leaving this one out
            // needs no change there.
            if (c.childCode == DLG_OPT_GENERAL_CHECK_KOREAN_RATINGS && territory != 1)
                continue;
            const FrameId check = FrameCreate(f, CTL_BTN_STYLE_CHECK, c.childCode, UiCtlBtnProc, 0, c.name);
            CtlBtnSetCodedText(check, TextEncodeId(c.textId));
            // The comparison flips the flag for inverted boxes: flag 1 with inverted true gives
            // true != true, so the box is clear. OnNotify applies the same rule in the other
            // direction.
            CtlBtnSetChecked(check, (PrefGetFlag(c.flag) != 0) != c.inverted);
        }

        // The native name of each text language, decoded in that language.
        const unsigned current = TextGetLanguage();
        // The test runs before the decrement, so the body sees 10 down to 0 and the unsigned
        // counter does not wrap inside the loop.
        for (uint32_t language = kNativeNames; language-- > 0;) {
            TextSetLanguage(language);
            // The language doubles as the cookie, which is how OnTextDecoded knows where to put
            // the result.
            FrameDecodeText(f, TextEncodeId(LangGetTextId(language)), language);
        }
        // The loop ends with language 0 set; without this line the whole interface would be left
        // in it.
        TextSetLanguage(current);

        const FrameId clock = FrameGetChild(f, DLG_OPT_GENERAL_CLOCK_LIST);
        // The position in the list is the stored clock mode, so these texts must stay in this
        // order. The item data is not read back on this page.
        for (uint32_t textId : {78874u, 78875u, 78876u})
            CtlDropListAddItem(clock, TextEncodeId(textId), textId);
        // Guards against a stored mode past the last item: 7 would select item 2.
        CtlDropListSelect(clock, std::min(PrefGetValue(PREF_VALUE_CLOCK_MODE), 2u));
        const FrameId filter = FrameGetChild(f, DLG_OPT_GENERAL_FILTER_LIST);
        for (uint32_t textId : {1379u, 1380u, 1381u})
            CtlDropListAddItem(filter, TextEncodeId(textId), textId);
        // As with the clock, the position is the level, limited to the three items just added.
        CtlDropListSelect(filter, std::min(PrefGetChatFilterLevel(), 2u));
        // Shows the names available so far. The lists are filled again when the set of native
        // names is complete.
        FillLanguageLists();
        FrameRegisterMsg(f, FRAME_MSG_TEXT_RELOAD);
    }

    // Cancels the native-name decodes that may still be under way and undoes the registration made
    // in OnCreate.
    void OnDestroy(const FrameMsgHdr& hdr) {
        FrameTextCancelDecodes(hdr.frameId);
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TEXT_RELOAD);
    }

    // Runs again at every Relayout, so it must not depend on anything left over from an earlier
    // pass.
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        // The column holds elements of the previous layout, which Relayout has cleared by now.
        // They must be dropped before the new ones are added.
        m_labels.Reset();
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(DLG_OPT_GENERAL_HEADER, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddSpace(3, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        for (const Row& row : kRows) {
            layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
            // The label's element is also handed to the column, so that Fit can give the seven
            // labels one common width and the controls line up.
            m_labels.Add(row.label, layout.AddFrame(row.label, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true));
            layout.AddFrame(row.control, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
            layout.EndGroup();
        }
        for (uint32_t code : kCheckOrder) {
            // A box that was not created, such as the Korean ratings one outside territory 1, is
            // skipped together with the space above it.
            if (!FrameGetChild(m_frameId, code))
                continue;
            layout.AddSpace(3, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
            layout.AddFrame(code, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        }
        layout.EndGroup();
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The label widths have to be settled before the base class measures, or the page would be
        // measured with the old column. OnLayout does the same for the same reason.
        m_labels.Fit(m_frameId);
        return CtlInstance::OnMeasure(hdr, rec);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        m_labels.Fit(m_frameId);
        return CtlInstance::OnLayout(hdr, rec);
    }

    // Returns 1 for notices the page has dealt with and passes the rest to the base. Lists and
    // sliders count as dealt with even when the notice is of a kind that is ignored here.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->notifyId == FRAME_NOTIFY_RESIZE) {
            // A text change can resize many children at once. The first notice starts the timer
            // and the flag swallows the others, so they share one relayout, done after the notices
            // rather than in the middle of them.
            if (rec->childCode < 32 && !m_relayoutPending) {
                m_relayoutPending = true;
                FrameSetTimer(m_frameId, kTimerRelayout, 0);
            }
            return FrameCallBase(hdr, rec, out);
        }
        const uint32_t code = rec->childCode;
        if (const DlgOptGeneralCheck* check = FindCheck(code)) {
            if (rec->notifyId == CTL_BTN_NOTIFY_CHECKED || rec->notifyId == CTL_BTN_NOTIFY_UNCHECKED) {
                const bool checked = rec->notifyId == CTL_BTN_NOTIFY_CHECKED;
                // The inverse of the rule in OnCreate: ticking an inverted box stores true !=
                // true, which is 0, and clearing it stores 1.
                PrefSetFlag(check->flag, checked != check->inverted);
                return 1;
            }
            return FrameCallBase(hdr, rec, out);
        }
        switch (code) {
        case DLG_OPT_GENERAL_CLOCK_LIST:
            // The parameter is the item's position, which is also the stored mode; the upper bound
            // keeps a value without an item out of the preference.
            if (rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT && rec->param <= 2)
                PrefSetValue(PREF_VALUE_CLOCK_MODE, uint32_t(rec->param));
            return 1;
        case DLG_OPT_GENERAL_FILTER_LIST:
            if (rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT && rec->param <= 2) {
                PrefSetChatFilterLevel(uint32_t(rec->param));
                // The level is read back rather than copied from the notice, so that listeners are
                // told what the preference now holds.
                uint32_t level = PrefGetChatFilterLevel();
                FrameBroadcast(UI_MSG_CHAT_FILTER_CHANGED, &level, nullptr);
            }
            return 1;
        case DLG_OPT_GENERAL_LANGUAGES_LIST:
            if (rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT)
                OnTextLanguageChosen(uint32_t(rec->param));
            return 1;
        case DLG_OPT_GENERAL_AUDIO_LIST:
            if (rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT)
                OnAudioLanguageChosen(uint32_t(rec->param));
            return 1;
        case DLG_OPT_GENERAL_FLOATER_SLIDER:
        case DLG_OPT_GENERAL_FOV_SLIDER:
        case DLG_OPT_GENERAL_ROTATE_SLIDER:
            // The value is stored when the movement ends, so the positions passed on the way do
            // not reach the preference or the camera.
            if (rec->notifyId == CTL_SLIDER_NOTIFY_ENDED)
                OnSliderSet(code, uint32_t(rec->param));
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }

    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (rec && rec->id == kTimerRelayout) {
            Relayout();
            return 1;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        // The names depend on the current text language, so the items are made anew before the
        // layout that may have to fit wider labels.
        FillLanguageLists();
        Relayout();
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        // Cookies from 0 to 10 belong to the native names; anything else, or a decode without
        // text, is left to the base.
        if (!rec || rec->cookie >= kNativeNames || !rec->text)
            return FrameCallBase(hdr, rec, nullptr);
        m_nativeNames[rec->cookie] = rec->text;
        // Decodes may arrive in any order, so completeness is judged by the contents. One empty
        // name is enough to keep both lists disabled.
        if (std::all_of(std::begin(m_nativeNames), std::end(m_nativeNames),
                        [](const std::u16string& s) { return !s.empty(); })) {
            FrameEnable(FrameGetChild(m_frameId, DLG_OPT_GENERAL_LANGUAGES_LIST), true);
            FrameEnable(FrameGetChild(m_frameId, DLG_OPT_GENERAL_AUDIO_LIST), true);
            FillLanguageLists();
        }
        return 1;
    }

private:
    // The old layout must be cleared before BuildLayout adds to it. The pending flag is reset
    // last, so resize notices that arrive while it is still set start no further timer.
    void Relayout() {
        m_layout.Clear();
        BuildLayout(m_layout);
        FrameQueueLayout(m_frameId);
        FrameInvalidateLayout(m_frameId);
        m_relayoutPending = false;
    }

    // Adds the native name to a language other than the current one, so that a player who cannot
    // read the present language can still find his own. The current language, a language without a
    // native name, or one still undecoded gets the plain name.
    std::u16string DisplayName(uint32_t language) const {
        const std::u16string name = TextEncodeId(LangGetTextId(language));
        // The range test has to come first, because it protects the array access at the end of the
        // condition.
        if (language < kNativeNames && language != CurrentLanguage(UI_LANGUAGE_USE_TEXT) &&
            !m_nativeNames[language].empty()) {
            // The translated name is still encoded and goes in as a coded parameter, while the
            // native name was decoded earlier and goes in as plain text.
            return TextEncode(kTextLanguageWithNative, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str()),
                                                        TextParam::Str(TEXT_PARAM_LITERAL1 + 1,
                                                                       m_nativeNames[language].c_str())});
        }
        return name;
    }

    // Selects the first item with this data. Without a match the present selection stays, so the
    // result depends on what was selected before.
    static void SelectValue(FrameId list, uint32_t value) {
        const uint32_t count = CtlDropListGetCount(list);
        for (uint32_t i = 0; i < count; ++i) {
            if (CtlDropListGetItemData(list, i) == value) {
                CtlDropListSelect(list, i);
                return;
            }
        }
    }

    void FillLanguageLists() {
        const FrameId text = FrameGetChild(m_frameId, DLG_OPT_GENERAL_LANGUAGES_LIST);
        const FrameId audio = FrameGetChild(m_frameId, DLG_OPT_GENERAL_AUDIO_LIST);
        CtlDropListClear(text);
        CtlDropListClear(audio);
        // This item must stay first: other code on the page selects position 0 to mean that the
        // audio follows the text.
        CtlDropListAddItem(audio, TextEncodeId(kTextAudioMatchText), DLG_OPT_AUDIO_MATCH_TEXT);
        const uint32_t textAllowed = UiLanguageAllowedMask(UI_LANGUAGE_USE_TEXT);
        const uint32_t audioAllowed = UiLanguageAllowedMask(UI_LANGUAGE_USE_AUDIO);
        for (uint32_t i = 0; i < LangGetEnumCount(); ++i) {
            const uint32_t language = LangGetEnum(i);
            // Left out before the masks are tested, so the limited language is not offered even if
            // its bit is set.
            if (language == UI_LANGUAGE_LIMITED || language >= UI_LANGUAGES)
                continue;
            // Bit n of a mask stands for language n; a mask of 5, for example, offers languages 0
            // and 2. A language may appear in one list and not in the other.
            if (textAllowed & (1u << language))
                CtlDropListAddItem(text, DisplayName(language).c_str(), language);
            if (audioAllowed & (1u << language))
                CtlDropListAddItem(audio, DisplayName(language).c_str(), language);
        }
        // Refilling loses the old items, so the selections are derived again from the languages in
        // use and the match flag.
        SelectValue(text, CurrentLanguage(UI_LANGUAGE_USE_TEXT));
        if (PrefGetFlag(PREF_FLAG_LANGUAGE_AUDIO_MATCH_TEXT))
            CtlDropListSelect(audio, 0);
        else
            SelectValue(audio, CurrentLanguage(UI_LANGUAGE_USE_AUDIO));
    }

    // Sets the new text language, or puts the list back and explains the refusal. A position past
    // the end and the language already in use are both ignored.
    void OnTextLanguageChosen(uint32_t index) {
        const FrameId list = FrameGetChild(m_frameId, DLG_OPT_GENERAL_LANGUAGES_LIST);
        if (index >= CtlDropListGetCount(list))
            return;
        const uint32_t language = CtlDropListGetItemData(list, index);
        if (language == CurrentLanguage(UI_LANGUAGE_USE_TEXT))
            return;
        uint32_t reason = 0;
        if (UiLanguageSet(language, UI_LANGUAGE_USE_TEXT, &reason)) {
            // While the audio follows the text, it is moved to the same language straight after
            // the text was accepted.
            if (PrefGetFlag(PREF_FLAG_LANGUAGE_AUDIO_MATCH_TEXT))
                UiLanguageSet(language, UI_LANGUAGE_USE_AUDIO, &reason);
            return;
        }
        // The list already shows the refused item, so it must be set back to the language still in
        // use.
        SelectValue(list, CurrentLanguage(UI_LANGUAGE_USE_TEXT));
        ShowRefusal(m_frameId, language, reason);
    }

    // One list controls two things, the match flag and the audio language. With text 0, audio 0
    // and the flag set, choosing language 1 clears the flag and sets the audio to 1.
    void OnAudioLanguageChosen(uint32_t index) {
        const FrameId list = FrameGetChild(m_frameId, DLG_OPT_GENERAL_AUDIO_LIST);
        if (index >= CtlDropListGetCount(list))
            return;
        const uint32_t data = CtlDropListGetItemData(list, index);
        const bool match = data == DLG_OPT_AUDIO_MATCH_TEXT;
        const bool wasMatching = PrefGetFlag(PREF_FLAG_LANGUAGE_AUDIO_MATCH_TEXT) != 0;
        if (wasMatching && match)
            return;
        PrefSetFlag(PREF_FLAG_LANGUAGE_AUDIO_MATCH_TEXT, match);
        // The match item has no language of its own, so the text's is used in its stead.
        const uint32_t wanted = match ? CurrentLanguage(UI_LANGUAGE_USE_TEXT) : data;
        // Sometimes just the flag changes: if the audio followed text language 0 and the player
        // picks language 0 itself, the audio need not be set again.
        if (wanted == CurrentLanguage(UI_LANGUAGE_USE_AUDIO))
            return;
        uint32_t reason = 0;
        if (UiLanguageSet(wanted, UI_LANGUAGE_USE_AUDIO, &reason))
            return;
        if (wasMatching) {
            PrefSetFlag(PREF_FLAG_LANGUAGE_AUDIO_MATCH_TEXT, 1);
            CtlDropListSelect(list, 0);
        } else {
            SelectValue(list, CurrentLanguage(UI_LANGUAGE_USE_AUDIO));
        }
        ShowRefusal(m_frameId, wanted, reason);
    }

    // Stores the value and passes camera changes on at once. The hooks are optional; without one
    // the preference is still written.
    static void OnSliderSet(uint32_t code, uint32_t value) {
        const DlgOptionsHooks& hooks = DlgOptionsGetHooks();
        switch (code) {
        case DLG_OPT_GENERAL_FLOATER_SLIDER:
            PrefSetValue(PREF_VALUE_FLOATER_SCALE, value);
            break;
        case DLG_OPT_GENERAL_FOV_SLIDER:
            PrefSetValue(PREF_VALUE_CAMERA_FOV, value);
            if (hooks.setCameraFov)
                hooks.setCameraFov(float(value));
            break;
        case DLG_OPT_GENERAL_ROTATE_SLIDER:
            PrefSetValue(PREF_VALUE_CAMERA_ROTATION_SPEED, value);
            if (hooks.setCameraRotationSpeed)
                hooks.setCameraRotationSpeed(float(value) / 100);
            break;
        default:
            break;
        }
    }

    // Indexed by language; an empty string means that the name has not been decoded yet.
    std::u16string m_nativeNames[kNativeNames];
    // True from the first resize notice until Relayout has run.
    bool m_relayoutPending = false;
    // The 10 is the room added to the widest label's width.
    DlgLabelColumn m_labels{10, 1e9f};  // the rows' labels
};

}  // namespace

int32_t DlgOptGeneralProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<GeneralPage>(hdr, data, out);
}
