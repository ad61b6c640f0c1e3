// The district selector's selection dialog (see UiCtlDistrict.h): three drop
// lists (region, language, instance) with OK and Cancel. It destroys
// itself after telling its parent of OK or Cancel.
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDistrict.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/UiDistrictCounts.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Runs the dialog as a chain of three lists: the region decides the languages offered, region and
// language together decide the territory, and mission, territory and language decide the
// instances. Refills therefore run in that order. The choice is not stored; Read rebuilds it from
// the selections whenever it is needed, and Dialog keeps just the mission, the wait flag and the
// column widths. Until the parent sends UI_CTL_DISTRICT_DIALOG_MSG_SET the lists are empty.
// Opening the instance list may start a wait, which ends when a counts broadcast for the same
// mission and territory arrives.
constexpr uint32_t kOkStyles = 0x44300;
constexpr uint32_t kCancelStyles = 0x42300;
constexpr uint32_t kListStyles = 0x300;
constexpr uint32_t kButtonPlace = FRAME_MARGIN_CONSUME_WIDTH | FRAME_MARGIN_X1 | FRAME_MARGIN_Y0;
constexpr uint32_t kListPlace = FRAME_MARGIN_CONSUME_WIDTH | FRAME_MARGIN_X1 | FRAME_MARGIN_Y1;
constexpr uint32_t kRegionPlace = FRAME_MARGIN_FILL_WIDTH | FRAME_MARGIN_Y1;

// The list widths are kept in this order.
enum { kWidthInstances, kWidthLanguages, kWidthRegions, kWidths };

// Per-frame state, allocated in FRAME_MSG_CREATE, reached through the frame's param slot and
// deleted in FRAME_MSG_DESTROY.
struct Dialog {
    FrameId frameId = 0;
    // Widest size each list has measured so far. Measure raises these and nothing lowers them, so
    // the columns do not jump when a refill brings shorter texts.
    float widths[kWidths] = {};
    uint32_t mission = UI_DISTRICT_MISSION_NONE;
    // Set while counts asked for by OnInstancesOpening are outstanding. All three lists are
    // disabled meanwhile, so the user cannot move to another territory before the answer comes.
    bool waitingForCounts = false;
};

FrameId Child(const Dialog& d, uint32_t code) {
    return FrameGetChild(d.frameId, code);
}

// Gives the item data behind the selection, or the caller's own "none" value when nothing is
// selected. Data, not index, identifies an item, because indexes shift with each refill.
uint32_t SelectedData(FrameId list, uint32_t none) {
    const uint32_t selected = CtlDropListGetSelection(list);
    return selected == CTL_DROPLIST_INDEX_NULL ? none : CtlDropListGetItemData(list, selected);
}

// Selects the first item carrying this data. On false the selection is left as it was, and the
// callers rely on that to try a fallback.
bool SelectData(FrameId list, uint32_t data) {
    const uint32_t count = CtlDropListGetCount(list);
    for (uint32_t n = 0; n < count; ++n) {
        if (CtlDropListGetItemData(list, n) == data) {
            CtlDropListSelect(list, n);
            return true;
        }
    }
    return false;
}

// Clearing drops the selection too, so a caller that wants to keep it must read it before calling
// this and select it again afterwards.
void SetItems(FrameId list, const std::vector<UiDistrictListItem>& items) {
    CtlDropListClear(list);
    for (const UiDistrictListItem& item : items)
        CtlDropListAddItem(list, item.codedText.c_str(), item.data);
}

uint32_t SelectedRegion(const Dialog& d) {
    return SelectedData(Child(d, UI_CTL_DISTRICT_DIALOG_REGIONS), UI_DISTRICT_REGIONS);
}

// Turns the three selections into a district. The languages list holds dialog values rather than
// plain languages: region 3 with value 6 means territory 3, whose language then comes from
// UiDistrictLanguageFor. An empty region or languages list yields UI_DISTRICT_TERRITORY_NONE, so
// callers have to validate the result.
UiDistrict Read(const Dialog& d) {
    const uint32_t region = SelectedRegion(d);
    const int32_t value =
        int32_t(SelectedData(Child(d, UI_CTL_DISTRICT_DIALOG_LANGUAGES), uint32_t(UI_DISTRICT_LANGUAGE_NONE)));
    const uint32_t instance = SelectedData(Child(d, UI_CTL_DISTRICT_DIALOG_INSTANCES), UI_DISTRICT_INSTANCE_NONE);
    const int32_t territory = UiDistrictDialogTerritory(region, value);
    const int32_t language =
        territory == UI_DISTRICT_TERRITORY_NONE ? UI_DISTRICT_LANGUAGE_NONE : UiDistrictLanguageFor(territory, value);
    return {d.mission, territory, language, instance};
}

// A list with fewer than two items offers no choice and is disabled. The instance list of a valid
// district has at least two, "any" and instance 1, because UiDistrictInstanceCount does not go
// below 1.
void UpdateEnabled(const Dialog& d) {
    for (uint32_t code : {UI_CTL_DISTRICT_DIALOG_INSTANCES, UI_CTL_DISTRICT_DIALOG_LANGUAGES,
                          UI_CTL_DISTRICT_DIALOG_REGIONS}) {
        const FrameId list = Child(d, code);
        FrameEnable(list, !d.waitingForCounts && CtlDropListGetCount(list) >= 2);
    }
}

// Refills the regions and picks one in order of preference: the region selected before, then the
// region of the current territory, then the first item. The previous choice has to be read ahead
// of SetItems, which clears it.
void FillRegions(const Dialog& d) {
    const FrameId list = Child(d, UI_CTL_DISTRICT_DIALOG_REGIONS);
    const UiDistrictEnv env = UiCtlDistrictGetEnv(d.mission);
    const uint32_t previous = SelectedData(list, UI_DISTRICT_REGIONS);
    SetItems(list, UiDistrictDialogRegions(env));
    if (previous != UI_DISTRICT_REGIONS && SelectData(list, previous))
        return;
    UiDistrictRegionInfo info;
    if (UiDistrictRegionOf(env.currentTerritory, &info) && SelectData(list, info.region))
        return;
    if (CtlDropListGetCount(list)) {
        LogWrite(LOG_ERROR, "UiCtlDistrictDialog: the region of territory %d is not offered", env.currentTerritory);
        CtlDropListSelect(list, 0);
    }
}

// Needs the region list filled and selected, since the region decides the items. A language that
// the new region also offers stays selected; otherwise the first one is taken.
void FillLanguages(const Dialog& d) {
    const FrameId list = Child(d, UI_CTL_DISTRICT_DIALOG_LANGUAGES);
    const uint32_t previous = SelectedData(list, uint32_t(UI_DISTRICT_LANGUAGE_NONE));
    SetItems(list, UiDistrictDialogLanguages(UiCtlDistrictGetEnv(d.mission), SelectedRegion(d)));
    if (!SelectData(list, previous) && CtlDropListGetCount(list))
        CtlDropListSelect(list, 0);
}

// Refills the instances for the region and language now selected, so both of those lists must be
// up to date. An instance above the known count stays in the list when passed as wanted: with 3
// instances and wanted 5 the items are any, 1, 2, 3 and 5.
void FillInstances(const Dialog& d, uint32_t wanted) {
    const FrameId list = Child(d, UI_CTL_DISTRICT_DIALOG_INSTANCES);
    const uint32_t previous = SelectedData(list, UI_DISTRICT_INSTANCE_NONE);
    const UiDistrict district = Read(d);
    SetItems(list, UiDistrictDialogInstances(UiCtlDistrictGetEnv(d.mission), d.mission, district.territory,
                                             district.language, wanted));
    if (!SelectData(list, previous) && CtlDropListGetCount(list))
        CtlDropListSelect(list, 0);
    UpdateEnabled(d);
}

// The international region has a single "all languages" item, so its list is hidden. Layout skips
// a hidden list and gives its width to the regions, hence the new layout, asked for when the
// visibility really changes.
void ShowLanguages(const Dialog& d) {
    const FrameId list = Child(d, UI_CTL_DISTRICT_DIALOG_LANGUAGES);
    const bool show = SelectedRegion(d) != UI_DISTRICT_REGION_INTERNATIONAL;
    if (FrameIsShown(list) == show)
        return;
    FrameShow(list, show);
    FrameQueueLayout(d.frameId);
    FrameInvalidateLayout(d.frameId);
}

// Loads a district sent by the parent. The mission goes first because the environment and the
// counts are looked up by it. If the territory has no region, that is logged and the region picked
// by FillRegions stays.
void SetDistrict(Dialog* d, const UiDistrict& district) {
    d->mission = district.mission;
    FillRegions(*d);
    UiDistrictRegionInfo info;
    if (!UiDistrictRegionOf(district.territory, &info) ||
        !SelectData(Child(*d, UI_CTL_DISTRICT_DIALOG_REGIONS), info.region))
        LogWrite(LOG_ERROR, "UiCtlDistrictDialog: no region for territory %d", district.territory);
    FillLanguages(*d);
    SelectData(Child(*d, UI_CTL_DISTRICT_DIALOG_LANGUAGES),
               uint32_t(UiDistrictDialogValueOf(district.territory, district.language)));
    const FrameId instances = Child(*d, UI_CTL_DISTRICT_DIALOG_INSTANCES);
    // Emptied first so that FillInstances finds no earlier selection to restore; the instance of
    // the new district is selected just below instead.
    CtlDropListClear(instances);
    FillInstances(*d, district.instance);
    SelectData(instances, district.instance);
    ShowLanguages(*d);
    UpdateEnabled(*d);
}

// The notification points at a local, so a parent that wants to keep the district must copy it
// before returning.
void NotifyChanged(const Dialog& d) {
    const UiDistrict district = Read(d);
    FrameNotify(d.frameId, UI_CTL_DISTRICT_DIALOG_NOTIFY_CHANGED, reinterpret_cast<uintptr_t>(&district), nullptr);
}

// Decides what happens when the user opens the instance list. Fresh counts: it is refilled while
// closed and opened again. Counts missing or too old: it is closed, a request goes out and
// OnCountsUpdated opens it later. Without a valid territory or a counts object, it stays open with
// the items it has.
void OnInstancesOpening(Dialog* d) {
    const FrameId list = Child(*d, UI_CTL_DISTRICT_DIALOG_INSTANCES);
    if (d->waitingForCounts) {
        CtlDropListClose(list);
        return;
    }
    const UiDistrict district = Read(*d);
    if (!UiDistrictTerritoryValid(district.territory))
        return;
    const uint32_t territory = uint32_t(district.territory);
    if (UiDistrictCountsGetState(d->mission, territory) == UI_DISTRICT_COUNTS_FRESH) {
        CtlDropListClose(list);
        // The selected instance is passed as wanted, so it survives even when the fresh count is
        // lower. The argument is read before FillInstances clears the list.
        FillInstances(*d, SelectedData(list, 0));
        CtlDropListOpen(list);
        return;
    }
    if (!UiDistrictCountsExists())
        return;
    CtlDropListClose(list);
    UiDistrictCountsRequest(d->mission, territory);
    d->waitingForCounts = true;
    UpdateEnabled(*d);
}

// True when the dialog was destroyed.
bool OnNotify(Dialog* d, const FrameNotifyRec& rec) {
    switch (rec.childCode) {
    case UI_CTL_DISTRICT_DIALOG_OK: {
        if (rec.notifyId != CTL_BTN_NOTIFY_CLICK)
            return false;
        const UiDistrict district = Read(*d);
        // UiDistrictIsValid accepts UI_DISTRICT_MISSION_NONE, so the mission needs its own,
        // stricter test here. On failure the dialog stays open.
        if (district.mission >= UI_DISTRICT_MISSION_NONE || !UiDistrictIsValid(district)) {
            LogWrite(LOG_ERROR, "UiCtlDistrictDialog: no district chosen (mission %u, territory %d, language %d)",
                     district.mission, district.territory, district.language);
            return false;
        }
        // FrameDestroy deletes d through FRAME_MSG_DESTROY, so the frame id is copied out and d is
        // not touched afterwards. The parent is told first, while district and the frame still
        // exist.
        const FrameId frameId = d->frameId;
        FrameNotify(frameId, UI_CTL_DISTRICT_DIALOG_NOTIFY_CHOSEN, reinterpret_cast<uintptr_t>(&district), nullptr);
        FrameDestroy(frameId);
        return true;
    }
    case UI_CTL_DISTRICT_DIALOG_CANCEL: {
        if (rec.notifyId != CTL_BTN_NOTIFY_CLICK)
            return false;
        const FrameId frameId = d->frameId;
        FrameNotify(frameId, UI_CTL_DISTRICT_DIALOG_NOTIFY_CANCEL, 0, nullptr);
        FrameDestroy(frameId);
        return true;
    }
    case UI_CTL_DISTRICT_DIALOG_REGIONS:
        if (rec.notifyId == CTL_DROPLIST_NOTIFY_SELECT) {
            // A new region invalidates both lists after it. The languages are refilled first
            // because FillInstances reads the language selected there.
            FillLanguages(*d);
            FillInstances(*d, SelectedData(Child(*d, UI_CTL_DISTRICT_DIALOG_INSTANCES), 0));
            ShowLanguages(*d);
            NotifyChanged(*d);
        }
        return false;
    case UI_CTL_DISTRICT_DIALOG_LANGUAGES:
        if (rec.notifyId == CTL_DROPLIST_NOTIFY_SELECT) {
            FillInstances(*d, SelectedData(Child(*d, UI_CTL_DISTRICT_DIALOG_INSTANCES), 0));
            NotifyChanged(*d);
        }
        return false;
    case UI_CTL_DISTRICT_DIALOG_INSTANCES:
        if (rec.notifyId == CTL_DROPLIST_NOTIFY_SELECT)
            NotifyChanged(*d);
        else if (rec.notifyId == CTL_DROPLIST_NOTIFY_OPENED)
            OnInstancesOpening(d);
        return false;
    default:
        return false;
    }
}

// The update is a broadcast, so counts for another mission or territory, or ones not waited for,
// are ignored and a pending wait goes on.
void OnCountsUpdated(Dialog* d, const void* data) {
    UiDistrictCountsUpdated updated = {};
    if (data)
        memcpy(&updated, data, sizeof(updated));
    const UiDistrict district = Read(*d);
    if (!d->waitingForCounts || updated.mission != d->mission || updated.territory != uint32_t(district.territory))
        return;
    // Cleared before the refill and the opening: UpdateEnabled, called by FillInstances, keeps the
    // lists disabled while it is set, and OnInstancesOpening would close the list again.
    d->waitingForCounts = false;
    const FrameId list = Child(*d, UI_CTL_DISTRICT_DIALOG_INSTANCES);
    FillInstances(*d, SelectedData(list, 0));
    CtlDropListOpen(list);
}

// Asks for the wider of the two rows and the sum of their heights. Lists of 80, 120 and 100 beside
// buttons of 100 each give a width of max(300, 200) = 300. The languages list counts even while
// hidden.
void Measure(Dialog* d, FrameMeasureRec* rec) {
    static constexpr uint32_t kLists[kWidths] = {UI_CTL_DISTRICT_DIALOG_INSTANCES, UI_CTL_DISTRICT_DIALOG_LANGUAGES,
                                                 UI_CTL_DISTRICT_DIALOG_REGIONS};
    float listsWidth = 0, listHeight = 0;
    for (int n = 0; n < kWidths; ++n) {
        const MathVec2 size = FrameMeasureUnconstrained(Child(*d, kLists[n]));
        d->widths[n] = std::max(d->widths[n], size.x);
        listsWidth += d->widths[n];
        listHeight = std::max(listHeight, size.y);
    }
    float buttonsWidth = 0, buttonHeight = 0;
    for (uint32_t code : {UI_CTL_DISTRICT_DIALOG_OK, UI_CTL_DISTRICT_DIALOG_CANCEL}) {
        const MathVec2 size = FrameMeasureUnconstrained(Child(*d, code));
        buttonsWidth += size.x;
        buttonHeight = std::max(buttonHeight, size.y);
    }
    rec->desired[0] = std::max(listsWidth, buttonsWidth);
    rec->desired[1] = listHeight + buttonHeight;
}

// Places the buttons along the Y0 edge and the lists in the space left. Each placement consumes
// width from the shared margins, so the order of the calls is the order of the controls from the
// X1 edge.
void Layout(const Dialog& d, const FrameLayoutRec& rec) {
    MathRect margins = {0, 0, rec.clientWidth, rec.clientHeight};
    float buttonHeight = 0;
    for (uint32_t code : {UI_CTL_DISTRICT_DIALOG_OK, UI_CTL_DISTRICT_DIALOG_CANCEL}) {
        const FrameId button = Child(d, code);
        FramePlaceInMargins(button, kButtonPlace, &margins, nullptr);
        buttonHeight = std::max(buttonHeight, FrameMeasureUnconstrained(button).y);
    }
    // The button row has used up width, so the lists start from the full client area again, less
    // the button height at Y0.
    margins = {0, 0, rec.clientWidth, rec.clientHeight};
    FrameMarginsInset(buttonHeight, FRAME_MARGIN_EDGE_Y0, &margins);
    FrameMarginsParams params = {};
    params.inputMask = FrameMarginsParams::INPUT_WIDTH_EXACT;
    params.width = d.widths[kWidthInstances];
    FramePlaceInMargins(Child(d, UI_CTL_DISTRICT_DIALOG_INSTANCES), kListPlace, &margins, &params);
    const FrameId languages = Child(d, UI_CTL_DISTRICT_DIALOG_LANGUAGES);
    if (FrameIsShown(languages)) {
        params = {};
        params.inputMask = FrameMarginsParams::INPUT_WIDTH_EXACT;
        params.width = d.widths[kWidthLanguages];
        FramePlaceInMargins(languages, kListPlace, &margins, &params);
    }
    // Placed last because it fills whatever width the other lists leave, including that of a
    // hidden languages list.
    FramePlaceInMargins(Child(d, UI_CTL_DISTRICT_DIALOG_REGIONS), kRegionPlace, &margins, nullptr);
}

void Build(Dialog* d) {
    const FrameId frameId = d->frameId;
    const bool travel = FrameTestStyles(frameId, UI_CTL_DISTRICT_DIALOG_STYLE_TRAVEL) != 0;
    const FrameId ok = FrameCreate(frameId, kOkStyles, UI_CTL_DISTRICT_DIALOG_OK, UiCtlBtnProc, 0, nullptr);
    const FrameId cancel = FrameCreate(frameId, kCancelStyles, UI_CTL_DISTRICT_DIALOG_CANCEL, UiCtlBtnProc, 0, nullptr);
    for (FrameId button : {ok, cancel})
        FrameSubclassFlags(button, UiCtlBtnProc, UI_CTL_BTN_MIN_WIDTH_100, 0);
    CtlBtnSetCodedText(ok, TextEncodeId(travel ? UI_CTL_DISTRICT_TEXT_TRAVEL : UI_CTL_DISTRICT_TEXT_OK));
    CtlBtnSetCodedText(cancel, TextEncodeId(UI_CTL_DISTRICT_TEXT_CANCEL));
    const FrameId instances =
        FrameCreate(frameId, kListStyles, UI_CTL_DISTRICT_DIALOG_INSTANCES, UiCtlDropListProc, 0, nullptr);
    CtlDropListSetListHeight(instances, UI_CTL_DISTRICT_LIST_HEIGHT);
    FrameCreate(frameId, kListStyles, UI_CTL_DISTRICT_DIALOG_LANGUAGES, UiCtlDropListProc, 0, nullptr);
    FrameCreate(frameId, kListStyles, UI_CTL_DISTRICT_DIALOG_REGIONS, UiCtlDropListProc, 0, nullptr);
    // Without this registration the counts broadcast would not reach the dialog and a wait would
    // not end.
    FrameRegisterMsg(frameId, UI_MSG_DISTRICT_COUNTS_UPDATED);
}

}  // namespace

// Creation messages are handled first, as the param slot holds no Dialog until FRAME_MSG_CREATE
// has stored one. Later messages that find the slot empty go straight to the base class.
int32_t UiCtlDistrictDialogProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        FrameClassCreateRec* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->styles |= FRAME_STYLE_POPUP;
        *rec->baseProc = CtlDefDlgProc;
        return 0;
    }
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        Dialog* d = new Dialog();
        d->frameId = frameId;
        *hdr.param = reinterpret_cast<uintptr_t>(d);
        Build(d);
        return FrameCallBase(hdr, data, out);
    }
    case FRAME_MSG_POST_CREATE: {
        // The game dialog class goes on top once every class is created.
        const int32_t result = FrameCallBase(hdr, data, out);
        // The base call runs other code, so the frame is checked again before the class is put on
        // top.
        if (FrameIsValid(frameId))
            FrameSubclass(frameId, UiCtlDlgProc, 0);
        return result;
    }
    default:
        break;
    }
    Dialog* d = hdr.param && *hdr.param ? reinterpret_cast<Dialog*>(*hdr.param) : nullptr;
    if (!d)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_DESTROY:
        // The slot is zeroed along with the delete, so a message sent during the base class's own
        // teardown finds no Dialog instead of a dangling one.
        delete d;
        *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_NOTIFY:
        // True means the frame and d are gone, so the base class must not be called. Other
        // notifications still reach it after being handled.
        if (data && OnNotify(d, *static_cast<const FrameNotifyRec*>(data)))
            return 0;
        break;
    case FRAME_MSG_LAYOUT:
        if (data) {
            Layout(*d, *static_cast<const FrameLayoutRec*>(data));
            return 1;
        }
        break;
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (rec && rec->desired) {
            Measure(d, rec);
            return 1;
        }
        break;
    }
    case UI_CTL_DISTRICT_DIALOG_MSG_SET:
        ASSERTMSG(data, "district");
        SetDistrict(d, *static_cast<const UiDistrict*>(data));
        return 1;
    case UI_MSG_DISTRICT_COUNTS_UPDATED:
        OnCountsUpdated(d, data);
        return 0;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
