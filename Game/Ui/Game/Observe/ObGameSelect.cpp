// The observer game browser, its auto-observe control, the observer context
// and the camera panel (see ObGameSelect.h).
#include "Game/Ui/Game/Observe/ObGameSelect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlHideUi.h"
#include "Game/Ui/Controls/UiCtlPages.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Camera/GmCam.h"
#include "Game/Ui/Game/Observe/ObGameList.h"
#include "Game/Ui/Game/Observe/ObGameRules.h"
#include "Game/Ui/Game/Observe/ObPicker.h"
#include "Game/Ui/Game/Observe/ObWorld.h"
#include "Game/Ui/UiPlaces.h"

namespace {

// Runs the browser window, the auto-observe control inside it and the camera panel, each a
// CtlInstance class behind one of the Proc functions near the end. The window asks the world for
// the list on a timer; when the list broadcast arrives, Refresh compares the table's keys with the
// listed ones, sends the differences to the game list and hands the open and collapsed games to
// the picker. The auto-observe control only counts and notifies the window at zero, and the window
// then observes the picker's choice or sends a restart. One observe request at a time is tracked
// by m_pending until the state broadcast.
constexpr uint32_t kTextTitle = 831, kTextEmpty = 832, kTextClose = 40;
constexpr uint32_t kTextAuto = 50512, kTextCountdown = 50511, kTextSpace = 8, kTextMinSec = 1130;
constexpr uint32_t kTextCamera = 828;
constexpr uint32_t kButtonStyles = 0x40100, kCheckStyles = 0x10300;
constexpr uint32_t kTimer = 0;
constexpr uint32_t kFill = 96, kTop = 304, kBottomRight = 137, kTopLeft = 276;
constexpr uint32_t kCameraModeObserver = 8;
constexpr float kButtonWidth = 120, kCameraPanelWidth = 130;

// A message's data is a pointer, so a key travels as the pointer's value; the receiver has to turn
// it back into a number and must not dereference it.
void* V(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

bool s_context = false;

class AutoObserve : public CtlInstance {
public:
    // Seconds relative to the end: it starts at -15 and climbs, so reaching zero is the end of the
    // countdown.
    float m_t = -OB_AUTO_SECONDS;
    // Mirrors whether the frame is registered for ticks, which lets Tick keep registering and
    // unregistering strictly paired.
    bool m_ticking = false;

    // The countdown text doubles as the on/off state: the child exists while the automatic mode is
    // on, and 0 here means off.
    FrameId Countdown() const { return FrameGetChild(m_frameId, OB_AUTO_CODE_COUNTDOWN); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId check =
            FrameCreate(hdr.frameId, kCheckStyles, OB_AUTO_CODE_CHECK, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(check, TextEncodeId(kTextAuto));
        // Restores the saved choice. Switch builds the text and starts the ticks; should it run
        // twice, the second call finds the text present and only writes the flag again.
        if (PrefGetFlag(OB_PREF_FLAG_AUTO)) {
            CtlBtnSetChecked(check, true);
            Switch(true);
        }
    }
    void OnDestroy(const FrameMsgHdr&) { Tick(false); }

    // Repeated calls with the same value do nothing, so callers need not know whether the
    // countdown is already running.
    void Tick(bool on) {
        if (on == m_ticking)
            return;
        m_ticking = on;
        if (on)
            FrameRegisterMsg(m_frameId, FRAME_MSG_TICK);
        else
            FrameUnregisterMsg(m_frameId, FRAME_MSG_TICK);
    }
    void Write() {
        if (const FrameId text = Countdown())
            CtlTextSetCodedText(text, ObAutoCountdownText(m_t));
    }
    // Turns the mode on or off by making or destroying the countdown text. The comparison with the
    // existing child makes a repeated call harmless: a running countdown is not set back to -15,
    // only the preference is written again.
    void Switch(bool on) {
        if (on != (Countdown() != 0)) {
            if (on) {
                m_t = -OB_AUTO_SECONDS;
                Tick(true);
                const FrameId text =
                    FrameCreate(m_frameId, 0x24300, OB_AUTO_CODE_COUNTDOWN, CtlTextProc, 0, nullptr);
                FrameSetTextStyle(text, 7);
                Write();
            } else {
                FrameDestroy(Countdown());
                Tick(false);
            }
            // The control is taller with the countdown than without it, so its layout has to be
            // done again.
            FrameQueueLayout(m_frameId);
        }
        PrefSetFlag(OB_PREF_FLAG_AUTO, on ? 1 : 0);
    }

    int32_t OnTick(const FrameMsgHdr&, FrameTickRec* rec) {
        if (!rec || !m_ticking)
            return 1;
        // Whole seconds are compared so that the text is rewritten about once a second and not on
        // each tick. From -15, a tick of 0.016 s gives -14.984, whose floor is still -15; the text
        // changes once -14 is reached.
        const float before = std::floor(m_t);
        m_t += rec->smoothed;
        const float now = std::floor(m_t);
        if (now != before)
            Write();
        // The ticks stop before the notification goes out, because the parent may answer it with
        // OB_AUTO_MSG_RESTART. In the other order the restart's Tick(true) would find m_ticking
        // still set and do nothing, and the Tick(false) after it would leave the countdown dead.
        if (now >= 0) {
            Tick(false);
            FrameNotify(m_frameId, OB_AUTO_NOTIFY_ENDED, 0, nullptr);
        }
        return 1;
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || rec->childCode != OB_AUTO_CODE_CHECK)
            return FrameCallBase(hdr, rec, out);
        if (rec->notifyId == CTL_BTN_NOTIFY_CHECKED)
            Switch(true);
        else if (rec->notifyId == CTL_BTN_NOTIFY_UNCHECKED)
            Switch(false);
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId != OB_AUTO_MSG_RESTART)
            return FrameCallBase(hdr, data, out);
        // A restart means something only while the mode is on; with the box unticked the message
        // is swallowed. It works both on a countdown that ended and on one still running, which
        // merely goes back to -15.
        if (Countdown()) {
            m_t = -OB_AUTO_SECONDS;
            Tick(true);
            Write();
        }
        return 1;
    }
    // Stacks the check box, a gap of one font height and the countdown text. OnMeasure adds up the
    // same three parts, so a change to one needs the same change in the other.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        FramePlaceInMargins(FrameGetChild(m_frameId, OB_AUTO_CODE_CHECK), kTop, &margins, nullptr);
        if (const FrameId text = Countdown()) {
            FrameMarginsInset(FrameGetFontHeight(m_frameId), FRAME_MARGIN_EDGE_Y1, &margins);
            FramePlaceInMargins(text, kTop, &margins, nullptr);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The base runs first and its result is returned, but both desired sizes are then
        // overwritten: the full available width and the height of the children.
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        float height = FrameMeasure(FrameGetChild(m_frameId, OB_AUTO_CODE_CHECK), {rec->availableWidth, 0}).y;
        if (const FrameId text = Countdown())
            height += FrameGetFontHeight(m_frameId) + FrameMeasure(text, {rec->availableWidth, 0}).y;
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = height;
        return result;
    }
};

class Window : public CtlInstance {
public:
    // True from the moment a request goes out until UI_MSG_OBSERVE_STATE arrives; it holds the
    // observe button off in between, even if the selection changes.
    bool m_pending = false;
    // The key of the selected game. 0 means none, so a game with key 0 could not be observed.
    uint32_t m_selected = 0;
    // The last refresh's listed and table keys, in their order, and their difference.
    std::vector<uint32_t> m_diffListed, m_diffTable;
    // Holds only for exactly the key lists in m_diffListed and m_diffTable; the three have to be
    // replaced together.
    ObKeyDiff m_diff;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    FrameId List() const { return Child(OB_SELECT_CODE_LIST); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        CtlTextSetCodedText(FrameCreate(f, 0x100, OB_SELECT_CODE_TITLE, CtlTextProc, 0, nullptr),
                            TextEncodeId(kTextTitle));
        // The list starts hidden and the empty message visible; Refresh swaps them once the table
        // has games.
        FrameShow(FrameCreate(f, 0, OB_SELECT_CODE_LIST, ObGameListProc, 0, nullptr), false);
        const FrameId empty = FrameCreate(f, 0x20000, OB_SELECT_CODE_EMPTY, UiCtlViewProc, 0, nullptr);
        CtlTextMlSetCodedText(CtlViewCreateContent(empty, 0, CtlTextMlProc, 0), TextEncodeId(kTextEmpty));
        CtlBtnSetCodedText(FrameCreate(f, kButtonStyles, OB_SELECT_CODE_CLOSE, UiCtlBtnProc, 0, nullptr),
                           TextEncodeId(kTextClose));
        const FrameId observe =
            FrameCreate(f, kButtonStyles, OB_SELECT_CODE_OBSERVE, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(observe, TextEncodeId(OB_SELECT_TITLE));
        FrameEnable(observe, false);
        FrameCreate(f, 0x100, OB_SELECT_CODE_AUTO, ObAutoObserveProc, 0, nullptr);
        // The window listens before it calls requestList at the end of this method, so even an
        // answer given within that call would not be missed.
        FrameRegisterMsg(f, UI_MSG_OBSERVE_STATE);
        FrameRegisterMsg(f, UI_MSG_OBSERVE_LIST);
        FrameRegisterMsg(f, FRAME_MSG_TICK);
        m_selected = 0;
        FrameSetTimer(f, kTimer, OB_SELECT_REFRESH_SECONDS);
        ObGetWorld().requestList();
    }
    void OnDestroy(const FrameMsgHdr& hdr) {
        FrameUnregisterMsg(hdr.frameId, UI_MSG_OBSERVE_STATE);
        FrameUnregisterMsg(hdr.frameId, UI_MSG_OBSERVE_LIST);
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK);
    }

    // The scripts that drive the client under a virtual display read where
    // the games and the buttons are ("ObserveSelect: place Game71 500 300"),
    // then "ObserveSelect: places logged", when they change.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        std::vector<std::string> places;
        // A hidden list adds no games, so the log does not offer places that cannot be clicked.
        if (FrameIsShown(List()))
            ObGameListAddPlaces(List(), &places);
        UiPlaceAdd(&places, Child(OB_SELECT_CODE_OBSERVE), "Observe");
        UiPlaceAdd(&places, Child(OB_SELECT_CODE_CLOSE), "Close");
        UiPlacesLogChanges("ObserveSelect", std::move(places), &m_places);
        return FrameCallBase(hdr, rec, nullptr);
    }
    std::vector<std::string> m_places;

    // Takes the list's choice, or 0 to clear it. The button follows at once unless a request is
    // pending; then it stays off and the state broadcast turns it on for whatever is selected by
    // that time.
    void Select(uint32_t key) {
        if (key == m_selected)
            return;
        m_selected = key;
        FrameEnable(Child(OB_SELECT_CODE_OBSERVE), !m_pending && key != 0);
    }

    void Observe() {
        if (!m_selected)
            return;
        LogWrite(LOG_DEBUG, "ObserveSelect: observing game %u asked for", m_selected);
        // Set before the call to the world: if the answer were handled inside observe, setting the
        // flag afterwards would leave the button off with no further answer to come.
        m_pending = true;
        FrameEnable(Child(OB_SELECT_CODE_OBSERVE), false);
        if (!ObGetWorld().observe(m_selected)) {
            // Nothing was sent, so no answer will end the wait.
            m_pending = false;
            FrameEnable(Child(OB_SELECT_CODE_OBSERVE), true);
        }
    }

    // Reads the keys afresh from the list. With excludedOnly, used when a category is toggled, the
    // picker's visible games stay as they were and only the collapsed ones are replaced.
    void UpdatePicker(bool excludedOnly) {
        ObPicker& picker = ObPickerGet();
        ObPickerSetExcluded(picker, ObGameListKeys(List(), OB_KEYS_COLLAPSED));
        if (!excludedOnly)
            ObPickerSetVisible(picker, ObGameListKeys(List(), OB_KEYS_OPEN));
    }
    // Moves two of the sets out of keys, so the caller must not use collapsed or open afterwards.
    void UpdatePicker(ObGameKeySets& keys) {
        ObPicker& picker = ObPickerGet();
        ObPickerSetExcluded(picker, std::move(keys.collapsed));
        ObPickerSetVisible(picker, std::move(keys.open));
    }

    // Brings the list in step with the table in a fixed order: read both key sets, remove, add,
    // tell the picker, fill an empty selection, then choose between list and empty message. Games
    // in both sets get no message, so an entry already listed is not sent its record again.
    void Refresh() {
        const ObWorld& world = ObGetWorld();
        const uint32_t n = world.count();
        // The keys first; whole records are read again only for the games
        // that join the list.
        std::vector<uint32_t> tableKeys, tableIndexes;
        tableKeys.reserve(n);
        tableIndexes.reserve(n);
        MissionObserveRecord game = {};
        for (uint32_t i = 0; i < n; ++i) {
            // Key and index are stored as a pair, so both vectors stay parallel when an entry is
            // skipped: with entry 1 of 3 missing, tableIndexes is {0, 2} and tableKeys[1] belongs
            // to table entry 2.
            if (world.getGame(i, &game)) {
                tableKeys.push_back(game.key);
                tableIndexes.push_back(i);
            } else {
                LogWrite(LOG_ERROR, "ObserveSelect: observe table entry %u of %u is missing", i, n);
            }
        }
        // The keys of one walk serve the difference and, when the list
        // stays as it is, the picker too.
        ObGameKeySets keys = ObGameListKeySets(List());
        // The order counts in this comparison too, so the same keys in another order merely cost a
        // new difference. With both lists unchanged, the sorting work is skipped and m_diff is
        // used again.
        if (keys.every != m_diffListed || tableKeys != m_diffTable) {
            m_diff = ObDiffKeys(keys.every, tableKeys);
            m_diffListed = keys.every;
            m_diffTable = tableKeys;
        }
        // A copy, so the loops below do not depend on m_diff while the messages they send run
        // other code.
        const ObKeyDiff diff = m_diff;
        // Removals go first. If one of them takes the selected game and the list reports the
        // selection as 0, the step further down can pick a new one from the updated list.
        for (uint32_t key : diff.removed)
            FrameSend(List(), OB_LIST_MSG_REMOVE_GAME, V(key), nullptr);
        // Walks the table, not the difference, because the index is needed to read the record.
        // With listed {9} and table {9, 1, 7}, added is {1, 7} and the games at k = 1 and 2 are
        // sent. The binary search relies on ObDiffKeys returning sorted keys.
        for (size_t k = 0; k < tableKeys.size() && !diff.added.empty(); ++k) {
            if (std::binary_search(diff.added.begin(), diff.added.end(), tableKeys[k]) &&
                world.getGame(tableIndexes[k], &game))
                FrameSend(List(), OB_LIST_MSG_ADD_GAME, &game, nullptr);
        }
        // The keys were read before any message was sent, so they fit the picker only if nothing
        // changed; otherwise they are stale and the list is walked again.
        if (diff.removed.empty() && diff.added.empty())
            UpdatePicker(keys);
        else
            UpdatePicker(false);
        // Only an empty selection is filled, so a refresh does not take the player's choice away.
        // If the list has nothing to offer, key stays 0 and the button stays off.
        if (!m_selected) {
            uint32_t key = 0;
            FrameSend(List(), OB_LIST_MSG_SELECT_FIRST, nullptr, &key);
            Select(key);
        }
        FrameShow(List(), !tableKeys.empty());
        FrameShow(Child(OB_SELECT_CODE_EMPTY), tableKeys.empty());
    }

    // Runs when the countdown ends. The picker's key is looked up in the table before use, since a
    // picked game may have gone. If there is nothing to pick, the countdown starts over; after a
    // pick this method leaves it stopped.
    void AutoObserve() {
        uint32_t key = 0;
        MissionObserveRecord game = {};
        if (ObPickerNext(ObPickerGet(), &key) && ObGetWorld().findGame(key, &game)) {
            // The selection has to come first, because Observe acts on m_selected.
            Select(key);
            Observe();
            return;
        }
        FrameSend(Child(OB_SELECT_CODE_AUTO), OB_AUTO_MSG_RESTART, nullptr, nullptr);
    }

    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (!rec || rec->id != kTimer)
            return FrameCallBase(hdr, rec, nullptr);
        ObGetWorld().requestList();
        // The timer is set again after each request, which is what makes the refresh repeat.
        FrameSetTimer(m_frameId, kTimer, OB_SELECT_REFRESH_SECONDS);
        return 1;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
            // A double click presses the observe button and does not call Observe itself, so a
            // disabled button blocks it as well and no second request goes out during a wait. A
            // toggled category changes the picker's excluded games without waiting for the next
            // list.
            case OB_SELECT_CODE_LIST:
                if (rec->notifyId == OB_LIST_NOTIFY_CATEGORY_TOGGLED)
                    UpdatePicker(true);
                else if (rec->notifyId == OB_LIST_NOTIFY_DOUBLE_CLICK)
                    CtlBtnClick(Child(OB_SELECT_CODE_OBSERVE));
                else if (rec->notifyId == OB_LIST_NOTIFY_SELECTED)
                    Select(uint32_t(rec->param));
                return 1;
            case OB_SELECT_CODE_CLOSE:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                    FrameClose(m_frameId);
                return 1;
            case OB_SELECT_CODE_OBSERVE:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                    Observe();
                return 1;
            case OB_SELECT_CODE_AUTO:
                if (rec->notifyId == OB_AUTO_NOTIFY_ENDED)
                    AutoObserve();
                return 1;
            default:
                return FrameCallBase(hdr, rec, out);
        }
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            // Any answer ends the wait, whatever it says: the data is not read here. The button
            // then depends only on there being a selection.
            case UI_MSG_OBSERVE_STATE:
                m_pending = false;
                FrameEnable(Child(OB_SELECT_CODE_OBSERVE), m_selected != 0);
                return 1;
            case UI_MSG_OBSERVE_LIST:
                Refresh();
                return 1;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float font = FrameGetFontHeight(m_frameId);
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        FramePlaceInMargins(Child(OB_SELECT_CODE_TITLE), kTop, &margins, nullptr);
        FrameMarginsInset(font, FRAME_MARGIN_EDGE_Y1, &margins);
        FramePlaceInMargins(Child(OB_SELECT_CODE_AUTO), kTop, &margins, nullptr);
        FrameMarginsInset(font, FRAME_MARGIN_EDGE_Y1, &margins);
        // The buttons are placed in a copy, so that margins keeps its full width for the list and
        // loses only a strip at the bottom.
        MathRect buttons = margins;
        FrameMarginsParams params = {FrameMarginsParams::INPUT_WIDTH_MIN, kButtonWidth, 0, 0, 0, 0, 0};
        FramePlaceInMargins(Child(OB_SELECT_CODE_CLOSE), kBottomRight, &buttons, &params);
        float tallest = params.resultHeight;
        // The placement writes its result into params, so the structure is filled anew before the
        // second button.
        params = {FrameMarginsParams::INPUT_WIDTH_MIN, kButtonWidth, 0, 0, 0, 0, 0};
        FramePlaceInMargins(Child(OB_SELECT_CODE_OBSERVE), kBottomRight, &buttons, &params);
        // The strip has to fit the taller button: heights of 24 and 28 take 28 off the bottom.
        tallest = std::max(tallest, params.resultHeight);
        FrameMarginsInset(tallest, FRAME_MARGIN_EDGE_Y0, &margins);
        // List and empty message get the same area, so the first placement works on a copy. They
        // do not overlap on screen because Refresh shows exactly one of them.
        MathRect rest = margins;
        FramePlaceInMargins(List(), kFill, &rest, nullptr);
        FramePlaceInMargins(Child(OB_SELECT_CODE_EMPTY), kFill, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
};

class CameraPanel : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        FrameSubclass(f, UiCtlBorderProc, 4);
        FrameSubclass(f, UiCtlHoverFadeProc, 0);
        const FrameId camera = FrameCreate(f, kCheckStyles, OB_CAMERA_CODE_CAMERA, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(camera, TextEncodeId(kTextCamera));
        // Two conditions: the camera has to be in the observer mode and the saved preference has
        // to be set, so the box starts unticked when either fails.
        CtlBtnSetChecked(camera, GmCamGetMode(kCameraModeObserver) && PrefGetFlag(OB_PREF_FLAG_CAMERA));
        const FrameId hide = FrameCreate(f, 0x300, OB_CAMERA_CODE_HIDE_UI, UiCtlHideUiProc, 0, nullptr);
        CtlBtnSetChecked(hide, PrefGetFlag(OB_PREF_FLAG_HIDE_UI) != 0);
    }
    // Stores each box's new state at once. The camera box also switches the world's camera, while
    // the other box changes only its preference here. Handled notifications still go on to the
    // base, unlike those in the window.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || (rec->notifyId != CTL_BTN_NOTIFY_CHECKED && rec->notifyId != CTL_BTN_NOTIFY_UNCHECKED))
            return FrameCallBase(hdr, rec, out);
        const bool on = rec->notifyId == CTL_BTN_NOTIFY_CHECKED;
        if (rec->childCode == OB_CAMERA_CODE_CAMERA) {
            ObGetWorld().setObserverCamera(on);
            PrefSetFlag(OB_PREF_FLAG_CAMERA, on ? 1 : 0);
        } else if (rec->childCode == OB_CAMERA_CODE_HIDE_UI) {
            PrefSetFlag(OB_PREF_FLAG_HIDE_UI, on ? 1 : 0);
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        FramePlaceInMargins(FrameGetChild(m_frameId, OB_CAMERA_CODE_CAMERA), kTopLeft, &margins, nullptr);
        FramePlaceInMargins(FrameGetChild(m_frameId, OB_CAMERA_CODE_HIDE_UI), kTopLeft, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    // The width is fixed and the height is the sum of both boxes, matching the way OnLayout places
    // them one after the other.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        float height = 0;
        for (uint32_t code : {OB_CAMERA_CODE_CAMERA, OB_CAMERA_CODE_HIDE_UI})
            height += FrameMeasureUnconstrained(FrameGetChild(m_frameId, code)).y;
        rec->desired[0] = kCameraPanelWidth;
        rec->desired[1] = height;
        return result;
    }
};

// Pads to two digits, 7 becoming "07", and widens each character, which is correct because the
// digits are plain ASCII. Values of 100 and more would keep all their digits; the caller passes
// 0..59.
std::u16string TwoDigits(uint32_t value) {
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%02i", int(value));
    return std::u16string(digits, digits + std::char_traits<char>::length(digits));
}

}  // namespace

TextCodedString ObAutoCountdownText(float t) {
    // Rounding down before dropping the sign shows a started second in full: -15 gives 15, -14.2
    // also 15, and -0.5 still 1, so zero appears only at the end.
    const float whole = std::fabs(std::floor(t));
    // Caps the display at 59:59 and keeps the conversion defined, since a float too large for
    // uint32_t must not be converted. A NaN fails the comparison and ends up at 3599 as well.
    const uint32_t seconds = whole < 3600.0f ? uint32_t(whole) : 3599;
    const std::u16string minutes = TwoDigits(seconds / 60), rest = TwoDigits(seconds % 60);
    TextCodedString text = TextEncodeId(kTextCountdown);
    text = TextConcat(text, kTextSpace, {TextParam::Str(TEXT_PARAM_LITERAL1, u" ")});
    // The parameters point into minutes and rest, so both strings have to live until this call
    // returns; passing temporaries made in an earlier statement would leave dangling pointers.
    return TextConcat(text, kTextMinSec,
                      {TextParam::Str(TEXT_PARAM_LITERAL1, minutes.c_str()),
                       TextParam::Str(TEXT_PARAM_LITERAL1 + 1, rest.c_str())});
}

int32_t ObserveSelectProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Window>(hdr, data, out);
}

int32_t ObAutoObserveProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<AutoObserve>(hdr, data, out);
}

int32_t ObCameraPanelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CameraPanel>(hdr, data, out);
}

void ObContextCreate() {
    ASSERTMSG(!s_context, "!s_context");
    s_context = true;
}

// May be called without a context, for the flag ends up false either way; only creation and reset
// check it.
void ObContextDestroy() {
    s_context = false;
}

void ObContextReset() {
    ASSERTMSG(s_context, "s_context");
}
