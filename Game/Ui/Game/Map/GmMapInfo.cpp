// The map information and travel popup.
#include "Game/Ui/Game/Map/GmMapInfo.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstText.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDistrict.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapWorldRules.h"
#include "Game/Ui/UiDistrictPref.h"
#include "Game/Ui/UiMissionImage.h"
#include "Game/Ui/UiTabard.h"

#include <cstring>

namespace {

// Runs a popup frame whose state is one heap-allocated MapInfo kept in the frame's parameter slot.
// Creation builds the child controls, applies a form and then sets the first destination; setting
// a destination stores it and refreshes the children from it. Children report back through
// notifications, which change the stored destination, close the popup or tell the parent to
// travel. The parent then reads the destination with a separate message. Children must exist
// before the first refresh, because the refresh addresses them by code.
constexpr uint32_t TEXT_CANCEL = 24, TEXT_TRAVEL = 687, TEXT_PORTS = 697;
constexpr uint32_t TEXT_HELD_BY = 692, TEXT_NOT_HELD = 693, TEXT_FACTION = 694, TEXT_GUILD_NAME = 510;
constexpr uint32_t TEXT_SPACE = 2, TEXT_NO_FACTION = 3, TEXT_BREAK = 7;
constexpr uint32_t MSG_HOLDERS_CHANGED = 0x100000CB;
constexpr uint32_t TYPE_GUILD_HALL = 4;
constexpr uint32_t GAMEPAD_FLAGS = 64;
constexpr uint32_t LANGUAGE_NONE = 18, TERRITORY_NONE = 7;
constexpr uint32_t NOTIFY_DOUBLE_CLICK = 9;  // a port line's, not the list's selection
// Each form's size (the design size of its form).
constexpr float WIDTH = 360, HEIGHT_PLAIN = 300, HEIGHT_PORTS = 400, HEIGHT_HALL = 260;

// Tests the flag alone. A guild hall can carry it too, so callers that choose a layout or a
// destination also check the type.
bool UsesPorts(const ConstMissionData& r) {
    return (r.flags & GM_MAP_FLAG_ALWAYS_UNLOCKED) != 0;
}

// The port maps listed for a map: those of its continent's port list that
// lie on another continent.
void PortsOf(MapId map, TArray<uint32_t>* out) {
    // Cleared before the lookup, so an unknown map yields an empty list and not the caller's old
    // contents. The order of the port list is kept, which matters because entry 0 becomes the
    // default destination.
    out->Clear();
    const ConstMissionData* r = GmMapGetRecord(map);
    if (!r)
        return;
    TArray<uint32_t> ports;
    GmMapGetPortList(r->world, &ports);
    for (uint32_t port : ports) {
        const ConstMissionData* p = GmMapGetRecord(port);
        // Ports without a record are dropped as well. For a map on continent 0 and ports on
        // continents 3, 2, 0 and 0, the first two remain.
        if (p && p->world != r->world)
            out->Add(port);
    }
}

// A port's line in the list: its name, white while selected; a press asks
// the list to select it, a double click travels.
constexpr uint32_t PORT_COLOR = 0xffb0b0b0, PORT_COLOR_SELECTED = 0xffffffff;

int32_t PortItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            // Makes the line a text control: messages not handled here reach CtlTextProc through
            // FrameCallBase.
            if (auto* rec = static_cast<FrameClassCreateRec*>(data))
                *rec->baseProc = CtlTextProc;
            return 0;
        case FRAME_MSG_CREATE: {
            // The base creates the text control first; the colour is set on it afterwards.
            const int32_t result = FrameCallBase(hdr, data, out);
            CtlTextSetColor(hdr.frameId, PORT_COLOR);
            return result;
        }
        case FRAME_MSG_MOUSE_DOWN:
            if (const auto* m = static_cast<const FrameMouseRec*>(data); m && m->button == 0) {
                // The id is copied because the notification below can destroy this frame;
                // afterwards only the copied id is used to ask whether it still exists. Selection
                // is requested before the double click is reported, so travel goes to the line
                // that was pressed.
                const FrameId self = hdr.frameId;
                FrameNotify(self, CTL_FRAMELIST_ITEM_NOTIFY_WANT_SELECT, 0, nullptr);
                // Selecting may have closed the popup and this line with it.
                if (FrameIsValid(self) && (m->clickFlags & FRAME_CLICK_DOUBLE))
                    FrameNotify(self, NOTIFY_DOUBLE_CLICK, 0, nullptr);
                return 1;
            }
            break;
        case CTL_FRAMELIST_ITEM_MSG_SELECT:
        case CTL_FRAMELIST_ITEM_MSG_DESELECT:
            CtlTextSetColor(hdr.frameId, hdr.msgId == CTL_FRAMELIST_ITEM_MSG_SELECT ? PORT_COLOR_SELECTED : PORT_COLOR);
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// State of one popup, allocated on the create message and deleted on the destroy message. The
// defaults mean no destination, and they remain if creation finds no map record; a destination
// query then returns them unchanged.
struct MapInfo {
    FrameId frame = 0;
    uint32_t language = LANGUAGE_NONE;
    int32_t district = -1;
    MapId map = MAP_ID_NONE;
    uint32_t territory = TERRITORY_NONE;
    MathVec2 anchor = {0, 0};
    MapId source = MAP_ID_NONE;
    float height = HEIGHT_PLAIN;
};

// Gives 0 for a child this kind of popup does not have, such as the district chooser of a guild
// hall.
FrameId Child(const MapInfo& m, uint32_t code) {
    return FrameGetChild(m.frame, code);
}

FrameId Make(MapInfo* m, uint32_t styles, uint32_t code, FrameProc proc, const char16_t* name, uintptr_t param = 0) {
    return FrameCreate(m->frame, styles, code, proc, param, name);
}

// Pushes the stored destination into the children without changing it, so it can run again at any
// time. An unknown map leaves the children as they are.
void Update(MapInfo* m) {
    const ConstMissionData* r = GmMapGetRecord(m->map);
    if (!r)
        return;
    // Null covers two cases, a map that cannot be held and one that nobody holds. The text
    // branches below tell them apart by testing field10 again.
    const GuildMapHolder* holder = r->field10 ? GuildCliFindMapHolder(m->map) : nullptr;
    if (const FrameId district = Child(*m, GM_MAP_INFO_CODE_DISTRICT)) {
        // The chooser is given the travel target of the map, while m->map keeps the map that was
        // selected.
        const UiDistrict d = {GmMapWorldTravelTarget(m->map), int32_t(m->territory), int32_t(m->language),
                              uint32_t(m->district)};
        FrameSend(district, UI_CTL_DISTRICT_MSG_SET_CURRENT, const_cast<UiDistrict*>(&d), nullptr);
    }
    FrameSend(Child(*m, GM_MAP_INFO_CODE_PICTURE), UI_MISSION_IMAGE_MSG_SET,
              reinterpret_cast<void*>(uintptr_t(m->map)), nullptr);
    CtlTextSetCodedText(Child(*m, GM_MAP_INFO_CODE_TITLE), TextEncodeId(r->nameTextId));
    // Declared outside the branches because coded refers to the text built in it and is used after
    // them.
    TextBuffer text;
    TextCodedString coded = nullptr;
    if (r->field10 && holder) {
        // The buffers are zeroed and one character longer than the guild limits, so a name that
        // fills its whole field still ends in a zero. The copies take the size of the holder's
        // fields, which must therefore fit these buffers.
        char16_t name[GUILD_NAME_CHARS + 1] = {}, tag[GUILD_TAG_CHARS + 1] = {};
        memcpy(name, holder->name, sizeof(holder->name));
        memcpy(tag, holder->tag, sizeof(holder->tag));
        TextCleanLiteral(name);
        TextCleanLiteral(tag);
        const TextCodedString guild =
            TextEncode(TEXT_GUILD_NAME, {TextParam::Str(TEXT_PARAM_LITERAL1, name),
                                         TextParam::Str(TEXT_PARAM_LITERAL1 + 1, tag)});
        // The parts are appended in reading order: 692 with the guild name (510) inside it, 2, 694
        // with the faction and its number, 7, then the map's description.
        TextEncodeTo(&text, TEXT_HELD_BY, {TextParam::Coded(TEXT_PARAM_CODED1, guild)});
        TextAppendIdTo(&text, TEXT_SPACE);
        // Sides 0 and 1 have a faction text of their own; a larger value, such as 2, uses text 3.
        const uint32_t factionText = holder->side <= 1 ? ConstCharGetFactionTextId(holder->side) : TEXT_NO_FACTION;
        TextAppendTo(&text, TEXT_FACTION, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(factionText)),
                                           TextParam::Num(TEXT_PARAM_NUM1, holder->holderValue1)});
        TextAppendIdTo(&text, TEXT_BREAK);
        // The last append returns the whole text built so far, not just the added part, so only
        // its result is kept.
        coded = TextAppendIdTo(&text, r->textId2);
    } else if (r->field10) {
        TextEncodeIdTo(&text, TEXT_NOT_HELD);
        TextAppendIdTo(&text, TEXT_BREAK);
        coded = TextAppendIdTo(&text, r->textId2);
    } else {
        coded = TextEncodeIdTo(&text, r->textId2);
    }
    // The text belongs to the view's content frame, not to the view itself.
    if (const FrameId view = Child(*m, GM_MAP_INFO_CODE_DESCRIPTION))
        if (const FrameId content = CtlViewGetContentFrame(view))
            CtlTextMlSetCodedText(content, coded);
    if (const FrameId tabard = Child(*m, GM_MAP_INFO_CODE_TABARD)) {
        // Set on each refresh, so the cape disappears again when a town loses its holder.
        FrameShow(tabard, holder != nullptr);
        if (holder) {
            const UiTabardRequest request = {0, &holder->cape};
            FrameSend(tabard, UI_TABARD_MSG_SET, const_cast<UiTabardRequest*>(&request), nullptr);
        }
    }
}

// Replaces the whole destination, not just the map. An unknown map is refused before anything is
// stored, so the previous destination stays valid.
void SetDestination(MapInfo* m, MapId map) {
    if (!GmMapGetRecord(map)) {
        LogWrite(LOG_ERROR, "Map information: no destination map %u", map);
        return;
    }
    // Territory and language come from the preference for the new map and the district restarts at
    // 0. If district 4 was chosen for map 449, selecting map 194 gives district 0, not 4.
    const UiDistrictChoice choice = UiGetPreferredDistrict(map);
    m->territory = uint32_t(choice.territory);
    m->language = choice.language;
    m->map = map;
    m->district = 0;
    Update(m);
}

// Without a record or a known map it returns before making any child. The frame itself still
// opens, empty and with the default state.
void OnCreate(MapInfo* m, const GmMapInfoCreateRec* rec) {
    const ConstMissionData* r = rec ? GmMapGetRecord(rec->map) : nullptr;
    if (!r) {
        LogWrite(LOG_ERROR, "Map information: no popup for map %u", rec ? rec->map : MAP_ID_NONE);
        return;
    }
    m->source = rec->map;
    m->anchor = {rec->x, rec->y};
    const bool hall = r->type == TYPE_GUILD_HALL;
    // A guild hall reached through ports has no such form: it stays a hall.
    const bool ports = UsesPorts(*r) && !hall;
    Make(m, 0, GM_MAP_INFO_CODE_BORDER, UiCtlBorderProc, u"BorderThumb");
    CtlBtnSetCodedText(Make(m, 0x442000, GM_MAP_INFO_CODE_CANCEL, UiCtlBtnProc, u"BtnCancel"),
                       TextEncodeId(TEXT_CANCEL));
    CtlBtnSetCodedText(Make(m, 0x444000, GM_MAP_INFO_CODE_TRAVEL, UiCtlBtnProc, u"BtnTravel"),
                       TextEncodeId(TEXT_TRAVEL));
    if (!hall)
        Make(m, 0x1000, GM_MAP_INFO_CODE_DISTRICT, UiCtlDistrictProc, u"District");
    // The picture starts with no map; the refresh at the end of creation gives it the real one.
    FrameSetLayer(Make(m, 0x1000, GM_MAP_INFO_CODE_PICTURE, UiMissionImageProc, u"ImgThumb", MAP_ID_NONE), 0);
    FrameSetLayer(Make(m, 0, GM_MAP_INFO_CODE_TABARD, UiTabardProc, u"TabardAlliance"), 1);
    CtlViewCreateContent(Make(m, 0x20000, GM_MAP_INFO_CODE_DESCRIPTION, UiCtlViewProc, u"TxtDesc"), 0,
                         CtlTextMlProc, 0);
    Make(m, 0xA4000, GM_MAP_INFO_CODE_TITLE, CtlTextProc, u"TxtTitle");
    MapId destination = rec->map;
    if (ports) {
        Make(m, 0x4000, GM_MAP_INFO_CODE_PORTS_GAP, UiCtlBorderProc, u"GapPorts");
        const FrameId view = Make(m, 0x20000, GM_MAP_INFO_CODE_PORTS, UiCtlViewProc, u"ListPorts");
        const FrameId list = CtlViewCreateContent(view, 0x18000, CtlFrameListProc, 0);
        // Adds selection handling to the list before it gets its lines, which rely on it to answer
        // their requests to be selected.
        FrameSubclass(list, CtlFrameListSelProc, 0);
        CtlTextSetCodedText(Make(m, 0x80000, GM_MAP_INFO_CODE_PORTS_TITLE, CtlTextProc, u"TxtPorts"),
                            TextEncodeId(TEXT_PORTS));
        TArray<uint32_t> listed;
        PortsOf(rec->map, &listed);
        for (uint32_t port : listed) {
            // The port's map id serves as the item's code, so a selection notification carries the
            // map id that OnNotify hands to SetDestination.
            const FrameId item = CtlFrameListAddItem(list, 0x4000, port, PortItemProc, 0);
            if (!item)
                continue;
            FrameSetMouseFlags(item, FRAME_MOUSE_LEFT, 0);
            if (const ConstMissionData* p = GmMapGetRecord(port))
                CtlTextSetCodedText(item, TextEncodeId(p->nameTextId));
        }
        if (listed.Count() != 0) {
            // Marks the first line as selected; the matching destination is held in a local and
            // applied once the popup is complete.
            CtlFrameListSelectItem(list, listed[0]);
            destination = listed[0];
        } else {
            // Content and the server's unlocks decide the list: with no port
            // on another continent the popup's own map stays the destination.
            LogWrite(LOG_ERROR, "Map information: map %u has no port on another continent", rec->map);
        }
    }
    // Applied after the children are made, since the form lays out existing ones. The name follows
    // the same rule as the flags above: hall first, then ports, then plain.
    FrameApplyForm(m->frame, GmMapInfoFormName(rec->map));
    // Depends on the map the popup was opened for, not on the destination, so choosing another
    // port does not resize it. A guild hall gets 260 even if its ports flag is set.
    m->height = hall ? HEIGHT_HALL : ports ? HEIGHT_PORTS : HEIGHT_PLAIN;
    SetDestination(m, destination);
    FrameRegisterMsg(m->frame, MSG_HOLDERS_CHANGED);
    FrameSetGamepadFlags(m->frame, GAMEPAD_FLAGS, 0);
}

void OnNotify(MapInfo* m, const FrameNotifyRec& rec) {
    switch (rec.childCode) {
        case GM_MAP_INFO_CODE_CANCEL:
            // Destroying the frame deletes m through the destroy message, so nothing may use m
            // after this call.
            if (rec.notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameDestroy(m->frame);
            break;
        case GM_MAP_INFO_CODE_TRAVEL:
            if (rec.notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameNotify(m->frame, GM_MAP_INFO_NOTIFY_TRAVEL, 0, nullptr);
            break;
        case GM_MAP_INFO_CODE_DISTRICT:
            // Only territory, language and district are taken; the map stays the popup's own. No
            // refresh is needed because the chooser already shows the choice. A choice of {449, 2,
            // 3, 4} stores territory 2, language 3 and district 4.
            if (rec.notifyId == UI_CTL_DISTRICT_NOTIFY_CHOSEN && rec.param) {
                const auto* d = reinterpret_cast<const UiDistrict*>(rec.param);
                m->territory = uint32_t(d->territory);
                m->language = uint32_t(d->language);
                m->district = int32_t(d->instance);
            }
            break;
        case GM_MAP_INFO_CODE_PORTS:
            // The meaning of param depends on the notification: a map id for a selection, a
            // pointer to the line's own notification for an item. The id must be checked before
            // the cast.
            if (rec.notifyId == CTL_FRAMELIST_NOTIFY_SELECTED) {
                SetDestination(m, MapId(rec.param));
            } else if (rec.notifyId == CTL_FRAMELIST_NOTIFY_ITEM && rec.param) {
                const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec.param);
                if (inner->notifyId == NOTIFY_DOUBLE_CLICK)
                    FrameNotify(m->frame, GM_MAP_INFO_NOTIFY_TRAVEL, 0, nullptr);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// The guild hall test comes first, so a hall with the ports flag still gets the hall form, in step
// with OnCreate. An unknown map gets the plain form.
const char16_t* GmMapInfoFormName(MapId map) {
    const ConstMissionData* r = GmMapGetRecord(map);
    if (r && r->type == TYPE_GUILD_HALL)
        return u"GmMapInfo-GuildHall";
    if (r && UsesPorts(*r))
        return u"GmMapInfo-UsingPortList";
    return u"GmMapInfo";
}

// Repeats the choice OnCreate makes, without opening a popup, so the two must change together.
// With 449 and 194 listed for map 40 it returns 449; an unknown map is returned as given.
MapId GmMapInfoFirstDestination(MapId map) {
    const ConstMissionData* r = GmMapGetRecord(map);
    if (!r || !UsesPorts(*r) || r->type == TYPE_GUILD_HALL)
        return map;
    TArray<uint32_t> listed;
    PortsOf(map, &listed);
    return listed.Count() ? MapId(listed[0]) : map;
}

// Works in two stages: class creation, creation and destruction are handled first because the
// state may not exist then, and the messages after the null check need it.
int32_t GmMapInfoProc(const FrameMsgHdr& hdr, void* data, void* out) {
    MapInfo* m = hdr.param ? reinterpret_cast<MapInfo*>(*hdr.param) : nullptr;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE: {
            auto* rec = static_cast<FrameClassCreateRec*>(data);
            *rec->styles |= 0x28;
            *rec->baseProc = UiCtlDlgProc;
            *rec->baseParam = 0;  // plain dialog flags; the create record is this class's own
            return 0;
        }
        case FRAME_MSG_CREATE: {
            // Two levels of pointer: data points to the create parameter, which is itself the
            // address of the create record. A zero parameter reaches OnCreate as a null record.
            const uintptr_t param = data ? *static_cast<const uintptr_t*>(data) : 0;
            m = new MapInfo;
            // The state is stored in the slot before the children are made, so a message that
            // arrives during creation already finds it.
            m->frame = hdr.frameId;
            *hdr.param = reinterpret_cast<uintptr_t>(m);
            OnCreate(m, reinterpret_cast<const GmMapInfoCreateRec*>(param));
            return FrameCallBase(hdr, data, out);
        }
        case FRAME_MSG_DESTROY:
            // The slot is cleared before the base runs, so a message sent during the rest of the
            // destruction meets the null check and not freed memory.
            delete m;
            *hdr.param = 0;
            return FrameCallBase(hdr, data, out);
        default:
            break;
    }
    if (!m)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case FRAME_MSG_NOTIFY:
            // A notification with a record ends here, even one OnNotify ignores; the base dialog
            // does not see it.
            if (const auto* rec = static_cast<const FrameNotifyRec*>(data)) {
                OnNotify(m, *rec);
                return 1;
            }
            break;
        case GM_MAP_INFO_MSG_DESTINATION:
            // The answer goes into the caller's record. The result tells success (1) from refusal
            // (0), in which case nothing was written.
            if (auto* d = static_cast<GmMapInfoDestination*>(out)) {
                *d = {m->language, m->district, m->map, m->territory};
                return 1;
            }
            LogWrite(LOG_ERROR, "Map information: a destination asked for without a record");
            return 0;
        case FRAME_MSG_MEASURE:
            // Reports the fixed width and the height chosen at creation. Without a place to write
            // them the base measures instead.
            if (const auto* rec = static_cast<const FrameMeasureRec*>(data); rec && rec->desired) {
                rec->desired[0] = WIDTH, rec->desired[1] = m->height;
                return 1;
            }
            break;
        case MSG_HOLDERS_CHANGED:
            // Refreshes the holder's text and cape for the same destination. It does not go
            // through SetDestination, which would reset a chosen district to 0.
            Update(m);
            return 0;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
