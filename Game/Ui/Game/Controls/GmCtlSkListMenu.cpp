// The skill list's menu buttons over the game toolkit's drop menu.
#include "Game/Ui/Game/Controls/GmCtlSkListMenu.h"

#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlDropMenu.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/UiPlaces.h"

#include <string>
#include <vector>

namespace {

const GmCtlSkListMenuChoice SORT_CHOICES[] = {
    {0, 5, 901, 57811},     {4, 8, 57816, 57817}, {6, 10, 57825, 57826}, {2, 7, 57814, 57815},
    {7, 11, 57827, 57828},  {5, 9, 57823, 57824}, {3, 2, 59867, 59868},  {1, 6, 57812, 57813},
};
const GmCtlSkListMenuChoice VIEW_CHOICES[] = {
    {2, 14, 57751, 57752},
    {1, 13, 57755, 57756},
    {0, 12, 57753, 57754},
};
const GmCtlSkListMenuChoice DECK_CHOICES[] = {
    {1, 15, 89070, 89071},
    {0, 16, 89072, 89073},
};

uint32_t Word(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}

class MenuButton : public CtlInstance {
public:
    uint32_t m_mode = 0;  // none
    GmCtlSkListMenuChoice m_choice{};
    std::vector<std::string> m_places;

    FrameId Menu() const { return FrameGetChild(m_frameId, GM_CTL_SKILL_LIST_MENU_CODE_MENU); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const UiCtlDropMenuCreate create = {nullptr, 0};
        FrameCreate(hdr.frameId, 0, GM_CTL_SKILL_LIST_MENU_CODE_MENU, UiCtlDropMenuProc, uintptr_t(&create), nullptr);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
    }
    void OnDestroy(const FrameMsgHdr& hdr) { FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK); }
    // Where the sort button and its open list's choices stand, for the
    // scripts that drive the client ("Skill list: place SortMenu x y",
    // "Sort2" for the choice of sort method 2, ...).
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        if (m_mode == GM_CTL_SKILL_LIST_MENU_SORT) {
            std::vector<std::string> places;
            const FrameId menu = Menu();
            UiPlaceAdd(&places, UiCtlDropMenuGetButton(menu), "SortMenu");
            if (const FrameId list = UiCtlDropMenuIsOpen(menu) ? FrameGetChild(menu, UI_CTL_DROP_MENU_CODE_LIST) : 0) {
                for (FrameId entry = FrameGetRelative(list, FRAME_REL_FIRST_CHILD, 0); entry;
                     entry = FrameGetRelative(list, FRAME_REL_NEXT_CHILD, entry))
                    UiPlaceAdd(&places, entry, ("Sort" + std::to_string(FrameGetUserData(entry))).c_str());
            }
            UiPlacesLogChanges("Skill list", std::move(places), &m_places);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(GM_CTL_SKILL_LIST_MENU_CODE_MENU, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        (void)hdr;
        if (rec && rec->desired)
            rec->desired[0] = rec->desired[1] = 23;
        return 1;
    }

    void Show(uint32_t mode, uint32_t value, const char* assertion) {
        unsigned count = 0;
        const GmCtlSkListMenuChoice* choices = GmCtlSkListMenuChoices(mode, &count);
        for (unsigned i = 0; i < count; ++i) {
            if (choices[i].value == value) {
                m_mode = mode;
                m_choice = choices[i];
                const TextCodedString tip = TextEncodeId(m_choice.tipText);
                FrameSetTooltip(m_frameId, 0, UiTipProc, uintptr_t(tip), (TextCodedLength(tip) + 1) * sizeof(TextWord));
                return;
            }
        }
        ASSERTMSG(false, assertion);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || rec->childCode != GM_CTL_SKILL_LIST_MENU_CODE_MENU)
            return FrameCallBase(hdr, rec, out);
        unsigned count = 0;
        const GmCtlSkListMenuChoice* choices = GmCtlSkListMenuChoices(m_mode, &count);
        if (rec->notifyId == UI_CTL_DROP_MENU_NOTIFY_FILL) {
            for (unsigned i = 0; i < count; ++i) {
                const TextCodedString text = TextEncodeId(choices[i].menuText);
                const UiCtlDropMenuItem item = {choices[i].value, {nullptr, nullptr, 0, text}};
                UiCtlDropMenuAddEntry(Menu(), item);
            }
        } else if (rec->notifyId == UI_CTL_DROP_MENU_NOTIFY_CHOSEN && m_mode) {
            const uint32_t value = uint32_t(rec->param);
            Show(m_mode, value, m_mode == GM_CTL_SKILL_LIST_MENU_DECK ? "chosen deck option 0 or 1"
                                                                       : "No valid case for switch variable");
            FrameNotify(m_frameId,
                        m_mode == GM_CTL_SKILL_LIST_MENU_SORT ? GM_CTL_SKILL_LIST_MENU_NOTIFY_SORT
                                                              : GM_CTL_SKILL_LIST_MENU_NOTIFY_OTHER,
                        value, nullptr);
        }
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case GM_CTL_SKILL_LIST_MENU_MSG_SET_SORT:
            Show(GM_CTL_SKILL_LIST_MENU_SORT, Word(data), "No valid case for switch variable 'sortMethod'");
            return 1;
        case GM_CTL_SKILL_LIST_MENU_MSG_SET_VIEW:
            Show(GM_CTL_SKILL_LIST_MENU_VIEW, Word(data), "No valid case for switch variable 'viewMode'");
            return 1;
        case GM_CTL_SKILL_LIST_MENU_MSG_SET_DECK:
            Show(GM_CTL_SKILL_LIST_MENU_DECK, 0, "deck option");
            return 1;
        case GM_CTL_SKILL_LIST_MENU_MSG_GET_CHOICE:
            if (out)
                *static_cast<GmCtlSkListMenuChoice*>(out) = m_choice;
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

const GmCtlSkListMenuChoice* GmCtlSkListMenuChoices(uint32_t mode, unsigned* count) {
    switch (mode) {
    case GM_CTL_SKILL_LIST_MENU_SORT:
        *count = unsigned(std::size(SORT_CHOICES));
        return SORT_CHOICES;
    case GM_CTL_SKILL_LIST_MENU_VIEW:
        *count = unsigned(std::size(VIEW_CHOICES));
        return VIEW_CHOICES;
    case GM_CTL_SKILL_LIST_MENU_DECK:
        *count = unsigned(std::size(DECK_CHOICES));
        return DECK_CHOICES;
    default:
        *count = 0;
        return nullptr;
    }
}

int32_t GmCtlSkListMenuButtonProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<MenuButton>(hdr, data, out);
}
