// The competitive item creation window and its tabs (see PvpItemCreate.h).
#include "Game/Ui/Game/PvpItem/PvpItemCreate.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlPages.h"
#include "Game/Ui/Game/Controls/GmCtlColorPick.h"
#include "Game/Ui/Game/GmPosseRoster.h"
#include "Game/Ui/Game/PvpItem/PvpItemList.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/UiMessageDialog.h"
#include "Game/Ui/UiPlaces.h"
#include "Base/Rtl/Log.h"

#include <algorithm>

namespace {

// Indexed by picker cell: cell 0 stands for colour 9, cell 3 for colour 4. Messages between tabs
// carry the cell, and only the selection handed to Create carries the colour looked up here. No
// entry is 0, which leaves 0 free to mean that no colour is picked.
constexpr uint32_t kColors[PVP_ITEM_COLORS] = {9, 2, 3, 4, 5, 6, 7, 8};
// Position i here pairs with PVP_ITEM_UPGRADE_MASKS[i] and with upgrades[i] of the selection, so
// the three must keep the same order.
constexpr uint32_t kUpgradeCodes[3] = {PVP_ITEM_TAB_CODE_UPGRADE1, PVP_ITEM_TAB_CODE_UPGRADE2,
                                       PVP_ITEM_TAB_CODE_UPGRADE3};
constexpr uint32_t kTextCreate = 50505, kTextEquip = 50504, kTextHeading = 50506;
constexpr uint32_t kTextReplace = 55532, kTextKept = PVP_ITEM_TEXT_KEPT, kTextCancel = 26, kTextOk = 23;
constexpr uint32_t kQuestionStyles = 0x254030, kRefusedStyles = 0x288030;
constexpr uint32_t kDialogOk = 11;  // the message dialog's OK notification

// Packs a plain number into a message's data pointer. The receiver casts it back and must not
// dereference it; -1 travels as all bits set.
void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

// The window passes the address of one that lives for a single turn of its loop, so a tab copies
// both fields while it is created and keeps no pointer to it.
struct TabParam {
    uint32_t agent;
    uint32_t kind;
};

// Starts from -1, so a list that writes no answer reads as having nothing selected. A result of 0
// is distinct from -1 here, though the selection sent to the window folds both into 0.
int32_t ListSelected(FrameId list) {
    int32_t code = -1;
    FrameSend(list, PVP_ITEM_LIST_MSG_GET_SELECTED, nullptr, &code);
    return code;
}

// One page of the window, for one kind of item. A refresh filters the base list for the agent,
// then sets the three upgrade lists from the agent's equip spec; picking a base item resets the
// upgrade lists for that item's type. The tab stores no choice of its own: the child lists and the
// picker hold it, and the window asks for it when needed.
class CTab : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        ASSERTMSG(createParam, "createParam");
        const auto* p = reinterpret_cast<const TabParam*>(createParam);
        m_agent = p->agent, m_kind = p->kind;
        const FrameId f = hdr.frameId;
        const FrameId heading = FrameCreate(f, 0x100, PVP_ITEM_TAB_CODE_HEADING, CtlTextProc, 0, nullptr);
        CtlTextSetCodedText(heading, TextEncodeId(kTextHeading));
        const PvpItemListParam base = {m_agent, PVP_ITEM_BASE_MASK, 0};
        FrameSetLayer(FrameCreate(f, 0, PVP_ITEM_TAB_CODE_BASE, PvpItemListProc, uintptr_t(&base), nullptr), 1);
        for (uint32_t i = 0; i < 3; ++i) {
            const PvpItemListParam up = {m_agent, PVP_ITEM_UPGRADE_MASKS[i], 1};
            FrameCreate(f, 0, kUpgradeCodes[i], PvpItemListProc, uintptr_t(&up), nullptr);
        }
        const GmCtlColorPickCreateParam colors = {kColors, 0, 0, PVP_ITEM_COLORS, 1, -1};
        FrameCreate(f, 0x100, PVP_ITEM_TAB_CODE_PICKER, GmCtlColorPickProc, uintptr_t(&colors), nullptr);
        // Comes last because it looks up the picker, which must exist by now.
        PickerVisibility();
    }

    // Turns the children's notifications into two for the window: FRAME_NOTIFY_EX carries a newly
    // picked colour cell, and 8 says that the selection changed. Anything else goes to the base
    // class.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        switch (rec->childCode) {
        case PVP_ITEM_TAB_CODE_PICKER:
            if (rec->notifyId == FRAME_NOTIFY_EX) {
                FrameNotify(hdr.frameId, FRAME_NOTIFY_EX, rec->param, nullptr);
                FrameNotify(hdr.frameId, 8, 0, nullptr);
                return 1;
            }
            break;
        case PVP_ITEM_TAB_CODE_BASE:
            if (rec->notifyId == FRAME_NOTIFY_EX) {
                // Read as signed so that -1 stays negative. With 0 or less there is no base item
                // to take a type from, and the upgrade lists stay as they are.
                const int32_t index = int32_t(rec->param);
                if (index > 0) {
                    PvpItemBase b{};
                    PvpItemGetBase(uint32_t(index), &b);
                    // No unlocks are passed, so nothing is chosen for the player: an upgrade list
                    // keeps its selection if it still reports one under the new type's filter.
                    SetUpgrades(b.type, PvpItemWorldGet().typeEquipSlot(b.type), nullptr, 0);
                }
                // Sent for an empty selection too, since the window shows or hides its check box
                // by whether a base item is chosen.
                FrameNotify(hdr.frameId, 8, 0, nullptr);
                return 1;
            }
            break;
        case PVP_ITEM_TAB_CODE_UPGRADE1:
        case PVP_ITEM_TAB_CODE_UPGRADE2:
        case PVP_ITEM_TAB_CODE_UPGRADE3:
            if (rec->notifyId == FRAME_NOTIFY_EX) {
                FrameNotify(hdr.frameId, 8, 0, nullptr);
                return 1;
            }
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, rec, out);
    }

    // Lays the tab out in two columns with y growing upwards. For a 408 by 340 client area and a
    // heading 20 high, top is 300, cw is 200 and ch is 146. With three upgrade lists and the
    // picker shown, the base list sits at (0, 154), the first two upgrades at (208, 154) and (208,
    // 0), and the third at (0, 20) with height 126, above a picker 16 high.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float w = rec->clientWidth, h = rec->clientHeight;
        if (w > 0 && h > 0) {
            const FrameId heading = Child(PVP_ITEM_TAB_CODE_HEADING);
            const float hh = FrameMeasure(heading, {w, 0}).y;
            FrameSetRect(heading, {0, h - hh}, {w, hh});
            // Takes off the heading's height twice, once for the heading and once for a gap of the
            // same size below it. The lower limit of 1 keeps the sizes positive in a very small
            // window.
            const float top = h - 2 * hh, cw = std::max(1.0f, w / 2 - 4), ch = std::max(1.0f, top / 2 - 4);
            const FrameId picker = Child(PVP_ITEM_TAB_CODE_PICKER);
            const bool pickerShown = FrameIsShown(picker);
            const float pickerH = pickerShown ? std::max(16.0f, 0.1f * ch) : 0;
            if (pickerShown)
                FrameSetRect(picker, {0, 0}, {cw, pickerH});
            // Collects the visible lists in order, so places go by rank among them and not by
            // upgrade number: if just the second and third are shown, the second takes the upper
            // right.
            std::vector<FrameId> shown;
            for (uint32_t code : kUpgradeCodes)
                if (FrameIsShown(Child(code)))
                    shown.push_back(Child(code));
            // The third list needs the lower left quarter, so the base list shrinks to ch when all
            // three are shown. Otherwise it reaches down to the picker: in the example above, 300
            // - 16 - 4 = 280 high.
            const bool cell = shown.size() == 3;
            const float baseH = cell ? ch : std::max(1.0f, top - pickerH - 4);
            FrameSetRect(Child(PVP_ITEM_TAB_CODE_BASE), {0, top - baseH}, {cw, baseH});
            for (size_t i = 0; i < shown.size(); ++i) {
                if (shown.size() == 1)
                    FrameSetRect(shown[i], {w - cw, 0}, {cw, top});
                else if (i == 0)
                    FrameSetRect(shown[i], {w - cw, top - ch}, {cw, ch});
                else if (i == 1)
                    FrameSetRect(shown[i], {w - cw, 0}, {cw, ch});
                else
                    FrameSetRect(shown[i], {0, pickerH + 4}, {cw, std::max(1.0f, ch - pickerH - 4)});
            }
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case PVP_ITEM_TAB_MSG_REFRESH:
            Refresh();
            return 1;
        case PVP_ITEM_TAB_MSG_GET_SELECTION:
            // A null out is accepted: nothing is written and the message still counts as handled.
            if (auto* sel = static_cast<PvpItemSelection*>(out)) {
                const int32_t base = ListSelected(Child(PVP_ITEM_TAB_CODE_BASE));
                sel->base = base > 0 ? uint32_t(base) : 0;
                for (uint32_t i = 0; i < 3; ++i) {
                    // A hidden list counts as no upgrade, whatever it may still have selected, so
                    // an upgrade the player can't see is not requested.
                    const int32_t u = FrameIsShown(Child(kUpgradeCodes[i])) ? ListSelected(Child(kUpgradeCodes[i])) : -1;
                    sel->upgrades[i] = u > 0 ? uint32_t(u) : 0;
                }
                const int32_t cell = GmCtlColorPickGetSelection(Child(PVP_ITEM_TAB_CODE_PICKER));
                // The range check guards the table lookup; without a valid cell the colour is 0.
                sel->color = cell >= 0 && uint32_t(cell) < PVP_ITEM_COLORS ? kColors[cell] : 0;
            }
            return 1;
        case PVP_ITEM_TAB_MSG_SET_AGENT:
            m_agent = uint32_t(reinterpret_cast<uintptr_t>(data));
            PickerVisibility();
            Refresh();
            return 1;
        case PVP_ITEM_TAB_MSG_SET_COLOR: {
            // Being unsigned, a negative cell turns into a huge number and fails the range check
            // along with cells past the end.
            const uint32_t cell = uint32_t(reinterpret_cast<uintptr_t>(data));
            if (cell < PVP_ITEM_COLORS)
                GmCtlColorPickSetColors(Child(PVP_ITEM_TAB_CODE_PICKER), kColors, int32_t(cell));
            return 1;
        }
        default:
            return FrameCallBase(hdr, data, out);
        }
    }

private:
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    // Decides whether the agent may colour this kind. The controlled character gets the picker on
    // every kind except kind 3 for professions 6 and 9; other agents get it on kinds 0 to 2 only.
    // For example, another agent's kind 4 has no picker, but its kind 2 does. While the profession
    // is unknown, the picker stays as it was.
    void PickerVisibility() {
        const uint32_t p = PvpItemProfession(m_agent);
        if (p == PVP_ITEM_PROFESSION_NONE)
            return;
        const bool own = m_agent == PvpItemWorldGet().controlledAgent();
        const bool shown = (own || m_kind < 3) && !(m_kind == 3 && (p == 6 || p == 9));
        FrameShow(Child(PVP_ITEM_TAB_CODE_PICKER), shown);
        // The base list, and the third upgrade list if shown, take their height from what the
        // picker leaves.
        FrameQueueLayout(m_frameId);
    }

    // Brings the lists in line with the agent's equipment. The base list is filtered for the whole
    // kind, with no item type. The upgrade lists change only if the equip spec has an entry for
    // this kind; without one, they keep their state and the base list gets -1. Nothing happens
    // while the profession is unknown.
    void Refresh() {
        const PvpItemWorld& w = PvpItemWorldGet();
        const uint32_t p = PvpItemProfession(m_agent);
        if (p == PVP_ITEM_PROFESSION_NONE)
            return;
        const uint32_t slot = PvpItemKindSlot(m_kind);
        const PvpItemFilter filter = {m_agent, m_kind, PVP_ITEM_TYPE_NONE, p, slot, PVP_ITEM_BASE_MASK, false};
        FrameSend(Child(PVP_ITEM_TAB_CODE_BASE), PVP_ITEM_LIST_MSG_SET_FILTER, const_cast<PvpItemFilter*>(&filter),
                  nullptr);
        const uint32_t inventory = w.inventoryOf(m_agent);
        ItemEquipSpec spec{};
        ItemEquipSpecEntry entry{};
        const bool found = inventory && w.equipSpec(inventory, &spec) && PvpItemSpecFind(spec, m_kind, &entry);
        if (found) {
            // An entry without a base item falls back on the default type of its slot, so the
            // upgrade lists still get a type to filter by.
            uint32_t type = PvpItemSlotDefaultType(entry.equipSlot);
            if (entry.pvpItem) {
                PvpItemBase b{};
                PvpItemGetBase(entry.pvpItem, &b);
                type = b.type;
            }
            SetUpgrades(type, entry.equipSlot, entry.unlocks, entry.unlockCount);
        }
        const uint32_t equipped = inventory ? w.equipped(inventory, slot) : 0;
        // The whole mask must be set, not just one of its bits.
        const bool made = equipped && (w.itemFlags(equipped) & PVP_ITEM_FLAGS_MADE) == PVP_ITEM_FLAGS_MADE;
        // The spec's base item is selected only if the equipped item lacks the full
        // PVP_ITEM_FLAGS_MADE mask; if it has it, -1 clears the choice even though the spec has an
        // entry.
        const intptr_t select = found && !made ? intptr_t(entry.pvpItem) : -1;
        FrameSend(Child(PVP_ITEM_TAB_CODE_BASE), PVP_ITEM_LIST_MSG_SELECT, Value(uintptr_t(select)), nullptr);
    }

    // Refilters the three upgrade lists for one item type and slot, preselects from the given
    // unlocks and hides the lists left empty. Callers without unlocks pass null and a count of 0,
    // so the pointer is not read. An unknown profession or a slot from PVP_ITEM_SLOT_NONE up
    // changes nothing.
    void SetUpgrades(uint32_t type, uint32_t slot, const uint32_t* unlocks, uint32_t unlockCount) {
        const uint32_t p = PvpItemProfession(m_agent);
        if (p == PVP_ITEM_PROFESSION_NONE || slot >= PVP_ITEM_SLOT_NONE)
            return;
        for (uint32_t i = 0; i < 3; ++i) {
            const FrameId list = Child(kUpgradeCodes[i]);
            // An earlier call may have hidden the list for a type without upgrades, so it is shown
            // again before its entries are checked.
            FrameShow(list, true);
            const PvpItemFilter filter = {m_agent, m_kind, type, p, slot, PVP_ITEM_UPGRADE_MASKS[i], true};
            FrameSend(list, PVP_ITEM_LIST_MSG_SET_FILTER, const_cast<PvpItemFilter*>(&filter), nullptr);
            int32_t chosen = -1;
            // Takes the first unlock, in the order given, whose mask shares a bit with this list's
            // mask. Later matches are ignored, and codes without an unlock record are skipped.
            for (uint32_t u = 0; u < unlockCount && chosen < 0; ++u) {
                PvpItemUnlock rec{};
                if (PvpItemGetUnlock(unlocks[u], &rec) && (rec.mask & PVP_ITEM_UPGRADE_MASKS[i]))
                    chosen = int32_t(unlocks[u]);
            }
            // A match replaces the current selection. Without one, -1 is sent only to a list that
            // already reports none, so a choice that outlived the filter is kept.
            if (chosen >= 0 || ListSelected(list) == -1)
                FrameSend(list, PVP_ITEM_LIST_MSG_SELECT, Value(uintptr_t(intptr_t(chosen))), nullptr);
            // Stays 0 if the list doesn't answer, which hides it.
            uint32_t has = 0;
            FrameSend(list, PVP_ITEM_LIST_MSG_HAS_ENTRIES, nullptr, &has);
            if (!has)
                FrameShow(list, false);
        }
        FrameQueueLayout(m_frameId);
    }

    // The kind is fixed when the tab is created; the agent changes with
    // PVP_ITEM_TAB_MSG_SET_AGENT.
    uint32_t m_agent = 0, m_kind = 0;
};

// The window around the tabs: roster, pages, Create button, and a check box or note. Two things
// must arrive before an item can be created, the account's unlocks and the chosen agent's equip
// spec, in either order. The window passes agent and colour changes down to the tabs, reads the
// current tab's selection back, and sends the request through Create, which may first put up a
// dialog.
class CWindow : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const PvpItemWorld& w = PvpItemWorldGet();
        // Leaves the window without children and without its message registrations. The layout and
        // the helpers below therefore check that the pages exist before using them.
        if (!w.playerFlag11())
            return;
        const FrameId f = hdr.frameId;
        const FrameId roster = FrameCreate(f, 0x300, PVP_ITEM_CODE_ROSTER, GmPosseRosterProc, 0, nullptr);
        FrameSetLayer(roster, 1);
        // Needs the roster made above, since it asks the roster for its selection first.
        m_agent = Agent();
        // The answer comes later as UI_MSG_ITEM_EQUIP_SPEC_READY, which refreshes the tabs.
        if (const uint32_t inventory = w.inventoryOf(m_agent))
            w.requestEquipSpec(inventory);
        const FrameId pages = FrameCreate(f, 0x100, PVP_ITEM_CODE_PAGES, UiCtlPageProc, 0, nullptr);
        for (uint32_t kind = 0; kind < PVP_ITEM_KINDS; ++kind) {
            const TabParam param = {m_agent, kind};
            // The page code is the kind itself, so the current page's code can be used directly as
            // a kind elsewhere.
            CtlPageAddPage(pages, TextEncodeId(PvpItemKindCaption(kind)), 0, int32_t(kind), PvpItemTabProc,
                           uintptr_t(&param));
        }
        const FrameId create = FrameCreate(f, 0x40100, PVP_ITEM_CODE_CREATE, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(create, TextEncodeId(kTextCreate));
        FrameEnable(create, false);
        const FrameId equip =
            FrameCreate(f, 0x10100 | CTL_BTN_STYLE_CHECK, PVP_ITEM_CODE_EQUIP, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(equip, TextEncodeId(kTextEquip));
        FrameEnable(equip, m_agent == w.controlledAgent());
        const FrameId note = FrameCreate(f, 0x100, PVP_ITEM_CODE_NOTE, CtlTextProc, 0, nullptr);
        CtlTextSetCodedText(note, TextEncodeId(PVP_ITEM_TEXT_NOTE));
        FrameShow(note, false);
        FrameRegisterMsg(f, UI_MSG_ACCOUNT_UNLOCKS_LOADED);
        FrameRegisterMsg(f, UI_MSG_ITEM_EQUIP_SPEC_READY);
        FrameRegisterMsg(f, FRAME_MSG_TICK);
        // The unlocks may have been loaded before the window was opened, so it doesn't rely on the
        // message alone.
        if (w.unlocksLoaded())
            UnlocksLoaded();
        SelectTab();
        UpdateButtons();
    }

    void OnDestroy(const FrameMsgHdr& hdr) { FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK); }

    // The scripts that drive the client under a virtual display read where
    // the current tab's base items ("PvpItem: place Base193 500 300"), the
    // check box and the button are, then "PvpItem: places logged", when
    // they change.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        std::vector<std::string> places;
        if (const FrameId tab = CurrentTab())
            PvpItemListAddPlaces(FrameGetChild(tab, PVP_ITEM_TAB_CODE_BASE), "Base", &places);
        UiPlaceAdd(&places, Child(PVP_ITEM_CODE_EQUIP), "Equip");
        UiPlaceAdd(&places, Child(PVP_ITEM_CODE_CREATE), "Create");
        UiPlacesLogChanges("PvpItem", std::move(places), &m_places);
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Stacks the roster at the top, the pages in the middle, and the check box or note with the
    // Create button at the bottom. With h 400, a roster 60 high, a button 20 high and a check box
    // 18 high, bottom is max(20, 24) + 6 = 30 and top is 400 - 60 - 6 = 334, which leaves the
    // pages 304.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float w = rec->clientWidth, h = rec->clientHeight;
        if (w > 0 && h > 0 && Child(PVP_ITEM_CODE_PAGES)) {
            const float g = 6;
            const FrameId roster = Child(PVP_ITEM_CODE_ROSTER);
            const MathVec2 rs = FrameMeasure(roster, {w, 0});
            FrameSetRect(roster, {0, h - rs.y}, {std::min(w, rs.x), rs.y});
            // UpdateButtons shows exactly one of the two, so they share the lower left corner and
            // only the visible one is measured.
            const FrameId lower = FrameIsShown(Child(PVP_ITEM_CODE_EQUIP)) ? Child(PVP_ITEM_CODE_EQUIP)
                                                                           : Child(PVP_ITEM_CODE_NOTE);
            const MathVec2 ls = FrameMeasure(lower, {w / 2, 0});
            FrameSetRect(lower, {g, g}, {std::min(w / 2, ls.x), ls.y});
            const FrameId create = Child(PVP_ITEM_CODE_CREATE);
            const MathVec2 cs = FrameMeasure(create, {w, 0});
            const float cw = std::max(120.0f, cs.x), chh = std::max(cs.y, 20.0f);
            FrameSetRect(create, {w - cw, 0}, {cw, chh});
            const float bottom = std::max(chh, ls.y + g) + g, top = h - rs.y - g;
            FrameSetRect(Child(PVP_ITEM_CODE_PAGES), {0, bottom}, {w, std::max(1.0f, top - bottom)});
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        switch (rec->childCode) {
        case PVP_ITEM_CODE_ROSTER:
            if (rec->notifyId == GM_ROSTER_NOTIFY_SELECTED) {
                // Set before the tabs are told, because SET_AGENT, SelectTab and UpdateButtons all
                // work from the new agent.
                m_agent = Agent();
                if (const uint32_t inventory = PvpItemWorldGet().inventoryOf(m_agent))
                    PvpItemWorldGet().requestEquipSpec(inventory);
                ForTabs([this](FrameId tab) { FrameSend(tab, PVP_ITEM_TAB_MSG_SET_AGENT, Value(m_agent), nullptr); });
                SelectTab();
                UpdateButtons();
                return 1;
            }
            break;
        case PVP_ITEM_CODE_CREATE:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
                Create(false);
                return 1;
            }
            break;
        case PVP_ITEM_CODE_EQUIP:
            // The check mark isn't stored in the window; Create reads it from the button when it
            // needs it.
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK || rec->notifyId == CTL_BTN_NOTIFY_CHECKED ||
                rec->notifyId == CTL_BTN_NOTIFY_UNCHECKED) {
                UpdateButtons();
                return 1;
            }
            break;
        case PVP_ITEM_CODE_REFUSED:
            // Ids below 8 go to the base class. From 8 up, any answer closes the dialog.
            if (rec->notifyId < 8)
                break;
            DestroyChild(PVP_ITEM_CODE_REFUSED);
            UpdateButtons();
            return 1;
        case PVP_ITEM_CODE_QUESTION: {
            if (rec->notifyId < 8)
                break;
            // The answer is taken before the dialog is destroyed, so the notification isn't needed
            // afterwards.
            const bool yes = rec->notifyId == kDialogOk;
            DestroyChild(PVP_ITEM_CODE_QUESTION);
            // Runs the whole of Create again, so the selection and the equipped item are read
            // afresh rather than remembered from before the question.
            if (yes)
                Create(true);
            return 1;
        }
        case PVP_ITEM_CODE_PAGES:
            if (rec->notifyId == CTL_PAGE_NOTIFY_SELECT) {
                UpdateButtons();
                return FrameCallBase(hdr, rec, out);
            }
            if (rec->notifyId == CTL_PAGE_NOTIFY_PAGE && rec->param) {
                const auto* page = reinterpret_cast<const CtlPageNotifyRec*>(rec->param);
                const int32_t current = CtlPageGetCurrent(Child(PVP_ITEM_CODE_PAGES));
                // Copies a colour picked on the current tab to the others, so it carries over when
                // the player changes page. A colour notification from any other tab is swallowed,
                // so a copied colour can't be passed round again.
                if (page->notifyId == FRAME_NOTIFY_EX && page->pageCode == current)
                    ForTabs([&](FrameId tab) {
                        if (tab != CurrentTab())
                            FrameSend(tab, PVP_ITEM_TAB_MSG_SET_COLOR, Value(page->param), nullptr);
                    });
                else if (page->notifyId == 8)
                    UpdateButtons();
                return 1;
            }
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == UI_MSG_ITEM_EQUIP_SPEC_READY) {
            // A spec that arrives before the unlocks is not used yet; UnlocksLoaded finds it ready
            // and refreshes the tabs then.
            if (m_unlocksReady) {
                ForTabs([](FrameId tab) { FrameSend(tab, PVP_ITEM_TAB_MSG_REFRESH, nullptr, nullptr); });
                UpdateButtons();
            }
            return FrameCallBase(hdr, data, out);
        }
        if (hdr.msgId == UI_MSG_ACCOUNT_UNLOCKS_LOADED) {
            UnlocksLoaded();
            UpdateButtons();
            return FrameCallBase(hdr, data, out);
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    void DestroyChild(uint32_t code) {
        if (const FrameId child = Child(code))
            FrameDestroy(child);
    }
    // The roster's selection, or the controlled character when the roster reports 0.
    uint32_t Agent() const {
        const uint32_t selected = GmPosseRosterGetSelected(Child(PVP_ITEM_CODE_ROSTER));
        return selected ? selected : PvpItemWorldGet().controlledAgent();
    }
    // Returns 0 when there are no pages or no current page; callers must test for it.
    FrameId CurrentTab() const {
        const FrameId pages = Child(PVP_ITEM_CODE_PAGES);
        if (!pages)
            return 0;
        const int32_t current = CtlPageGetCurrent(pages);
        return current >= 0 ? CtlPageGetPageFrame(pages, current) : 0;
    }
    // (The roster, made before the pages, tells its first selection while
    // the window is being made.)
    template <class F>
    void ForTabs(F f) {
        const FrameId pages = Child(PVP_ITEM_CODE_PAGES);
        for (uint32_t kind = 0; pages && kind < PVP_ITEM_KINDS; ++kind)
            if (const FrameId tab = CtlPageGetPageFrame(pages, int32_t(kind)))
                f(tab);
    }
    // Only asks whether a spec is available for the agent; the copy it fetches is thrown away.
    bool SpecReady() const {
        const PvpItemWorld& w = PvpItemWorldGet();
        ItemEquipSpec spec{};
        const uint32_t inventory = w.inventoryOf(m_agent);
        return inventory && w.equipSpec(inventory, &spec);
    }

    // Sets the flag even if the spec is still missing, so that the spec's own message can do the
    // refresh when it comes.
    void UnlocksLoaded() {
        m_unlocksReady = true;
        if (SpecReady())
            ForTabs([](FrameId tab) { FrameSend(tab, PVP_ITEM_TAB_MSG_REFRESH, nullptr, nullptr); });
    }

    void SelectTab() {
        if (const FrameId pages = Child(PVP_ITEM_CODE_PAGES))
            CtlPageSelect(pages, int32_t(PvpItemKindOfEquipment(m_agent)));
    }

    // Starts zeroed, so without a current tab it reads as no base item, no upgrades and no colour.
    PvpItemSelection Selection() const {
        PvpItemSelection sel{};
        if (const FrameId tab = CurrentTab())
            FrameSend(tab, PVP_ITEM_TAB_MSG_GET_SELECTION, nullptr, &sel);
        return sel;
    }

    // Recomputes the lower row from scratch, so it can be called after any change. The check box
    // appears only for the controlled character with a base item chosen; in every other case the
    // note takes its place. It does nothing until both the pages and the note exist, because the
    // roster and the pages may notify while the window is still being built.
    void UpdateButtons() {
        if (!Child(PVP_ITEM_CODE_PAGES) || !Child(PVP_ITEM_CODE_NOTE))
            return;
        const bool own = m_agent == PvpItemWorldGet().controlledAgent();
        const bool check = own && Selection().base != 0;
        FrameShow(Child(PVP_ITEM_CODE_EQUIP), check);
        FrameEnable(Child(PVP_ITEM_CODE_EQUIP), own);
        FrameShow(Child(PVP_ITEM_CODE_NOTE), !check);
        // Depends on loaded data alone, not on a chosen base item, so Create can run with a base
        // of 0.
        FrameEnable(Child(PVP_ITEM_CODE_CREATE), SpecReady() && m_unlocksReady);
        FrameQueueLayout(m_frameId);
    }

    // Gathers the selection and the item now in the slot, lets PvpItemPlanCreate decide, and then
    // asks, refuses or sends. The button calls it with false; an OK to the replace question calls
    // it again with true.
    void Create(bool confirmed) {
        const PvpItemWorld& w = PvpItemWorldGet();
        const int32_t kind = CtlPageGetCurrent(Child(PVP_ITEM_CODE_PAGES));
        if (kind < 0)
            return;
        const PvpItemSelection sel = Selection();
        const uint32_t inventory = w.inventoryOf(m_agent);
        // Stays 0 when the agent has no inventory or the slot is empty, and the flags passed on
        // are then 0 too.
        const uint32_t item = inventory ? w.equipped(inventory, PvpItemKindSlot(uint32_t(kind))) : 0;
        const FrameId equip = Child(PVP_ITEM_CODE_EQUIP);
        // Visibility and check mark are passed separately, because hiding the check box doesn't
        // clear its mark here.
        const PvpItemCreatePlan plan = PvpItemPlanCreate(sel, uint32_t(kind), FrameIsShown(equip),
                                                         CtlBtnIsChecked(equip), item, item ? w.itemFlags(item) : 0,
                                                         confirmed);
        switch (plan.step) {
        case PvpItemCreateStep::AskReplace:
            UiMessageDialogCreate(m_frameId, PVP_ITEM_CODE_QUESTION, kQuestionStyles, TextEncodeId(kTextReplace),
                                  kTextCreate, kTextCancel);
            return;
        case PvpItemCreateStep::RefuseKept:
            UiMessageDialogCreate(m_frameId, PVP_ITEM_CODE_REFUSED, kRefusedStyles, TextEncodeId(kTextKept), kTextOk,
                                  0);
            return;
        case PvpItemCreateStep::Send:
            break;
        }
        LogWrite(LOG_DEBUG, "PvpItem: base item %u with %u upgrades, colour %u asked for, slot %u", sel.base,
                 plan.upgradeCount, sel.color, plan.slot);
        w.requestPvpItem(inventory, sel.base, plan.upgradeCount, plan.upgrades, sel.color, plan.slot, plan.equip);
        // Keeps a second click from sending the same request again. The next UpdateButtons, after
        // a changed selection or a new equip spec for instance, enables the button again if the
        // data is ready.
        FrameEnable(Child(PVP_ITEM_CODE_CREATE), false);
    }

    uint32_t m_agent = 0;
    // Goes from false to true once and isn't reset while the window lives.
    bool m_unlocksReady = false;
    std::vector<std::string> m_places;
};

}  // namespace

int32_t PvpItemCreate(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CWindow>(hdr, data, out);
}

void PvpItemInstall() {
    GmViewRegisterWindowProc(GM_WINDOW_PVP_ITEM_CREATE, PvpItemCreate);
}

// Must be created with the address of a TabParam; creation asserts on a null one.
int32_t PvpItemTabProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CTab>(hdr, data, out);
}
