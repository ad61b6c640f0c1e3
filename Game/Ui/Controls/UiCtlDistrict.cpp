// The district selector (see UiCtlDistrict.h).
#include "Game/Ui/Controls/UiCtlDistrict.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstMission.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/UiDistrictCounts.h"
#include "Game/Ui/UiLanguage.h"
#include "Game/Ui/UiMessageDialog.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiPlaces.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kListStyles = 0x300;
constexpr uint32_t kConfirmStyles = 0x254000;
constexpr uint32_t kDialogStyles = 0x10;
// Indexes for PrefGetValue, read in UiCtlDistrictGetEnv when no homeDistrict hook is set.
constexpr uint32_t kPrefHomeLanguage = 5;
constexpr uint32_t kPrefHomeTerritory = 6;

// Shared by all selectors. A hook left empty falls back to the live client one by one, so a caller
// may replace just some of the sources.
UiCtlDistrictHooks s_hooks;

// Creation registers this array, destruction unregisters it and UiCtlDistrictProc matches against
// it. A message added here without its own branch in OnBroadcast is taken as the end of a travel.
const uint32_t kBroadcasts[] = {UI_CTL_DISTRICT_MSG_PARTY_ERROR, UI_CTL_DISTRICT_MSG_PARTY_ENTRY_STATE,
                                UI_MSG_GAME_LEAVE_REQUEST, UI_MSG_DISTRICT_COUNTS_UPDATED};

// This and CountsGet give the district counts the function shape that UiDistrictEnv holds, so the
// list rules can ask for counts through the environment.
uint32_t CountsState(uint32_t mission, uint32_t territory) {
    return UiDistrictCountsGetState(mission, territory);
}

uint32_t CountsGet(uint32_t mission, uint32_t territory, uint32_t language) {
    return UiDistrictCountsGet(mission, territory, language);
}

// The hook replaces the whole district; hooked and live fields are not mixed.
void PlayerDistrict(UiDistrict* district) {
    if (s_hooks.playerDistrict) {
        s_hooks.playerDistrict(district);
        return;
    }
    *district = {MissionCliGetMission(), NetGameClientGetCurrentTerritory(), int32_t(MissionCliGetDistrictLanguage()),
                 uint32_t(MissionCliGetDistrict())};
}

// State of one selector, owned by its frame. The current district is set from outside; the
// requested one follows the user's choice through the dialog, the confirmation and the travel, and
// goes back to the current one on a cancel, a No or a failed travel.
struct Selector {
    FrameId frameId = 0;
    UiDistrict current = kUiDistrictNone;
    UiDistrict requested = kUiDistrictNone;
    // One bit for each wait type, 1 << type. The list stays disabled while any bit is set.
    uint32_t waits = 0;
    std::vector<std::string> places;  // last logged, for the scripts that click
};

// The frame's parameter slot is empty before creation has stored the state and again after
// destruction has cleared it; both cases give null.
Selector* Get(const FrameMsgHdr& hdr) {
    return hdr.param && *hdr.param ? reinterpret_cast<Selector*>(*hdr.param) : nullptr;
}

FrameId List(const Selector& s) {
    return FrameGetChild(s.frameId, UI_CTL_DISTRICT_CHILD_LIST);
}

// With this style a choice leads to a travel; without it the choice is just reported to the
// parent.
bool Travels(const Selector& s) {
    return FrameTestStyles(s.frameId, UI_CTL_DISTRICT_STYLE_TRAVEL) != 0;
}

// Two conditions meet here, so call this after a change to either the frame's enabled state or the
// waits.
void UpdateListEnabled(const Selector& s) {
    FrameEnable(List(s), FrameIsEnabled(s.frameId) && !s.waits);
}

void SetWait(Selector* s, uint32_t waitType, bool on) {
    ASSERTMSG(waitType < UI_CTL_DISTRICT_WAIT_TYPES, "waitType < WAIT_TYPES");
    const bool anyBefore = s->waits != 0;
    if (on)
        s->waits |= 1u << waitType;
    else
        s->waits &= ~(1u << waitType);
    // The list is touched only when the waits go from none to some or back. Ending one wait while
    // another is pending therefore leaves it disabled.
    if (anyBefore != (s->waits != 0))
        UpdateListEnabled(*s);
}

// Keeps the list's order, so an index found in the result is also the index in the drop list.
std::vector<uint32_t> ListEntries(FrameId list) {
    std::vector<uint32_t> entries;
    const uint32_t count = CtlDropListGetCount(list);
    entries.reserve(count);
    for (uint32_t n = 0; n < count; ++n)
        entries.push_back(CtlDropListGetItemData(list, n));
    return entries;
}

// Returns false and leaves the selection alone when no entry matches; callers use that to fall
// back.
bool SelectEntry(const Selector& s, uint32_t kind, int32_t territory, int32_t language, uint32_t instance) {
    const FrameId list = List(s);
    const int32_t index = UiDistrictFindEntry(ListEntries(list), kind, territory, language, instance);
    if (index < 0)
        return false;
    CtlDropListSelect(list, uint32_t(index));
    return true;
}

// An instance of 0 stands for the district as a whole, which has its own kind of entry.
bool SelectDistrict(const Selector& s, const UiDistrict& d) {
    return SelectEntry(s, d.instance ? UI_DISTRICT_ENTRY_INSTANCE : UI_DISTRICT_ENTRY_DISTRICT, d.territory, d.language,
                       d.instance);
}

// Rebuilds the entries and tries to keep the user's selection, falling back to the current
// district. It does not select the requested district; Request does that itself afterwards.
void Fill(Selector* s) {
    const FrameId list = List(*s);
    const uint32_t selected = CtlDropListGetSelection(list);
    uint32_t kind = UI_DISTRICT_ENTRY_NONE, entry = 0;
    // The entry word must be read before the list is cleared. It holds kind, territory, language
    // and instance, so the same entry can be found again even if its index has changed.
    if (selected != CTL_DROPLIST_INDEX_NULL) {
        entry = CtlDropListGetItemData(list, selected);
        kind = UiDistrictEntryKind(entry);
    }
    CtlDropListClear(list);
    const UiDistrictEnv env = UiCtlDistrictGetEnv(s->current.mission);
    for (uint32_t word : UiDistrictFillEntries(env, s->current, s->requested))
        CtlDropListAddItem(list, UiDistrictEntryText(word).c_str(), word);
    // Without a valid current district the entries are still listed, but none is selected.
    if (!UiDistrictIsValid(s->current))
        return;
    if (kind != UI_DISTRICT_ENTRY_NONE &&
        SelectEntry(*s, kind, UiDistrictEntryTerritory(entry), UiDistrictEntryLanguage(entry),
                    UiDistrictEntryInstance(entry)))
        return;
    if (!SelectDistrict(*s, s->current))
        LogWrite(LOG_ERROR, "UiCtlDistrict: the current district (territory %d, language %d, instance %u) is not listed",
                 s->current.territory, s->current.language, s->current.instance);
}

// Makes a district the requested one and shows it in the list. An equal request returns at once,
// and an invalid one is logged without changing anything.
void Request(Selector* s, const UiDistrict& district) {
    if (district == s->requested)
        return;
    if (!UiDistrictIsValid(district)) {
        LogWrite(LOG_ERROR,
                 "UiCtlDistrict: district (mission %u, territory %d, language %d, instance %u) refused; the current "
                 "district is kept",
                 district.mission, district.territory, district.language, district.instance);
        return;
    }
    // Set before Fill, because the entries are built from the requested district as well as the
    // current one.
    s->requested = district;
    Fill(s);
    if (SelectDistrict(*s, district))
        return;
    LogWrite(LOG_ERROR,
             "UiCtlDistrict: district (territory %d, language %d, instance %u) not found; the current district is kept",
             district.territory, district.language, district.instance);
    // The list was built for a district that could not be found, so it is filled once more after
    // going back to the current one. If that was the district requested, a second fill would give
    // nothing new and is skipped.
    if (s->requested != s->current && UiDistrictIsValid(s->current)) {
        s->requested = s->current;
        Fill(s);
        SelectDistrict(*s, s->current);
    }
}

// Works on a copy: the requested district keeps the instance the user chose, and only what is sent
// out gets the instance the rules decide on.
UiDistrict WithInstanceRule(const UiDistrict& chosen) {
    UiDistrict sent = chosen;
    sent.instance = UiDistrictInstanceToSend(UiCtlDistrictGetEnv(chosen.mission), chosen);
    return sent;
}

// Announces the travel to the rest of the client and blocks the list. The wait is ended by
// OnBroadcast.
void Travel(Selector* s, const UiDistrict& district) {
    const UiDistrict sent = WithInstanceRule(district);
    // Receivers read the words by position: mission, territory, language, instance.
    int32_t words[4] = {int32_t(sent.mission), sent.territory, sent.language, int32_t(sent.instance)};
    LogWrite(LOG_DEBUG, "District selector: travel to mission %u, territory %d, language %d, instance %u", sent.mission,
             sent.territory, sent.language, sent.instance);
    FrameBroadcast(UI_MSG_DISTRICT_TRAVEL, words, nullptr);
    SetWait(s, UI_CTL_DISTRICT_WAIT_TRAVEL, true);
}

// The notification carries a pointer to a local, so a receiver must copy the district before it
// returns.
void NotifyChosen(const Selector& s, const UiDistrict& district) {
    const UiDistrict sent = WithInstanceRule(district);
    FrameNotify(s.frameId, UI_CTL_DISTRICT_NOTIFY_CHOSEN, reinterpret_cast<uintptr_t>(&sent), nullptr);
}

// Opens the dialog with the chosen district preset. One dialog at a time: its child code is looked
// up first, and a second request is logged and dropped. The wait ends when the dialog reports a
// choice or a cancel.
void OpenDialog(Selector* s, const UiDistrict& chosen) {
    if (FrameGetChild(s->frameId, UI_CTL_DISTRICT_CHILD_SELECTION_DIALOG)) {
        LogWrite(LOG_ERROR, "UiCtlDistrict: the selection dialog is open already");
        return;
    }
    const uint32_t styles = kDialogStyles | (Travels(*s) ? UI_CTL_DISTRICT_DIALOG_STYLE_TRAVEL : 0);
    const FrameId dialog =
        FrameCreate(s->frameId, styles, UI_CTL_DISTRICT_CHILD_SELECTION_DIALOG, UiCtlDistrictDialogProc, 0, nullptr);
    FrameSend(dialog, UI_CTL_DISTRICT_DIALOG_MSG_SET, const_cast<UiDistrict*>(&chosen), nullptr);
    SetWait(s, UI_CTL_DISTRICT_WAIT_DIALOG, true);
}

// Asks before travelling. The question does not carry the district; a Yes travels to the requested
// one, so that must be set before this is called.
void Confirm(Selector* s) {
    if (FrameGetChild(s->frameId, UI_CTL_DISTRICT_CHILD_CONFIRM))
        return;
    const FrameId confirm = UiMessageDialogCreate(s->frameId, UI_CTL_DISTRICT_CHILD_CONFIRM, kConfirmStyles,
                                                  TextEncodeId(UI_CTL_DISTRICT_TEXT_CONFIRM), 0, 0);
    // Kept in named variables because the messages pass raw pointers into these strings.
    const std::u16string yes = TextEncodeId(UI_CTL_DISTRICT_TEXT_CONFIRM_YES);
    const std::u16string no = TextEncodeId(UI_CTL_DISTRICT_TEXT_CONFIRM_NO);
    FrameSend(confirm, DLG_MSG_MSG_SET_YES_TEXT, const_cast<char16_t*>(yes.c_str()), nullptr);
    FrameSend(confirm, DLG_MSG_MSG_SET_NO_TEXT, const_cast<char16_t*>(no.c_str()), nullptr);
    SetWait(s, UI_CTL_DISTRICT_WAIT_CONFIRM, true);
}

// Turns the selected entry into a district and decides what follows: the dialog, a notification or
// a travel confirmation. A cleared selection, or a selector without a valid current district, is
// ignored.
void OnListChanged(Selector* s, uintptr_t index) {
    if (uint32_t(index) == CTL_DROPLIST_INDEX_NULL || !UiDistrictIsValid(s->current))
        return;
    const uint32_t entry = CtlDropListGetItemData(List(*s), uint32_t(index));
    const uint32_t kind = UiDistrictEntryKind(entry);
    // Starting from the current district supplies the mission, which the entry does not hold. An
    // "others" entry keeps the current territory and language too, with the instance reset to 0.
    UiDistrict chosen = s->current;
    chosen.instance = 0;
    if (kind != UI_DISTRICT_ENTRY_OTHERS) {
        chosen.territory = UiDistrictEntryTerritory(entry);
        chosen.language = UiDistrictEntryLanguage(entry);
        if (kind == UI_DISTRICT_ENTRY_INSTANCE)
            chosen.instance = UiDistrictEntryInstance(entry);
    }
    // Comes before the dialog or the confirmation, since a Yes travels to the requested district.
    Request(s, chosen);
    switch (kind) {
    case UI_DISTRICT_ENTRY_DIALOG:
    case UI_DISTRICT_ENTRY_OTHERS:
        OpenDialog(s, chosen);
        return;
    case UI_DISTRICT_ENTRY_DISTRICT:
    case UI_DISTRICT_ENTRY_INSTANCE:
        if (!Travels(*s)) {
            NotifyChosen(*s, chosen);
            return;
        }
        {
            UiDistrict player = kUiDistrictNone;
            PlayerDistrict(&player);
            // Choosing the district the player is already in needs no travel, so nothing is asked.
            if (chosen != player)
                Confirm(s);
        }
        return;
    default:
        LogWrite(LOG_ERROR, "UiCtlDistrict: entry %#x of an unknown kind", entry);
        return;
    }
}

void LogOpened(const Selector& s) {
    LogWrite(LOG_DEBUG, "District selector: list opened with %u entries", CtlDropListGetCount(List(s)));
}

// The scripts that drive the client under a virtual display read where the
// selector and its travel confirmation's Yes are ("District selector: place
// District 1100 24", then "District selector: places logged") whenever the
// places change.
void LogPlaces(Selector* s) {
    std::vector<std::string> places;
    UiPlaceAdd(&places, List(*s), "District");
    UiPlaceAddListRows(&places, FrameGetChild(List(*s), CTL_LIST), "DistrictRow");
    if (const FrameId confirm = FrameGetChild(s->frameId, UI_CTL_DISTRICT_CHILD_CONFIRM))
        UiPlaceAdd(&places, FrameGetChild(confirm, DLG_MSG_CODE_YES), "DistrictYes");
    // This runs on every tick; comparing with the last logged places keeps the log to real
    // changes, such as the confirmation opening or closing.
    if (places == s->places)
        return;
    s->places = std::move(places);
    for (const std::string& line : s->places)
        LogWrite(LOG_DEBUG, "District selector: place %s", line.c_str());
    LogWrite(LOG_DEBUG, "District selector: places logged");
}

// Makes sure an opened list shows fresh counts. Fresh ones are filled in at once with the list
// closed for the moment; otherwise the list stays closed, the counts are requested and OnBroadcast
// opens it again when they arrive.
void OnListOpening(Selector* s) {
    const FrameId list = List(*s);
    if (!UiDistrictIsValid(s->current))
        return;
    const uint32_t territory = uint32_t(s->current.territory);
    const uint32_t state = UiDistrictCountsGetState(s->current.mission, territory);
    if (state == UI_DISTRICT_COUNTS_FRESH) {
        CtlDropListClose(list);
        Fill(s);
        CtlDropListOpen(list);
        LogOpened(*s);
        return;
    }
    if (!UiDistrictCountsExists()) {
        // No counts to ask for (a tool without the network): the list
        // offers what it knows.
        return;
    }
    CtlDropListClose(list);
    UiDistrictCountsRequest(s->current.mission, territory);
    // Besides disabling the list, this bit is what lets OnBroadcast accept the update.
    SetWait(s, UI_CTL_DISTRICT_WAIT_COUNTS, true);
}

void OnNotify(Selector* s, const FrameNotifyRec& rec) {
    switch (rec.childCode) {
    case UI_CTL_DISTRICT_CHILD_LIST:
        if (rec.notifyId == CTL_DROPLIST_NOTIFY_SELECT)
            OnListChanged(s, rec.param);
        else if (rec.notifyId == CTL_DROPLIST_NOTIFY_OPENED)
            OnListOpening(s);
        return;
    case UI_CTL_DISTRICT_CHILD_SELECTION_DIALOG: {
        // The parameter is read as a district just for the chosen and changed notifications; a
        // cancel does not look at it.
        const auto* district = reinterpret_cast<const UiDistrict*>(rec.param);
        if (rec.notifyId == UI_CTL_DISTRICT_DIALOG_NOTIFY_CHOSEN && district) {
            // The dialog's wait ends before Travel sets its own, so a travelling selector ends up
            // disabled again and a notifying one stays usable.
            SetWait(s, UI_CTL_DISTRICT_WAIT_DIALOG, false);
            if (Travels(*s))
                Travel(s, *district);
            else
                NotifyChosen(*s, *district);
        } else if (rec.notifyId == UI_CTL_DISTRICT_DIALOG_NOTIFY_CANCEL) {
            SetWait(s, UI_CTL_DISTRICT_WAIT_DIALOG, false);
            Request(s, s->current);
        } else if (rec.notifyId == UI_CTL_DISTRICT_DIALOG_NOTIFY_CHANGED && district) {
            // The list follows the choice while the dialog is still open, so the wait remains.
            Request(s, *district);
        }
        return;
    }
    case UI_CTL_DISTRICT_CHILD_CONFIRM:
        if (rec.notifyId == DLG_MSG_NOTIFY_YES) {
            SetWait(s, UI_CTL_DISTRICT_WAIT_CONFIRM, false);
            Travel(s, s->requested);
        } else if (rec.notifyId == DLG_MSG_NOTIFY_NO) {
            // A No drops the request and shows the current district again.
            SetWait(s, UI_CTL_DISTRICT_WAIT_CONFIRM, false);
            Request(s, s->current);
        }
        return;
    default:
        return;
    }
}

// Takes over a new current district from outside. An equal one changes nothing, not even an open
// list; an invalid one is logged and refused.
void SetCurrent(Selector* s, const UiDistrict& district) {
    if (district == s->current)
        return;
    if (!UiDistrictIsValid(district)) {
        LogWrite(LOG_ERROR,
                 "UiCtlDistrict: district (mission %u, territory %d, language %d, instance %u) refused; the current "
                 "district is kept",
                 district.mission, district.territory, district.language, district.instance);
        return;
    }
    s->current = district;
    CtlDropListClose(List(*s));
    Fill(s);
    // A disabled list may mean that a dialog, a confirmation or a travel is pending, so the
    // requested district is left as it is then.
    if (FrameIsEnabled(List(*s)))
        Request(s, s->current);
}

// Handles the counts update first, then treats the remaining broadcasts as the end of a travel.
void OnBroadcast(Selector* s, uint32_t msgId, const void* data) {
    if (msgId == UI_MSG_DISTRICT_COUNTS_UPDATED) {
        UiDistrictCountsUpdated updated = {};
        if (data)
            memcpy(&updated, data, sizeof(updated));
        // Updates go out to all selectors, so one that did not ask, or that shows another mission
        // or territory, ignores them.
        if (!(s->waits & (1u << UI_CTL_DISTRICT_WAIT_COUNTS)) || updated.mission != s->current.mission ||
            updated.territory != uint32_t(s->current.territory))
            return;
        // Must come before opening, because the list is disabled while the wait lasts.
        SetWait(s, UI_CTL_DISTRICT_WAIT_COUNTS, false);
        Fill(s);
        CtlDropListOpen(List(*s));
        LogOpened(*s);
        return;
    }
    if (msgId == UI_CTL_DISTRICT_MSG_PARTY_ENTRY_STATE) {
        // Starts at 1 so that a message without data is ignored; only a first word of 0 goes on to
        // end the travel.
        uint32_t first = 1;
        if (data)
            memcpy(&first, data, sizeof(first));
        if (first != 0)
            return;
    }
    // Reached by a party error, a leave request and an entry state of 0. The list is freed and the
    // selection returns to the current district.
    SetWait(s, UI_CTL_DISTRICT_WAIT_TRAVEL, false);
    Request(s, s->current);
}

}  // namespace

// Null puts all sources back to the live client.
void UiCtlDistrictSetHooks(const UiCtlDistrictHooks* hooks) {
    s_hooks = hooks ? *hooks : UiCtlDistrictHooks{};
}

// Collected anew on each call, so a change of language, territory or home district shows at the
// next fill.
UiDistrictEnv UiCtlDistrictGetEnv(uint32_t mission) {
    UiDistrictEnv env = {};
    env.accountTerritory = s_hooks.accountTerritory ? s_hooks.accountTerritory() : NetGameClientGetAccountTerritory();
    env.currentTerritory = s_hooks.currentTerritory ? s_hooks.currentTerritory() : NetGameClientGetCurrentTerritory();
    env.textLanguage = s_hooks.textLanguage ? s_hooks.textLanguage() : UiLanguageGet(UI_LANGUAGE_USE_TEXT);
    // One hook covers both home values. With neither the hook nor initialised preferences,
    // homeKnown stays false and the home fields stay 0.
    if (s_hooks.homeDistrict) {
        env.homeKnown = s_hooks.homeDistrict(&env.homeTerritory, &env.homeLanguage);
    } else if (PrefIsInitialized()) {
        env.homeKnown = true;
        env.homeTerritory = PrefGetValue(kPrefHomeTerritory);
        env.homeLanguage = PrefGetValue(kPrefHomeLanguage);
    }
    // This value remains when the mission is out of range or has no data.
    env.missionKind = 0xFFFFFFFF;
    if (mission < UI_DISTRICT_MISSION_NONE) {
        if (s_hooks.missionKind) {
            env.missionKind = s_hooks.missionKind(mission);
        } else if (const ConstMissionData* data = ConstMissionGetClientData(mission)) {
            env.missionKind = data->type;
        }
    }
    // The count functions are the live ones even when hooks are set.
    env.countsState = CountsState;
    env.count = CountsGet;
    return env;
}

// Creation is handled before the state is looked up, because the slot must still be empty then.
// Messages that arrive without a state go to the base.
int32_t UiCtlDistrictProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    if (hdr.msgId == FRAME_MSG_CREATE) {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        Selector* s = new Selector();
        s->frameId = frameId;
        *hdr.param = reinterpret_cast<uintptr_t>(s);
        // The state is already in the slot, so a notification sent while the list is being created
        // can find it.
        const FrameId list = FrameCreate(frameId, kListStyles, UI_CTL_DISTRICT_CHILD_LIST, UiCtlDropListProc, 0, nullptr);
        CtlDropListSetListHeight(list, UI_CTL_DISTRICT_LIST_HEIGHT);
        for (uint32_t msg : kBroadcasts)
            FrameRegisterMsg(frameId, msg);
        FrameRegisterMsg(frameId, FRAME_MSG_TICK);
        return 0;
    }
    Selector* s = Get(hdr);
    if (!s)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_DESTROY:
        for (uint32_t msg : kBroadcasts)
            FrameUnregisterMsg(frameId, msg);
        FrameUnregisterMsg(frameId, FRAME_MSG_TICK);
        // The slot is cleared after the delete, so later messages take the path without a state.
        delete s;
        *hdr.param = 0;
        return 0;
    case FRAME_MSG_ENABLE:
        // Enabling the frame does not enable the list while a wait is pending.
        UpdateListEnabled(*s);
        return 0;
    case FRAME_MSG_TICK:
        LogPlaces(s);
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_LAYOUT: {
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        if (!rec)
            return 0;
        MathRect margins = {0, 0, rec->clientWidth, rec->clientHeight};
        FrameMarginsParams params = {};
        params.inputMask = FrameMarginsParams::INPUT_WIDTH_EXACT;
        params.width = rec->clientWidth;
        const bool full = FrameTestStyles(frameId, UI_CTL_DISTRICT_STYLE_FULL_WIDTH) != 0;
        // The list sits at the left and top edges. It is forced to the client width with the full
        // width style and otherwise gets no size parameters.
        FramePlaceInMargins(List(*s), FRAME_MARGIN_X0 | FRAME_MARGIN_Y1, &margins, full ? &params : nullptr);
        return 1;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired)
            return 0;
        // Asks for the whole available width; the height is what the list measures at that width.
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = FrameMeasure(List(*s), {rec->availableWidth, 0}).y;
        return 1;
    }
    case FRAME_MSG_NOTIFY:
        if (data)
            OnNotify(s, *static_cast<const FrameNotifyRec*>(data));
        return 0;
    case UI_CTL_DISTRICT_MSG_SET_CURRENT:
        ASSERTMSG(data, "district");
        SetCurrent(s, *static_cast<const UiDistrict*>(data));
        return 1;
    case UI_CTL_DISTRICT_MSG_GET_STATE:
        ASSERTMSG(out, "state");
        *static_cast<UiCtlDistrictState*>(out) = {s->current, s->requested, s->waits};
        return 1;
    default:
        break;
    }
    // Matched in a loop rather than as cases, so a new entry in the array needs no change here.
    // These messages do not go on to the base.
    for (uint32_t msg : kBroadcasts) {
        if (hdr.msgId == msg) {
            OnBroadcast(s, msg, data);
            return 0;
        }
    }
    return FrameCallBase(hdr, data, out);
}

UiCtlDistrictState UiCtlDistrictGetState(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    // Filled in beforehand, so a frame that does not answer yields no districts and no waits.
    UiCtlDistrictState state = {kUiDistrictNone, kUiDistrictNone, 0};
    FrameSend(frameId, UI_CTL_DISTRICT_MSG_GET_STATE, nullptr, &state);
    return state;
}

void UiCtlDistrictSetCurrent(FrameId frameId, const UiDistrict& district) {
    ASSERTMSG(frameId, "frameId");
    // The cast is needed for the message's untyped pointer; the handler reads the district as
    // const.
    FrameSend(frameId, UI_CTL_DISTRICT_MSG_SET_CURRENT, const_cast<UiDistrict*>(&district), nullptr);
}

void UiCtlDistrictGetPlayerDistrict(UiDistrict* district) {
    PlayerDistrict(district);
}
