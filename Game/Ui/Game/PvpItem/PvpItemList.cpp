// The competitive item lists and their entries (see PvpItemList.h).
#include "Game/Ui/Game/PvpItem/PvpItemList.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/UiPlaces.h"

#include <cstdio>

#include <algorithm>
#include <vector>

namespace {

// Fills a scrolling list with the base items or upgrades that pass a filter, and reports the entry
// that gets chosen. A filter message makes CList ask PvpItemListFill for indices and add one
// CEntry frame for each, with its index as its code in the frame list. A press travels from CEntry
// through the frame list to CList, which moves the highlight and notifies its own parent with the
// chosen index. Sorting asks each entry for its key by message, so when attributes or unlocks
// change, the entries are refreshed and the list sorted again. The list has no entries until its
// first valid filter arrives.
constexpr uint32_t UI_MSG_ATTRIBUTE_CHANGED = 0x10000030;
constexpr uint32_t UI_MSG_ITEM_EQUIPPED = 0x100000ED;
constexpr uint32_t UI_MSG_ITEM_CHANGED = 0x100000EF;
constexpr uint32_t UI_MSG_ITEM_UNEQUIPPED = 0x100000F0;
constexpr uint32_t UI_MSG_ACCOUNT_UNLOCK_CHANGED = 0x100000BE;
constexpr uint32_t kTextNone = 410, kTextBaseHeading = 394, kTextUpgradeHeading = 54505;
constexpr uint32_t kNameOn = 0xFFFFEAB8, kDescOn = 0xFFF0F0F0, kDescUnmet = 0xFFACACAC;
constexpr uint32_t kNameOff = 0xFFB4B4B4, kDescOff = 0xFFA0A0A0;
constexpr uint32_t kHighlight = 0x40FFEAB8;
constexpr float kScrollSeconds = 0.25f;

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

// The record AddEntry hands to a new entry. It sits on AddEntry's stack, so OnCreate must copy
// what it needs and keep no pointer to it. Index 0 with an item id stands for the item in the
// slot; index 0 without one is the "none" entry.
struct EntryParam {
    uint32_t agent, index, itemId, slot;
    uint32_t upgrades;
};

class CEntry : public CtlInstance {
public:
    // Child codes are fixed: 0 the icon, 1 the name, 2 the description. Layout, measuring and
    // SetText look the children up by these codes, so Texts may run only once both text frames
    // exist.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        ASSERTMSG(createParam, "createParam");
        const auto* p = reinterpret_cast<const EntryParam*>(createParam);
        m_agent = p->agent, m_index = p->index, m_itemId = p->itemId, m_slot = p->slot;
        m_upgrade = p->upgrades != 0;
        const GmCtlItemImageCreateParam image = {GM_CTL_ITEM_IMAGE_NO_TIP, 0, ImageValue(), ImageKind()};
        const FrameId icon = FrameCreate(hdr.frameId, 0, 0, GmCtlItemImageProc, uintptr_t(&image), nullptr);
        FrameSetMouseFlags(icon, 0, 0xFFFFFFFF);
        FrameCreate(hdr.frameId, 0x20300, 1, CtlTextProc, 0, nullptr);
        FrameCreate(hdr.frameId, 0x40300, 2, CtlTextProc, 0, nullptr);
        Texts();
    }

    // Only an enabled entry reports the press; Texts decides that state. The base handler runs
    // either way.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        LogWrite(LOG_DEBUG, "PvpItemList: entry %u pressed%s", m_index,
                 FrameIsEnabled(hdr.frameId) ? "" : " (disabled)");
        if (FrameIsEnabled(hdr.frameId))
            FrameNotify(hdr.frameId, PVP_ITEM_ENTRY_NOTIFY_CHOSEN, m_index, nullptr);
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        // A plain highlight until the toolkit's selection art stands in.
        if (m_highlight && (rec->layers & 1))
            FrameAddSolidModel(hdr.frameId, {0, 0, rec->width, rec->height}, kHighlight, 0, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Heights count up from the bottom edge, so the top of the entry is h. With h 84, a 64 high
    // icon, a name of 20 and a description of 60, the icon starts at 18, the name at 62 and the
    // description at 2, just under the name.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float w = rec->clientWidth, h = rec->clientHeight;
        if (w > 0 && h > 0) {
            const MathVec2 icon = IconSize();
            FrameSetRect(FrameGetChild(hdr.frameId, 0), {2, h - icon.y - 2}, icon);
            const float x = icon.x + 6, tw = std::max(1.0f, w - x);
            const float nh = FrameMeasure(FrameGetChild(hdr.frameId, 1), {tw, 0}).y;
            const float dh = FrameMeasure(FrameGetChild(hdr.frameId, 2), {tw, 0}).y;
            FrameSetRect(FrameGetChild(hdr.frameId, 1), {x, h - 2 - nh}, {tw, nh});
            FrameSetRect(FrameGetChild(hdr.frameId, 2), {x, h - 2 - nh - dh}, {tw, dh});
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Must use the same text width and margins as OnLayout, or wrapped text would not fit the
    // height asked for. The taller of icon and texts counts, plus 2 above and 2 below: texts of 20
    // and 60 beside a 64 high icon give 84, while texts of 20 and 20 give 68.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const MathVec2 icon = IconSize();
        const float tw = std::max(1.0f, rec->availableWidth - icon.x - 6);
        const float nh = FrameMeasure(FrameGetChild(hdr.frameId, 1), {tw, 0}).y;
        const float dh = FrameMeasure(FrameGetChild(hdr.frameId, 2), {tw, 0}).y;
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = std::max(icon.y, nh + dh) + 4;
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case PVP_ITEM_ENTRY_MSG_GET_INDEX:
            if (out)
                *static_cast<uint32_t*>(out) = m_index;
            return 1;
        case PVP_ITEM_ENTRY_MSG_HIGHLIGHT:
            // Any non-null data turns the highlight on and null turns it off. A locked upgrade
            // stays plain even while the list holds it as selected.
            m_highlight = data && !Locked();
            FrameInvalidate(hdr.frameId);
            return 1;
        case PVP_ITEM_ENTRY_MSG_REFRESH:
            Texts();
            return 1;
        case PVP_ITEM_ENTRY_MSG_GET_SORT_KEY:
            // The two lists fill different parts of the key. A base item reports whether its
            // requirement is met, is never locked and has sort key 0; an upgrade reports its lock
            // and the sort key from its record, and entry 0 keeps 0.
            if (out) {
                PvpItemUnlock u{};
                if (m_upgrade && m_index)
                    PvpItemGetUnlock(m_index, &u);
                *static_cast<PvpItemSortKey*>(out) = {m_index, !m_upgrade && PvpItemMeetsRequirement(m_agent, m_index),
                                                      Locked(), u.sortKey};
            }
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }

private:
    MathVec2 IconSize() const { return m_upgrade ? MathVec2{26, 32} : MathVec2{52, 64}; }
    // Must agree with ImageValue, since the kind says which table the value belongs to. Base index
    // 12 gives the competitive item 12; index 0 with item 50 gives client item 50; index 0 with no
    // item gives competitive item 0.
    uint32_t ImageKind() const {
        return m_upgrade ? GM_CTL_ITEM_UNLOCK : (m_index || !m_itemId ? GM_CTL_ITEM_PVP : GM_CTL_ITEM_CLIENT);
    }
    uint32_t ImageValue() const { return m_upgrade || m_index || !m_itemId ? m_index : m_itemId; }
    // Only upgrades can be locked, and entry 0 never is, so the "none" entry stays open to choice.
    bool Locked() const { return m_upgrade && m_index && PvpItemIsLocked(m_index); }

    // Entry 0 is always allowed, and so is a base item of chapter 0. An upgrade of chapter 0 gets
    // no such pass and needs bit 0 of the mask.
    bool ChapterAllowed() const {
        if (!m_index)
            return true;
        uint32_t chapter = 0;
        if (m_upgrade) {
            PvpItemUnlock u{};
            PvpItemGetUnlock(m_index, &u);
            chapter = u.chapter;
        } else {
            PvpItemBase b{};
            PvpItemGetBase(m_index, &b);
            chapter = b.chapter;
            if (chapter == 0)
                return true;
        }
        // The range check comes first because shifting a 32 bit value by 32 or more is undefined.
        // With a mask of 0x5, chapter 2 passes (0x5 >> 2 is 1) and chapter 1 does not (0x5 >> 1 is
        // 2, whose low bit is clear).
        return chapter < 32 && (PvpItemWorldGet().allowedChapters() >> chapter & 1);
    }

    // Works out texts, colours and the enabled state afresh from the world, so a refresh message
    // is enough after an attribute or unlock change.
    void Texts() {
        const PvpItemWorld& w = PvpItemWorldGet();
        uint32_t req = 0, level = 0;
        // An item without a requirement is not unmet here, though its sort key counts it as not
        // met: it keeps the normal description colour but sorts with the later group. An unmet
        // requirement only dims the description. An item asking for level 9 of an agent at level 8
        // can still be chosen.
        m_unmet = m_upgrade ? 1 : (m_index && w.requirement(m_index, &req, &level) &&
                                   w.attributeLevel(m_agent, req) < int32_t(level));
        const bool enabled = !Locked() && ChapterAllowed();
        const uint32_t nameColor = enabled ? kNameOn : kNameOff;
        const uint32_t descColor = !enabled ? kDescOff : (!m_upgrade && m_unmet ? kDescUnmet : kDescOn);
        const char16_t *name = nullptr, *desc = nullptr;
        if (m_index == 0 && (m_upgrade || !m_itemId))
            name = TextEncodeId(kTextNone);
        else if (m_index == 0)
            w.itemTexts(m_itemId, &name, &desc);
        else if (m_upgrade)
            w.unlockTexts(m_index, &name, &desc);
        else
            w.baseTexts(m_index, &name, &desc);
        SetText(1, name, nameColor);
        SetText(2, desc, descColor);
        FrameEnable(m_frameId, enabled);
    }

    // A null or empty text clears the frame, so nothing from an earlier refresh stays behind. The
    // "none" entry relies on this for its description.
    void SetText(uint32_t code, const char16_t* coded, uint32_t color) {
        const FrameId text = FrameGetChild(m_frameId, code);
        if (coded && coded[0])
            CtlTextSetCodedText(text, coded);
        else
            CtlTextSetText(text, u"");
        CtlTextSetColor(text, color);
    }

    uint32_t m_agent = 0, m_index = 0, m_itemId = 0, m_slot = PVP_ITEM_SLOT_NONE;
    uint32_t m_unmet = 0;
    bool m_upgrade = false, m_highlight = false;
};

// The key is fetched anew for each comparison and starts zeroed, so a sort sees the entries as
// they are at that moment.
PvpItemSortKey KeyOf(FrameId entry) {
    PvpItemSortKey key{};
    FrameSend(entry, PVP_ITEM_ENTRY_MSG_GET_SORT_KEY, nullptr, &key);
    return key;
}
uint32_t BaseSort(FrameId a, FrameId b) {
    return PvpItemBaseOrder(KeyOf(a), KeyOf(b)) ? 1 : 0;
}
uint32_t UnlockSort(FrameId a, FrameId b) {
    return PvpItemUnlockOrder(KeyOf(a), KeyOf(b)) ? 1 : 0;
}

class CList : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        ASSERTMSG(createParam, "msg.createParam");
        const auto* p = reinterpret_cast<const PvpItemListParam*>(createParam);
        m_agent = p->agent, m_mask = p->mask, m_upgrades = p->upgrades;
        const FrameId heading = FrameCreate(hdr.frameId, 0, PVP_ITEM_LIST_CODE_HEADING, CtlTextProc, 0, nullptr);
        FrameSetTextStyle(heading, 8);
        const FrameId view = FrameCreate(hdr.frameId, 0x20000, PVP_ITEM_LIST_CODE_VIEW, UiCtlViewProc, 0, nullptr);
        // The entries live in a frame list inside the view, not directly under this frame, which
        // is why their notifications come wrapped and why scrolling goes through the view.
        m_list = CtlViewCreateContent(view, 0, CtlFrameListProc, 0);
        CtlFrameListSetSortFunc(m_list, m_upgrades ? UnlockSort : BaseSort);
        FrameRegisterMsg(hdr.frameId, UI_MSG_ATTRIBUTE_CHANGED);
        FrameRegisterMsg(hdr.frameId, UI_MSG_ACCOUNT_UNLOCK_CHANGED);
        // Only the base list has an entry for the item in the slot, so only it needs to hear about
        // equipment.
        if (!m_upgrades) {
            FrameRegisterMsg(hdr.frameId, UI_MSG_ITEM_EQUIPPED);
            FrameRegisterMsg(hdr.frameId, UI_MSG_ITEM_CHANGED);
            FrameRegisterMsg(hdr.frameId, UI_MSG_ITEM_UNEQUIPPED);
        }
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float w = rec->clientWidth, h = rec->clientHeight;
        if (w > 0 && h > 0) {
            const FrameId heading = FrameGetChild(hdr.frameId, PVP_ITEM_LIST_CODE_HEADING);
            const float hh = FrameIsShown(heading) ? FrameMeasure(heading, {w, 0}).y : 0;
            FrameSetRect(heading, {0, h - hh}, {w, hh});
            // The view stops two heading heights below the top. With h 300 and a heading of 20,
            // the heading covers 280 to 300 and the view 0 to 260, which leaves a band of 20
            // between them. A hidden heading counts as 0 and the view takes the full height.
            FrameSetRect(FrameGetChild(hdr.frameId, PVP_ITEM_LIST_CODE_VIEW), {0, 0}, {w, std::max(1.0f, h - 2 * hh)});
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // The entries' notifications reach the list wrapped by the frame
        // list that holds them (its item notification, whose parameter is
        // the entry's own record). Its id is the entries' "chosen" id too:
        // read unwrapped, the record's address was taken for the entry's
        // code, which chose the first entry or none, as the address fell.
        if (rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM && rec->param) {
            const auto* entry = reinterpret_cast<const FrameNotifyRec*>(rec->param);
            // A double press goes through Select like a single one; if the entry is already
            // selected, nothing more is sent.
            if (entry->notifyId == PVP_ITEM_ENTRY_NOTIFY_CHOSEN || entry->notifyId == PVP_ITEM_ENTRY_NOTIFY_DOUBLE)
                Select(int32_t(entry->param), true);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        // The selected entry scrolled into view once the list has settled.
        if (rec->id == 0 && m_selected >= 0 && CtlFrameListGetItemFrameId(m_list, uint32_t(m_selected))) {
            MathRect r{};
            CtlFrameListGetItemRect(m_list, uint32_t(m_selected), &r);
            FrameSend(FrameGetChild(hdr.frameId, PVP_ITEM_LIST_CODE_VIEW), CTL_VIEW_MSG_ENSURE_VISIBLE, &r, nullptr);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case PVP_ITEM_LIST_MSG_GET_SELECTED:
            if (out)
                *static_cast<int32_t*>(out) = m_selected;
            return 1;
        case PVP_ITEM_LIST_MSG_HAS_ENTRIES:
            if (out)
                *static_cast<uint32_t*>(out) = CtlFrameListIsEmpty(m_list) ? 0 : 1;
            return 1;
        case PVP_ITEM_LIST_MSG_SELECT:
            Select(int32_t(reinterpret_cast<intptr_t>(data)), false);
            return 1;
        case PVP_ITEM_LIST_MSG_SET_FILTER:
            if (data)
                SetFilter(*static_cast<const PvpItemFilter*>(data));
            return 1;
        case PVP_ITEM_LIST_MSG_REFRESH:
            ForEach([](FrameId e) { FrameSend(e, PVP_ITEM_ENTRY_MSG_REFRESH, nullptr, nullptr); });
            return 1;
        case PVP_ITEM_LIST_MSG_GET_ORDER:
            // The caller passes a std::vector<uint32_t> as out. It is emptied first and then takes
            // the shown entries in list order, so a hidden entry 0 is left out.
            if (auto* order = static_cast<std::vector<uint32_t>*>(out)) {
                order->clear();
                ForEach([order](FrameId e) {
                    if (FrameIsShown(e)) {
                        uint32_t index = 0;
                        FrameSend(e, PVP_ITEM_ENTRY_MSG_GET_INDEX, nullptr, &index);
                        order->push_back(index);
                    }
                });
            }
            return 1;
        case UI_MSG_ATTRIBUTE_CHANGED:
            // Upgrades do not depend on attributes. Base items need the sort as well as new
            // colours, since an item whose requirement is now met moves up: with 4 and 7 met, the
            // order 0, 4, 7, 2, 9 becomes 0, 2, 4, 7, 9 once 2 is met.
            if (!m_upgrades) {
                ForEach([](FrameId e) { FrameSend(e, PVP_ITEM_ENTRY_MSG_REFRESH, nullptr, nullptr); });
                CtlFrameListSort(m_list);
            }
            return FrameCallBase(hdr, data, out);
        case UI_MSG_ACCOUNT_UNLOCK_CHANGED:
            ForEach([](FrameId e) { FrameSend(e, PVP_ITEM_ENTRY_MSG_REFRESH, nullptr, nullptr); });
            CtlFrameListSort(m_list);
            return FrameCallBase(hdr, data, out);
        case UI_MSG_ITEM_EQUIPPED:
        case UI_MSG_ITEM_CHANGED:
        case UI_MSG_ITEM_UNEQUIPPED:
            if (m_slot != PVP_ITEM_SLOT_NONE)
                UpdateEntryZero();
            return FrameCallBase(hdr, data, out);
        default:
            return FrameCallBase(hdr, data, out);
        }
    }

private:
    // Calls f for each entry, hidden ones included, in list order. The next entry is looked up
    // from the current one's code after f returns, so f must not remove or reorder entries.
    template <class F>
    void ForEach(F f) {
        uint32_t code = 0;
        FrameId item = 0;
        for (CtlFrameListGetRelativeItem(m_list, CTL_FRAMELIST_FIRST, 0, &item, &code); item;) {
            f(item);
            FrameId next = 0;
            uint32_t nextCode = 0;
            CtlFrameListGetRelativeItem(m_list, CTL_FRAMELIST_AFTER, code, &next, &nextCode);
            item = next, code = nextCode;
        }
    }

    // Rebuilds the list for a new filter. Values out of range are logged and leave the list as it
    // was.
    void SetFilter(const PvpItemFilter& given) {
        if (given.slot >= PVP_ITEM_SLOT_NONE || given.profession >= PVP_ITEM_PROFESSION_NONE) {
            LogWrite(LOG_ERROR, "PvpItemList: filter for slot %u, profession %u; ignored", given.slot,
                     given.profession);
            return;
        }
        // An unchanged filter keeps the entries and the selection. A different type alone rebuilds
        // only the upgrade list.
        if (given.slot == m_slot && given.profession == m_profession && given.agent == m_agent &&
            (!m_upgrades || given.type == m_type))
            return;
        m_slot = given.slot, m_profession = given.profession, m_agent = given.agent, m_type = given.type;
        m_kind = given.kind;
        const FrameId heading = FrameGetChild(m_frameId, PVP_ITEM_LIST_CODE_HEADING);
        CtlTextSetCodedText(heading, TextEncodeId(m_upgrades ? kTextUpgradeHeading : kTextBaseHeading));
        // Deselects while the old entry still exists, so m_selected never names an entry of the
        // previous list. The parent is not told.
        Select(-1, false);
        CtlFrameListClear(m_list);
        const PvpItemWorld& w = PvpItemWorldGet();
        // Entry 0 of the base list is added even for an empty slot, with item id 0;
        // UpdateEntryZero below decides whether it shows.
        if (!m_upgrades) {
            const uint32_t inventory = w.inventoryOf(m_agent);
            AddEntry(0, inventory ? w.equipped(inventory, m_slot) : 0);
        }
        // The mask and the choice between items and upgrades come from the list's creation, not
        // from the filter given.
        const PvpItemFilter filter = {m_agent, m_kind, m_type, m_profession, m_slot, m_mask, m_upgrades != 0};
        for (uint32_t index : PvpItemListFill(filter))
            AddEntry(index, 0);
        // An upgrade list with nothing to offer still gets its "none" entry, which is enabled.
        if (m_upgrades && CtlFrameListIsEmpty(m_list))
            AddEntry(0, 0);
        if (!m_upgrades)
            UpdateEntryZero();
        CtlFrameListSort(m_list);
        FrameQueueLayout(m_frameId);
    }

    void AddEntry(uint32_t index, uint32_t itemId) {
        const EntryParam p = {m_agent, index, itemId, m_slot, m_upgrades};
        CtlFrameListAddItem(m_list, 0, index, m_upgrades ? PvpItemUnlockEntryProc : PvpItemBaseEntryProc, uintptr_t(&p));
    }

    // Shows entry 0 only while the slot holds an item that PvpItemBaseEntryZeroShown accepts for
    // this filter. If it was selected and is now hidden, the selection moves to the first shown
    // entry, or to none, and the parent is told. During SetFilter nothing is selected yet, so no
    // notice goes out from there.
    void UpdateEntryZero() {
        const PvpItemWorld& w = PvpItemWorldGet();
        const uint32_t inventory = w.inventoryOf(m_agent);
        const uint32_t item = inventory ? w.equipped(inventory, m_slot) : 0;
        const PvpItemFilter filter = {m_agent, m_kind, m_type, m_profession, m_slot, m_mask, false};
        const bool shown = item != 0 && PvpItemBaseEntryZeroShown(filter, item);
        if (CtlFrameListGetItemFrameId(m_list, 0))
            CtlFrameListShowItem(m_list, 0, shown);
        if (m_selected == 0 && !shown) {
            uint32_t first = 0;
            FrameId entry = 0;
            CtlFrameListFindShownItem(m_list, CTL_FRAMELIST_FIRST, 0, &entry, &first);
            Select(entry ? int32_t(first) : -1, true);
        }
    }

    // Moves the selection to code, with -1 for none. Asking for the current selection does
    // nothing, not even a notice.
    void Select(int32_t code, bool notify) {
        if (code == m_selected)
            return;
        if (m_selected >= 0)
            if (const FrameId old = CtlFrameListGetItemFrameId(m_list, uint32_t(m_selected)))
                FrameSend(old, PVP_ITEM_ENTRY_MSG_HIGHLIGHT, nullptr, nullptr);
        int32_t chosen = -1;
        if (code >= 0) {
            const FrameId entry = CtlFrameListGetItemFrameId(m_list, uint32_t(code));
            if (entry && CtlFrameListIsItemShown(m_list, uint32_t(code))) {
                chosen = code;
            } else {
                // A missing or hidden entry falls back to the first shown one. That may be the
                // entry selected before: with 7 selected and a hidden 12 asked for, 7 loses its
                // highlight above and gets it back below.
                uint32_t first = 0;
                FrameId shown = 0;
                CtlFrameListFindShownItem(m_list, CTL_FRAMELIST_FIRST, 0, &shown, &first);
                chosen = shown ? int32_t(first) : -1;
            }
            if (chosen >= 0)
                FrameSend(CtlFrameListGetItemFrameId(m_list, uint32_t(chosen)), PVP_ITEM_ENTRY_MSG_HIGHLIGHT, Value(1),
                          nullptr);
        }
        m_selected = chosen;
        if (notify) {
            LogWrite(LOG_DEBUG, "PvpItemList: entry %d chosen", int(m_selected));
            // The cast through intptr_t keeps the sign, so a receiver that casts back to int32_t
            // reads -1 when nothing is selected.
            FrameNotify(m_frameId, FRAME_NOTIFY_EX, uintptr_t(intptr_t(m_selected)), nullptr);
        }
        // Scrolling waits for OnTimer, a quarter of a second later, so that entries just added or
        // sorted have their places by then.
        FrameSetTimer(m_frameId, 0, kScrollSeconds);
    }

    // Slot and profession start at values SetFilter refuses, so the first valid filter never looks
    // unchanged. The slot also keeps equipment messages from touching entry 0 before that.
    uint32_t m_agent = 0, m_kind = PVP_ITEM_KINDS, m_mask = 0, m_type = PVP_ITEM_TYPE_NONE;
    uint32_t m_profession = PVP_ITEM_PROFESSION_NONE, m_upgrades = 0, m_slot = PVP_ITEM_SLOT_NONE;
    // The selected entry's code, which is its item or upgrade index and not its position; -1 when
    // there is none.
    int32_t m_selected = -1;
    FrameId m_list = 0;
};

}  // namespace

int32_t PvpItemListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CList>(hdr, data, out);
}

int32_t PvpItemBaseEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CEntry>(hdr, data, out);
}

// Runs the same class as the base entries; the upgrades field of the creation record, not the
// procedure, decides how an entry behaves.
int32_t PvpItemUnlockEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CEntry>(hdr, data, out);
}

// Appends one line for each entry that UiPlaceAdd gives a place, named prefix plus code, so code
// 12 under "item" becomes "item12". A list that is not shown adds nothing.
void PvpItemListAddPlaces(FrameId list, const char* prefix, std::vector<std::string>* out) {
    const FrameId entries = CtlViewGetContentFrame(FrameGetChild(list, PVP_ITEM_LIST_CODE_VIEW));
    if (!entries || !FrameIsShownInTree(list))
        return;
    uint32_t code = 0;
    FrameId item = 0;
    for (CtlFrameListGetRelativeItem(entries, CTL_FRAMELIST_FIRST, 0, &item, &code); item;) {
        // Holds a prefix of up to 21 characters with the longest code of 10 digits; snprintf cuts
        // a longer name short.
        char name[32];
        std::snprintf(name, sizeof(name), "%s%u", prefix, code);
        std::vector<std::string> place;
        UiPlaceAdd(&place, item, name);
        if (!place.empty()) {
            const MathRect r = FrameGetOuterRect(item);
            // Tests the entry's centre, so an entry scrolled out of view or under another frame is
            // not reported as a plain place. An entry from 10 to 110 across is tested at 60, and
            // if another frame answers there, the line names that frame instead.
            const FrameId hit = FrameHitTestMouse({(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}, FRAME_MOUSE_LEFT, nullptr);
            if (hit == item)
                out->push_back(place[0]);
            else
                out->push_back(std::string(name) + " covered by frame " + std::to_string(hit));
        }
        FrameId next = 0;
        uint32_t nextCode = 0;
        CtlFrameListGetRelativeItem(entries, CTL_FRAMELIST_AFTER, code, &next, &nextCode);
        item = next, code = nextCode;
    }
}
