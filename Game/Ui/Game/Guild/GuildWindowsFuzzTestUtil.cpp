// The guild windows' fuzz target's steps (see GuildWindowsFuzzTestUtil.h).
#include "Game/Ui/Game/Guild/GuildWindowsFuzzTestUtil.h"

#include "Base/Rtl/Prop.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"       // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildProto.h"
#include "Game/Net/Cli/GcGameSend.h"
#include "Game/Ui/Controls/UiCtlDropMenu.h"
#include "Game/Ui/Game/Guild/GuildAllianceModel.h"
#include "Game/Ui/Game/Guild/GuildAlliancePage.h"
#include "Game/Ui/Game/Guild/GuildContext.h"
#include "Game/Ui/Game/Guild/GuildInvitations.h"
#include "Game/Ui/Game/Guild/GuildRosterPage.h"
#include "Game/Ui/Game/Guild/GuildStatusPage.h"
#include "Game/Ui/Game/Guild/GuildTrans.h"
#include "Game/Ui/Game/Guild/GuildWindow.h"
#include "Game/Ui/Game/Guild/GuildWorld.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSheet.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnGuildPages.h"
#include "Game/Ui/Game/Vendor/VnGuildRules.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"
#include "Game/Ui/UiNameCreator.h"
#include "Net/Msg/MsgDef.h"
// Last: its text layout call shares a name the drawing parts use as a type.
#include "Engine/Frame/FrameText.h"

#include <cstring>
#include <vector>

namespace {

struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    // Past the end this yields 0 without moving, so a step that starts on the last bytes still
    // finishes, with zeros for the details it lacks.
    uint32_t Byte() { return at < end ? *at++ : 0; }
    // Puts the first byte lowest: the bytes 34 12 (hex) read with a count of 2 give 0x1234.
    uint32_t Int(unsigned bytes) {
        uint32_t v = 0;
        for (unsigned i = 0; i < bytes; ++i)
            v |= Byte() << (8 * i);
        return v;
    }
    bool More() const { return at < end; }
    // Mostly small values, now and then anything.
    uint32_t Small(uint32_t range) { return Byte() & 0x80 ? Int(4) : Byte() % range; }
};

struct World {
    bool observing = false;
    uint32_t now = 100000, mapType = 0, mapRegion = 0, gold = 5000;
    // Read by the registrar's stat function: stat 1 gives the first value and stat 3 the second,
    // as 1 / 2 is 0 and 3 / 2 is 1.
    uint32_t points[2] = {6000, 0};
    bool ok = true;
};
// Set only while an input runs. The table functions are captureless and take no context argument,
// so this is their one way to the World.
World* s_world = nullptr;

// The entries follow the order of GuildWorld's fields. The first three swallow what the windows
// would show or play; the rest answer from the current World.
const GuildWorld kWorld = {
    [](TextCodedString) {},
    [](TextCodedString) {},
    [](uint32_t) {},
    []() { return s_world->observing; },
    []() { return s_world->now; },
    []() { return s_world->mapType; },
    []() { return s_world->mapRegion; },
    []() { return s_world->gold; },
};

// Sees each message handed to the send tap. The id is the first four bytes; an id with no guild
// send row is passed over, and one with a row must be as long as the size worked out from that
// row's fields.
void Tap(const void* msg, unsigned bytes) {
    uint32_t id;
    memcpy(&id, msg, 4);
    const MsgSendDef* row = GuildProtoSendRow(id);
    if (row && MsgDefGetBytes(row->def, row->count, MSG_LARGE_FIELD_BYTES) != bytes)
        s_world->ok = false;
}

// A guild message of a receive row, its fields from the input.
void Message(const MsgRecvDef* row, Reader& in) {
    // The buffer starts zeroed and has the size the row's definition gives, so whatever the field
    // loop doesn't write reaches the handler as zeros.
    std::vector<uint8_t> msg(MsgDefGetBytes(row->def, row->count, MSG_LARGE_FIELD_BYTES), 0);
    memcpy(msg.data(), &row->def[0], 4);
    size_t offset = 4;
    // Field 0 is the message id, already copied from the definition, so the walk begins at field 1
    // and offset 4.
    for (unsigned f = 1; f < row->count && offset < msg.size(); ++f) {
        const uint32_t code = row->def[f];
        const unsigned n = MSG_FIELD_COUNT_GET(code);
        const unsigned bytes = MsgFieldMemBytes(row->def, f);
        uint8_t* field = msg.data() + offset;
        switch (MSG_FIELD_TYPE_GET(code)) {
            case MSG_FIELD_INT: {
                // Mostly small: ids, ranks and slots then meet what exists;
                // never wider than the field on the wire.
                uint32_t v = in.Small(12);
                // For an integer of 1 byte on the wire the mask is 0xFF, so 0x1234 becomes 0x34.
                // The test for n below 4 also keeps the shift under 32 bits, where it would be
                // undefined.
                if (n < 4)
                    v &= (1u << (8 * n)) - 1;
                memcpy(field, &v, 4);
                break;
            }
            case MSG_FIELD_STRING: {
                // The remainder by n + 1 allows each length from 0 to n. At n units the string
                // fills its whole count and no zero follows it within the field, a case the
                // handlers have to cope with.
                const unsigned units = in.Byte() % (n + 1);
                for (unsigned i = 0; i < units; ++i) {
                    // Units come from the eight values 0x40 to 0x47, so equal names and near
                    // repeats turn up often.
                    const uint16_t unit = uint16_t(0x40 + in.Byte() % 8);
                    memcpy(field + 2 * i, &unit, 2);
                }
                break;
            }
            default:
                for (unsigned i = 0; i < bytes; ++i)
                    field[i] = uint8_t(in.Byte() % 4);
                break;
        }
        offset += bytes;
    }
    // Goes straight to the row's handler, as if the message had arrived whole, with no connection
    // involved.
    row->dispatch(msg.data(), nullptr);
}

// A child of a frame that exists (a parent of 0 would name the root).
FrameId Child(FrameId parent, uint32_t code) {
    return parent ? FrameGetChild(parent, code) : 0;
}

// Finds a page of the guilded window, or 0 when there is none. Callers look it up anew in each
// step, since a message or a rebuild may have replaced the content.
FrameId Page(FrameId window, uint32_t page) {
    const FrameId content = Child(window, GUILD_WINDOW_CODE_CONTENT);
    // The unguilded window's content is the invitations page, no navigator.
    if (!content || !FrameHasClass(content, GuildNavProc))
        return 0;
    const FrameId pages = Child(content, GUILD_NAV_CODE_PAGES);
    return pages ? CtlPageGetPageFrame(pages, int32_t(page)) : 0;
}

// The driver's own notifications go only to frames that exist.
void Notify(FrameId frame, uint32_t notifyId, uintptr_t param) {
    if (frame)
        FrameNotify(frame, notifyId, param, nullptr);
}

void Click(FrameId button) {
    if (button)
        Notify(button, CTL_BTN_NOTIFY_CLICK, 0);
}

// Answers a confirmation only if one is open. Most steps call it right after a press, so a press
// that opened no dialog is simply left at that.
void Answer(FrameId dialog, bool yes) {
    if (dialog)
        Notify(dialog, yes ? DLG_MSG_NOTIFY_YES : DLG_MSG_NOTIFY_NO, 0);
}

// The invite edit's text, typed and sent.
void Invite(FrameId edit, Reader& in) {
    if (!edit)
        return;
    const FrameId text = FrameGetChild(edit, GUILD_INVITE_EDIT_CODE_EDIT);
    // Lengths run from 0 to 39, so an empty name is tried too.
    std::u16string name(in.Byte() % 40, u'a');
    for (char16_t& c : name)
        c = char16_t(u'a' + in.Byte() % 26);
    CtlEditSetText(text, name.c_str());
    // The change is announced before Enter, so the edit's owner has heard of the new text by the
    // time it is told to send it.
    Notify(text, CTL_EDIT_NOTIFY_CHANGED, 0);
    Notify(text, CTL_EDIT_NOTIFY_ENTER, 0);
    Answer(FrameGetChild(edit, GUILD_INVITE_EDIT_CODE_CONFIRM), in.Byte() & 1);
}

// An invitation list: a selection, then Accept or Decline.
void InvitationList(FrameId list, Reader& in) {
    if (!list)
        return;
    const uint32_t slot = in.Small(8);
    // A slot with no entry skips the selection, but the button below is still pressed, which
    // covers Accept and Decline with nothing newly selected.
    if (const FrameId entry = GuildInvitationListGetEntry(list, slot))
        Notify(entry, in.Byte() & 1 ? GUILD_INVITE_NOTIFY_ACTIVATE : GUILD_INVITE_NOTIFY_SELECT, slot);
    Click(FrameGetChild(list, in.Byte() & 1 ? GUILD_INVITE_LIST_CODE_ACCEPT : GUILD_INVITE_LIST_CODE_DECLINE));
}

// A cape of any words into the tabard's design and back: every word in
// its range.
void Cape(Reader& in, World& w) {
    GuildCape cape;
    uint32_t* words = &cape.backgroundColor;
    // For each word one bit chooses between four bytes, which may hold any 32-bit value, and a
    // single byte of at most 255. Both far-out and nearly valid words therefore occur.
    for (int i = 0; i < 7; ++i)
        words[i] = in.Byte() & 1 ? in.Int(4) : in.Byte();
    VnTabardDesign d = VnTabardFromCape(&cape);
    const uint32_t steps = in.Byte() % 8;
    for (uint32_t i = 0; i < steps; ++i) {
        // Values 0 to 3 become a VnTabardStep and 4 randomises, so with up to seven rounds the two
        // kinds mix in any order.
        const uint32_t s = in.Byte() % 5;
        if (s == 4)
            VnTabardRandomize(&d);
        else
            VnTabardStepPattern(&d, VnTabardStep(s));
    }
    // The design must come back within range however wild the words that went in. Joining with the
    // old w.ok keeps an earlier failure from being overwritten.
    const GuildCape out = VnTabardToCape(d, &cape);
    w.ok = w.ok && out.backgroundColor < 256 && out.trimColor < 256 && out.emblemColor < 256 &&
           out.backgroundStyle < CONST_GUILD_SHAPES && out.trimStyle < CONST_GUILD_PATTERNS &&
           out.emblem < CONST_GUILD_EMBLEMS_OFFERED;
}

// The registrar's pages: the world they read and where their requests go.
// Every cape word the editor sends must be in its range.
VnWorld RegistrarWorld() {
    // Starts from the default table and replaces the entries below; each replaced request checks
    // its arguments, sends nothing and returns 0.
    VnWorld world = VnWorldDefault();
    world.gold = [] { return s_world->gold; };
    world.sendGuildRegister = [](uint32_t, const char16_t name[], const char16_t tag[]) {
        s_world->ok = s_world->ok && name && tag;
        return 0u;
    };
    world.sendGuildTabard = [](uint32_t, const GuildCape& c) {
        s_world->ok = s_world->ok && c.backgroundColor < 256 && c.trimColor < 256 && c.emblemColor < 256 &&
                      c.backgroundStyle < CONST_GUILD_SHAPES && c.trimStyle < CONST_GUILD_PATTERNS &&
                      c.emblem < CONST_GUILD_EMBLEMS_OFFERED;
        return 0u;
    };
    world.sendGuildService = [](uint32_t service, uint32_t) {
        s_world->ok = s_world->ok && service < GUILD_SERVICES;
        return 0u;
    };
    world.sendGuildFaction = [](uint32_t faction, uint32_t) {
        s_world->ok = s_world->ok && faction < 2;
        return 0u;
    };
    world.stat = [](uint32_t stat) { return stat == 1 || stat == 3 ? s_world->points[stat / 2] : 0u; };
    world.ownName = [] { return u"Aria Swift"; };
    world.showMessage = [](uint32_t, TextCodedString) {};
    world.controlledAgent = [] { return 0u; };
    return world;
}

// The services and faction pages: a selection, a double click, the buy
// and give buttons, typed names, statistics of any value.
void ServicesOrFaction(Reader& in, World& w, FrameId page, bool services) {
    // The services page and the faction page share this action byte but read it differently: on
    // services 2 and 3 both press a button, on faction 2 and 3 do, and so does 0 when the edit
    // isn't there.
    const uint32_t action = in.Byte() % 4;
    if (services) {
        const FrameId list = VnGuildServicesGetList(page);
        if (action == 0) {
            // The player can choose only a listed service.
            const uint32_t code = in.Small(20);
            if (CtlFrameListGetItemFrameId(list, code))
                CtlFrameListSelectItem(list, code);
        } else if (action == 1) {
            // A frame list's item notification carries the item's own record through param. The
            // record is built by hand here, and its remaining fields stay zero.
            FrameNotifyRec inner{};
            inner.notifyId = in.Byte() & 1 ? VN_ITEM_NOTIFY_DOUBLE_CLICK : VN_ITEM_NOTIFY_CLICK;
            Notify(list, CTL_FRAMELIST_NOTIFY_ITEM, reinterpret_cast<uintptr_t>(&inner));
        } else {
            Click(FrameGetChild(page, in.Byte() & 1 ? VN_GUILD_SERVICES_CODE_BUY : VN_GUILD_SERVICES_CODE_CLOSE));
        }
        return;
    }
    const FrameId edit = FrameGetChild(FrameGetChild(page, VN_GUILD_FACTION_CODE_PANEL), VN_GUILD_CONFIRM_CODE_EDIT);
    if (action == 0 && edit) {
        // The first spelling is exactly what the table's ownName returns; the second differs only
        // in case, so the confirmation meets both a true match and a near one.
        CtlEditSetText(edit, in.Byte() & 1 ? u"Aria Swift" : u"aria swift");
        Notify(edit, CTL_EDIT_NOTIFY_CHANGED, 0);
        Notify(edit, CTL_EDIT_NOTIFY_ENTER, 0);
    } else if (action == 1) {
        // The value changes before the broadcast, so a page that reads the statistic on hearing it
        // gets the new one. The statistic's number travels in the pointer argument itself.
        w.points[in.Byte() & 1] = in.Small(8000);
        FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(in.Small(4))), nullptr);
    } else {
        Click(FrameGetChild(page, in.Byte() & 1 ? VN_GUILD_FACTION_CODE_GIVE : VN_GUILD_FACTION_CODE_CLOSE));
    }
}

// One of the registrar's pages (made again when it closed itself) given a
// key, a click or a reply.
void Registrar(Reader& in, World& w, FrameId host, FrameId pages[4]) {
    // This table and kProcs run in parallel: slot 1 pairs the tabard's service with the tabard's
    // page. A new page has to be added at the same place in both.
    static const uint32_t kServices[4] = {CHAR_TRANSACTION_GUILD_REGISTER, CHAR_TRANSACTION_GUILD_TABARD,
                                          CHAR_TRANSACTION_GUILD_ADD_SERVICE, CHAR_TRANSACTION_GUILD_ADJUST_FACTION};
    static const FrameProc kProcs[4] = {VnGuildRegisterProc, VnGuildTabardProc, VnGuildServicesProc,
                                        VnGuildFactionProc};
    const uint32_t slot = in.Byte() % 4;
    // A page may have closed itself since the last step, so a stored id isn't enough and has to be
    // checked as still valid.
    if (!pages[slot] || !FrameIsValid(pages[slot])) {
        // A missing page uses up this step: it is created, given a size and left until a later
        // step picks its slot. The child codes 10 to 13 keep clear of the guild window's code 1
        // under the same host.
        VendorService offer{kServices[slot], 1, in.Small(20000), 1, 1.0f, 0, nullptr};
        offer.offeredMask = in.Byte() & 1 ? in.Int(4) : in.Byte();
        offer.ownedMask = in.Byte() & 1 ? in.Int(4) : in.Byte();
        offer.faction = in.Small(2);
        pages[slot] = FrameCreate(host, 0, 10 + slot, kProcs[slot], reinterpret_cast<uintptr_t>(&offer), nullptr);
        FrameSetRect(pages[slot], {0, 0}, {600, 500});
        return;
    }
    const FrameId page = pages[slot];
    // Matters only for slots 0 and 1 below, as slots 2 and 3 either leave for ServicesOrFaction or
    // take one of the broadcasts. So 0 means the registration page and 1 the tabard editor.
    const uint32_t which = slot & 1;
    const uint32_t action = in.Byte() % 8;
    if (slot >= 2 && action > 2) {
        ServicesOrFaction(in, w, page, slot == 2);
    } else if (action == 0) {
        // The transaction kind is drawn apart from the slot, so a page also hears replies meant
        // for another one's request.
        const CharMsgKindValue refused{kServices[in.Byte() % 4], in.Small(24)};
        FrameBroadcast(UI_MSG_TRANSACTION_FAILED, const_cast<CharMsgKindValue*>(&refused), nullptr);
    } else if (action == 1) {
        const CharMsgByte done{kServices[in.Byte() % 4]};
        FrameBroadcast(UI_MSG_TRANSACTION_DONE, const_cast<CharMsgByte*>(&done), nullptr);
    } else if (action == 2) {
        w.gold = in.Small(20000);
        FrameBroadcast(ITEM_BROADCAST_GOLD, nullptr, nullptr);
    } else if (!which) {
        // A key into the name or the tag, or a button.
        const FrameId names = VnGuildRegisterGetNames(page);
        // Actions 3 to 5 type a key: 3 and 5 go to child 1 and 4 to child 0. Actions 6 and 7 press
        // a button, as does any of them when the names frame isn't there.
        if (action < 6 && names) {
            const FrameId creator = FrameGetChild(names, action & 1);
            // Either a capital letter or any 16-bit unit, so the edit's filter gets control
            // characters and lone surrogates as well.
            FrameKeyRec key = {char16_t(in.Byte() & 1 ? 'A' + in.Byte() % 26 : in.Int(2)), 0, 0};
            FrameSendSys(FrameGetChild(creator, UI_NAME_CREATOR_CODE_EDIT), FRAME_MSG_KEY, &key, nullptr);
        } else {
            Click(FrameGetChild(page, in.Byte() & 1 ? VN_GUILD_REGISTER_CODE_REGISTER : VN_GUILD_REGISTER_CODE_CLOSE));
        }
    } else if (action == 3) {
        Click(FrameGetChild(page, VN_TABARD_CODE_ZOOM + in.Byte() % 3));
    } else if (action == 4) {
        Click(FrameGetChild(FrameGetChild(page, VN_TABARD_CODE_PATTERNS), VN_TABARD_PATTERN_CODE_LEFT_LARGE + in.Byte() % 4));
    } else if (action == 5) {
        const FrameId colors = FrameGetChild(page, VN_TABARD_CODE_COLORS);
        Click(FrameGetChild(colors, in.Byte() % 3));
        // The cell index comes from Small, so it is mostly below 20 but can be any 32-bit number.
        Notify(FrameGetChild(colors, VN_TABARD_COLOR_CODE_GRID), FRAME_NOTIFY_EX, in.Small(20));
    } else if (action == 6) {
        if (const FrameId emblems = FrameGetChild(page, VN_TABARD_CODE_EMBLEMS))
            FrameSend(emblems, VN_TABARD_EMBLEM_MSG_CLICK, reinterpret_cast<void*>(uintptr_t(in.Small(200))), nullptr);
    } else {
        // The guild's cape taken by a picker as it is.
        GuildCape cape;
        uint32_t* words = &cape.backgroundColor;
        for (int i = 0; i < 7; ++i)
            words[i] = in.Byte() & 1 ? in.Int(4) : in.Byte();
        // Feeds the cape to one of three neighbouring pickers and reports the change as the picker
        // would, then presses Accept, so that the words that come out pass the check in
        // sendGuildTabard.
        const FrameId picker = FrameGetChild(page, VN_TABARD_CODE_COLORS + in.Byte() % 3);
        if (picker) {
            FrameSend(picker, VN_TABARD_PICKER_MSG_READ, &cape, nullptr);
            FrameNotify(picker, VN_TABARD_PICKER_NOTIFY_CHANGED, 0, nullptr);
        }
        Click(FrameGetChild(page, VN_TABARD_CODE_ACCEPT));
    }
}

// Answered by the territory source given to the name creator. It is kept outside World and so has
// to be set back to 0 for each input.
int32_t s_territory = 0;

void Step(uint32_t step, Reader& in, World& w, FrameId host, FrameId* window, FrameId registrar[4]) {
    // The low step numbers map one to one onto the receive rows, so a new row joins the run by
    // itself and moves the numbers of the actions after it.
    if (step < GUILD_PROTO_RECV_ROWS) {
        Message(GuildProtoRecvRow(GUILD_PROTO_RECV_FIRST + step), in);
        return;
    }
    const FrameId roster = Page(*window, GUILD_PAGE_ROSTER);
    const FrameId alliance = Page(*window, GUILD_PAGE_ALLIANCE);
    switch (step - GUILD_PROTO_RECV_ROWS) {
        case 0: {
            const FrameId content = Child(*window, GUILD_WINDOW_CODE_CONTENT);
            const FrameId pages = content && FrameHasClass(content, GuildNavProc) ? Child(content, GUILD_NAV_CODE_PAGES) : 0;
            if (pages) {
                const uint32_t page = in.Byte() % GUILD_PAGES;
                CtlPageSelect(pages, int32_t(page));
                Notify(pages, CTL_PAGE_NOTIFY_SELECT, page);
            }
            break;
        }
        case 1: {  // a member's menu, and its confirmation
            // The index may name no member and the roster may not be open; either way entry ends
            // as 0 and the step does nothing.
            const GuildMember* m = GuildCliGetMember(in.Small(10));
            const FrameId entry = m && roster ? GuildMemberListGetEntry(GuildRosterPageGetList(roster), m->slot) : 0;
            if (!entry)
                break;
            static const uint32_t kItems[] = {1, 2, 3, 11, 13, 15, 16, 18, 19, 0, 7};
            Notify(FrameGetChild(entry, GUILD_ENTRY_CODE_MENU), UI_CTL_DROP_MENU_NOTIFY_CHOSEN,
                        kItems[in.Byte() % 11]);
            Answer(FrameGetChild(entry, GUILD_ENTRY_CODE_CONFIRM), in.Byte() & 1);
            break;
        }
        case 2:  // the alliance: a selection, a button, its confirmation
            if (!alliance)
                break;
            Notify(FrameGetChild(alliance, GUILD_ALLIANCE_CODE_LIST),
                        in.Byte() & 1 ? GUILD_ALLIANCE_NOTIFY_ACTIVATE : GUILD_ALLIANCE_NOTIFY_SELECT, in.Small(10));
            Click(Child(alliance, GUILD_ALLIANCE_BTN_REMOVE + in.Byte() % 5));
            Answer(Child(alliance, GUILD_ALLIANCE_CODE_CONFIRM), in.Byte() & 1);
            break;
        // Tries all three places an invitation list can be: the alliance page, the invitations
        // page of a guilded window, and the content itself when the player has no guild. Lists
        // that aren't there are skipped.
        case 3:
            InvitationList(Child(alliance, GUILD_ALLIANCE_CODE_INVITES), in);
            InvitationList(Child(Page(*window, GUILD_PAGE_INVITATIONS), GUILD_INVITES_CODE_GUEST), in);
            InvitationList(Child(Child(*window, GUILD_WINDOW_CODE_CONTENT), GUILD_INVITES_CODE_MEMBER), in);
            break;
        case 4:
            if (roster)
                Invite(GuildMemberListGetInviteEdit(GuildRosterPageGetList(roster), 1 + in.Byte() % 2), in);
            break;
        case 5: {  // the message of the day
            const FrameId motd = Child(Page(*window, GUILD_PAGE_STATUS), GUILD_STATUS_CODE_MOTD);
            if (!motd)
                break;
            Click(FrameGetChild(motd, GUILD_MOTD_CODE_EDIT_BTN + in.Byte() % 3));
            break;
        }
        case 6:  // the clock moves on; the roster's minute refresh
            // The sum wraps at 32 bits, so the last-seen times are also worked out after the clock
            // has passed through 0.
            w.now += in.Int(4);
            if (roster)
                FrameSend(GuildRosterPageGetList(roster), GUILD_LIST_MSG_REFRESH_SEEN, nullptr, nullptr);
            break;
        case 7:
            w.observing = in.Byte() & 1;
            w.mapType = in.Byte() % 6;
            w.mapRegion = in.Byte() % 3;
            w.gold = in.Small(3000);
            break;
        case 8:  // a rebuild: the window goes and comes
            // The new id is written back through the pointer; otherwise later steps would go on
            // using the destroyed window.
            FrameDestroy(*window);
            *window = FrameCreate(host, 0, 1, GuildWindowProc, 0, u"Guild");
            FrameSetRect(*window, {0, 0}, {500, 500});
            break;
        // Results come whether or not a transaction was begun, and for kinds other than the
        // pending one.
        case 9: GuildTransactionOnResult(in.Small(8), in.Small(40)); break;
        case 10: {
            static const uint32_t kSimple[] = {1, 2, 6, 9, 10, 11, 13, 16, 17, 18};
            GuildTransactionBegin(kSimple[in.Byte() % 10], u"Someone", nullptr);
            break;
        }
        case 11:
            if (in.Byte() & 1)
                GuildCliClearGuilds();
            else
                GuildCliClearMembership();
            break;
        case 12: Registrar(in, w, host, registrar); break;
        case 13: s_territory = int32_t(in.Byte() % 8); break;
        default: Cape(in, w); break;
    }
}

}  // namespace

bool GuildWindowsFuzzOneInput(const uint8_t* data, size_t size) {
    // The frame system's parts are installed once per process, while everything below is built and
    // torn down for each input.
    static const bool installed = [] {
        FrameInputInstall();
        FrameDrawRegister();
        FrameTextInstall();
        return true;
    }();
    (void)installed;
    World world;
    s_world = &world;
    GuildWorldSet(&kWorld);
    GcGameSetSendTap(Tap);
    GuildCliSetWorld(GuildCliWorld{});
    // One table serves each input because it holds no state of its own: its functions look through
    // s_world when they are called.
    static const VnWorld registrarWorld = RegistrarWorld();
    VnWorldSet(&registrarWorld);
    s_territory = 0;
    UiNameCreatorSetTerritorySource([] { return s_territory; });
    FrameRootCreate();
    FrameApplyScreenSize(1000, 1000, 1);
    if (!GuildContextExists())
        GuildContextCreate();
    Reader in = {data, data + size};
    const FrameId host = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    FrameSetRect(host, {0, 0}, {800, 600});
    FrameId window = FrameCreate(host, 0, 1, GuildWindowProc, 0, u"Guild");
    FrameSetRect(window, {0, 0}, {500, 500});
    FrameId registrar[4] = {};
    // The cap bounds the time a long input may take; a short one stops when its bytes run out.
    for (int steps = 0; steps < 300 && in.More(); ++steps) {
        Step(in.Byte() % (GUILD_PROTO_RECV_ROWS + 15), in, world, host, &window, registrar);
        TextRecycleBuffers();
    }
    // The frames go first, while the guild contexts and the tables are still in place, so that
    // whatever a window looks up during its destruction is there.
    FrameDestroy(host);
    FrameRootDestroy();
    FrameReleaseDeadIds();
    FrameKbReset();
    FrameMouseReset();
    TextRecycleBuffers();
    GuildContextDestroy();
    GuildCliContextDestroy(PropGet(PROP_SLOT_GUILD));
    // Clears the slot so that nothing finds the destroyed client context when the next input
    // starts.
    PropSet(PROP_SLOT_GUILD, 0);
    GcGameSetSendTap(nullptr);
    GuildWorldSet(nullptr);
    VnWorldSet(nullptr);
    UiNameCreatorSetTerritorySource(nullptr);
    // world is a local, so the pointer must not outlive this call; by now the tables that read it
    // have been taken out.
    s_world = nullptr;
    return world.ok;
}
