// The mercenary roster's fuzz steps (see GmMercenaryFuzzTestUtil.h).
#include "Game/Ui/Game/GmMercenaryFuzzTestUtil.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"       // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstChar.h"
#include "Game/Ui/Controls/UiCtlSpinner.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/GmMercenaryRoster.h"
#include "Game/Ui/Game/GmNameConfirm.h"
#include "Game/Ui/Game/GmNameNormalize.h"

#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

namespace {

// Drives the roster window with steps chosen by the input's bytes and checks the rules it must
// keep. GmMercenaryFuzzBegin installs a world whose answers come from s_pool; the steps then
// change that pool, press buttons or type into the confirmation. Requests are judged in the hire
// and dismiss callbacks while the window makes them, and CheckWindow judges the window's state
// after each step. A broken rule sets a flag that stays set, and GmMercenaryFuzzOneInput stops at
// it.
constexpr uint32_t kWindowCode = 5;

// Points at the caller's own cursor, so bytes read by a step are gone for the loop that picks the
// next step. Past the end it reads 0, which lets a step finish on short input.
struct Reader {
    const uint8_t** at;
    const uint8_t* end;
    uint8_t Byte() { return *at < end ? *(*at)++ : 0; }
    // Small values most of the time, any word now and then.
    uint32_t Word() {
        // Takes two bytes or five. The bytes 05 23 give 0x23 % 16 = 3, while 04 00 00 01 00 give
        // the big-endian word 256.
        if (Byte() % 4)
            return Byte() % 16;
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = (w << 8) | Byte();
        return w;
    }
};

// Names of the pool: short ones, one that fills every unit of the record
// without an ending, the player's own and any units at all.
const char16_t* const kNames[] = {u"Ilvra Donn", u"Cobb", u"Senna Drae", u"Orrin  Vask", u"ilvra donn"};

// Holds what the fake account and realm answer, together with what the steps expect of the window.
// The world's callbacks capture nothing and reach it through s_pool.
struct Pool {
    uint32_t counts[3] = {};
    std::map<uint32_t, GmMercenary> records;  // by hero
    std::u16string account = u"Tamsin Orlo";
    bool accountKnown = true;
    FrameId window = 0;
    uint32_t windowSlots = 0;  // the slots the open window read at its making
    // The confirmation the window opened: its slot and name, and what was
    // typed into it last.
    bool confirming = false;
    int32_t confirmSlot = GM_MERCENARY_NO_SLOT;
    std::u16string confirmName;
    std::u16string typed;
    bool okPressed = false;  // inside the step that presses the confirmation's OK
    bool failed = false;
};
Pool* s_pool = nullptr;

// Only reports and marks the failure; the step goes on unless its caller returns.
void Fail(const char* what) {
    fprintf(stderr, "Mercenary roster fuzz: %s\n", what);
    s_pool->failed = true;
}

// A hero of the open window's slots, else -1.
int32_t SlotOfHero(uint32_t hero) {
    // Bounded by the slots the window read when it was made, so a request for a hero beyond them
    // counts as an error.
    for (uint32_t slot = 0; slot < s_pool->windowSlots && slot < GM_MERCENARY_SLOTS; ++slot)
        if (ConstCharGetMercenaryHero(slot) == hero)
            return int32_t(slot);
    return -1;
}

// Fills one record's name with nothing, a listed name, a run without an ending, the player's name
// whole or shortened, or arbitrary units.
void FillName(Reader& in, char16_t name[CHAR_HERO_NAME_UNITS]) {
    std::u16string text;
    switch (in.Byte() % 6) {
        case 0:
            break;
        case 1:
            text = kNames[in.Byte() % std::size(kNames)];
            break;
        case 2:
            // Every unit used, no ending.
            for (unsigned i = 0; i < CHAR_HERO_NAME_UNITS; ++i)
                text += char16_t(u'a' + (i + in.Byte()) % 26);
            break;
        case 3:
            text = s_pool->account;
            break;
        case 4:
            // The length runs from 0 to the full record inclusive, so this case can also leave no
            // ending.
            for (unsigned i = in.Byte() % (CHAR_HERO_NAME_UNITS + 1); i; --i)
                text += char16_t(in.Byte() | (in.Byte() << 8));
            break;
        default:
            // The player's name once the window's name check cut it to its units.
            text = s_pool->account.substr(0, CHAR_HERO_NAME_UNITS - 1);
            break;
    }
    // Longer text is cut and shorter text padded with zeros, so nothing of an earlier name
    // remains.
    for (unsigned i = 0; i < CHAR_HERO_NAME_UNITS; ++i)
        name[i] = i < text.size() ? text[i] : 0;
}

void Install() {
    GmMercenaryWorld w = GmMercenaryDefaultWorld();
    w.accountCount = [](uint32_t kind) {
        // A count belongs to the kind at the same index of GM_MERCENARY_COUNT_KINDS; any other
        // kind has none.
        for (unsigned i = 0; i < 3; ++i)
            if (GM_MERCENARY_COUNT_KINDS[i] == kind)
                return s_pool->counts[i];
        return 0u;
    };
    // The record as the pool holds it, unterminated names included.
    w.mercenary = [](uint32_t hero, GmMercenary* out) {
        const auto found = s_pool->records.find(hero);
        if (found == s_pool->records.end())
            return false;
        *out = found->second;
        return true;
    };
    w.accountName = []() -> const char16_t* { return s_pool->accountKnown ? s_pool->account.c_str() : nullptr; };
    w.appearance = [] { return 0x3104u; };
    // Sets both costume bits the preview tests, 0x10 and 0x40.
    w.characterFlags = [] { return 0x50u; };
    w.hire = [](uint32_t hero, uint32_t chatter) {
        const int32_t slot = SlotOfHero(hero);
        // Stops here because the checks below need a valid slot.
        if (slot < 0)
            return Fail("a hire names no hero of the account's slots");
        if (chatter >= uint32_t(GM_MERCENARY_CHATTERS))
            Fail("a hire with a chatter past the last");
        if (GmMercenaryOfSlot(uint32_t(slot)).occupied)
            Fail("a hire into an occupied slot");
        // Looks through all of the window's slots, since the name may be borne in another slot
        // than the one being hired into. An unknown or empty player name makes no clash.
        for (uint32_t other = 0; other < s_pool->windowSlots && other < GM_MERCENARY_SLOTS; ++other) {
            const GmMercenary m = GmMercenaryOfSlot(other);
            if (s_pool->accountKnown && !s_pool->account.empty() && m.occupied &&
                std::u16string_view(m.name) == s_pool->account)
                Fail("a hire while a mercenary bears the player's name");
        }
        // The realm's answer: the slot holds the current character by the player's name.
        GmMercenary m{};
        m.occupied = true;
        m.appearance = 0x3104;
        s_pool->account.substr(0, CHAR_HERO_NAME_UNITS).copy(m.name, CHAR_HERO_NAME_UNITS);
        // Stored at once, so the slot is already occupied when the window next reads it.
        s_pool->records[hero] = m;
    };
    w.dismiss = [](uint32_t hero) {
        const int32_t slot = SlotOfHero(hero);
        if (slot < 0)
            return Fail("a dismissal names no hero of the account's slots");
        // okPressed is true only while Answer clicks OK, so a dismissal from any other step fails
        // here.
        if (!s_pool->okPressed || !s_pool->confirming)
            return Fail("a dismissal without the confirmation's OK");
        if (slot != s_pool->confirmSlot)
            return Fail("a dismissal for another slot than its confirmation's");
        if (!GmNameConfirmMatches(s_pool->typed.c_str(), s_pool->confirmName.c_str()))
            Fail("a dismissal without the name typed");
        // Read again because ChangePool may have replaced or removed the record while the
        // confirmation was open.
        const GmMercenary m = GmMercenaryOfSlot(uint32_t(slot));
        if (!m.occupied || std::u16string_view(m.name) != s_pool->confirmName)
            Fail("a dismissal of a mercenary no longer in its slot");
        s_pool->records.erase(hero);
    };
    GmMercenarySetWorld(&w);

    // The empty slot's preview dresses the character from no inventory.
    static GmItemWorld items;
    items = GmItemWorldDefault();
    // With inventory 0 the preview skips ItemCliGetEquipped altogether, so no item client is
    // needed.
    items.ownInventory = [] { return 0u; };
    GmItemWorldSet(&items);
}

bool WindowOpen() {
    // The id stays in the pool after the window closes itself, so it has to be tested for validity
    // and not just for zero.
    return s_pool->window && FrameIsValid(s_pool->window);
}

FrameId Confirmation() {
    return WindowOpen() ? FrameGetChild(s_pool->window, GM_MERC_CHILD_CONFIRM) : 0;
}

// Notifies as if the button had been clicked, without asking whether it is enabled, so the
// window's own checks are exercised too. A missing button is skipped.
void Click(FrameId window, uint32_t code) {
    if (const FrameId button = FrameGetChild(window, code))
        FrameNotify(button, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
}

void Remake(Reader& in) {
    if (WindowOpen())
        FrameDestroy(s_pool->window);
    // The counts change before the window is created, because it reads them while it is made;
    // windowSlots then records what it made of them.
    for (uint32_t& count : s_pool->counts)
        count = in.Word();
    s_pool->window = FrameCreate(0, 0, kWindowCode, GmMercenaryRosterProc, 0, nullptr);
    s_pool->windowSlots = GmMercenaryRosterGetState(s_pool->window).slots;
}

// A record made, emptied or removed, for a slot's hero or a hero no slot has.
void ChangePool(Reader& in) {
    // Two values beyond the slots pick an arbitrary hero word, which covers records that no slot
    // refers to.
    const uint8_t which = in.Byte() % (GM_MERCENARY_SLOTS + 2);
    const uint32_t hero = which < GM_MERCENARY_SLOTS ? ConstCharGetMercenaryHero(which) : in.Word();
    switch (in.Byte() % 4) {
        case 0:
            s_pool->records.erase(hero);
            break;
        case 1: {
            // A record without a look: the slot is empty.
            GmMercenary m{};
            FillName(in, m.name);
            s_pool->records[hero] = m;
            break;
        }
        case 2: {
            GmMercenary m{};
            m.occupied = true;
            m.appearance = in.Word();
            FillName(in, m.name);
            // Model, slot and dye are all arbitrary, so slots outside the equipment's range reach
            // the doll as well.
            for (GmMercenaryPiece& piece : m.pieces)
                piece = {in.Word(), in.Word(), in.Word()};
            s_pool->records[hero] = m;
            break;
        }
        default: {
            // One value in four makes the player's name unknown, and accountName then answers
            // null.
            s_pool->accountKnown = in.Byte() % 4 != 0;
            // One unit longer than FillName writes, so the text has an ending even when the name
            // fills the record.
            char16_t name[CHAR_HERO_NAME_UNITS + 1] = {};
            FillName(in, name);
            s_pool->account = name;
            break;
        }
    }
    // The picker is told only half the time, so later steps also run while its icons show an older
    // pool.
    if (WindowOpen() && (in.Byte() & 1))
        FrameSend(FrameGetChild(s_pool->window, GM_MERC_CHILD_PICKER), MERC_PICKER_MSG_REFRESH, nullptr, nullptr);
}

void Choose(Reader& in) {
    const FrameId picker = FrameGetChild(s_pool->window, GM_MERC_CHILD_PICKER);
    if (in.Byte() & 1) {
        // Sent in the picker's name straight to the window, so the slot has not passed the
        // picker's own bound.
        FrameNotify(picker, GM_MERC_NOTIFY_CHOSEN, in.Word(), nullptr);
        return;
    }
    // A press on one of the picker's icons (or where none is).
    if (const FrameId icon = FrameGetChild(picker, in.Byte() % (GM_MERCENARY_SLOTS + 2))) {
        // Only reached for an icon that exists; codes past the window's slots find none. The press
        // and the release share one record, so both carry the same button.
        FrameMouseRec mouse = {};
        mouse.button = in.Byte() % 3;
        mouse.over = 1;
        FrameSendSys(icon, FRAME_MSG_MOUSE_DOWN, &mouse, nullptr);
        FrameSendSys(icon, FRAME_MSG_MOUSE_UP, &mouse, nullptr);
    }
}

void Chatter(Reader& in) {
    const FrameId spinner = FrameGetChild(s_pool->window, GM_MERC_CHILD_CHATTER);
    // Up to 15 presses, the low bit of a byte choosing each direction, which is enough to run into
    // either end of a short range.
    for (uint32_t n = in.Byte() % 16; n; --n)
        FrameNotify(spinner, (in.Byte() & 1) ? UI_SPINNER_NOTIFY_UP : UI_SPINNER_NOTIFY_DOWN, 0, nullptr);
}

// The Apply press: a confirmation opens for the selected slot's mercenary.
void AskDismissal() {
    // Taken before the click, so that a press while a confirmation is already open does not
    // replace the slot and name that one was opened for.
    const bool open = Confirmation() != 0;
    const int32_t selected = GmMercenaryRosterGetState(s_pool->window).selected;
    Click(s_pool->window, GM_MERC_CHILD_DISMISS);
    if (!open && Confirmation()) {
        if (selected == GM_MERCENARY_NO_SLOT)
            return Fail("a confirmation without a selected slot");
        s_pool->confirming = true;
        s_pool->confirmSlot = selected;
        // Copied at the opening, since the record may change before the answer and the dismissal
        // is judged by the name asked for.
        s_pool->confirmName = GmMercenaryOfSlot(uint32_t(selected)).name;
        s_pool->typed.clear();
    }
}

void Type(Reader& in) {
    const FrameId confirm = Confirmation();
    if (!confirm)
        return;
    std::u16string text;
    switch (in.Byte() % 5) {
        case 0:
            text = s_pool->confirmName;
            break;
        case 1:
            // Right but for case and spaces around it.
            text = u"  " + s_pool->confirmName + u" ";
            // Raises a random choice of the letters a to z, so Cobb may become COBB between its
            // spaces.
            for (char16_t& c : text)
                if (c >= u'a' && c <= u'z' && (in.Byte() & 1))
                    c = char16_t(c - u'a' + u'A');
            break;
        case 2:
            // A prefix from nothing to the whole name: for Cobb a byte of 7 gives 7 % 5 = 2 and so
            // Co.
            text = s_pool->confirmName.substr(0, in.Byte() % (s_pool->confirmName.size() + 1));
            break;
        case 3:
            text = kNames[in.Byte() % std::size(kNames)];
            break;
        default:
            for (unsigned i = in.Byte() % 24; i; --i)
                text += char16_t(in.Byte() | (in.Byte() << 8));
            break;
    }
    const FrameId edit = FrameGetChild(confirm, GM_NAME_CONFIRM_CODE_EDIT);
    CtlEditSetText(edit, text.c_str());
    char16_t shown[GM_NAME_CHARS + 2] = {};
    // Read back because the edit may not keep the text as given; the dismissal is judged by what
    // it really holds. The notification follows, once typed is up to date.
    CtlEditGetText(edit, shown, uint32_t(std::size(shown)));
    s_pool->typed = shown;
    FrameNotify(edit, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
}

void Answer(Reader& in) {
    switch (in.Byte() % 3) {
        case 0:
            if (const FrameId confirm = Confirmation()) {
                // Set just around the click, which relies on the window sending the dismissal
                // while it handles that click.
                s_pool->okPressed = true;
                Click(confirm, GM_NAME_CONFIRM_CODE_OK);
                s_pool->okPressed = false;
            }
            break;
        case 1:
            if (const FrameId confirm = Confirmation())
                Click(confirm, GM_NAME_CONFIRM_CODE_CANCEL);
            break;
        default:
            Click(s_pool->window, GM_MERC_CHILD_CANCEL);
            break;
    }
}

void CheckWindow() {
    if (!WindowOpen()) {
        // No confirmation survives its window, so the expectation is dropped with it.
        s_pool->confirming = false;
        return;
    }
    const GmMercenaryRosterState state = GmMercenaryRosterGetState(s_pool->window);
    // Holds for a window's whole life, as the account's counts change only in Remake, which makes
    // a new window.
    if (state.slots > GM_MERCENARY_SLOTS || state.slots != s_pool->windowSlots)
        Fail("the picker's slots changed or passed eight");
    // With slots there must be a selection: 3 slots allow 0 to 2, and -1 fails. Without slots only
    // GM_MERCENARY_NO_SLOT passes.
    if (state.slots ? state.selected < 0 || state.selected >= int32_t(state.slots)
                    : state.selected != GM_MERCENARY_NO_SLOT)
        Fail("a selected slot the account lacks");
    if (state.chatter < 0 || state.chatter >= GM_MERCENARY_CHATTERS)
        Fail("a chatter past the last");
    if (!state.slots && (state.hireEnabled || state.dismissEnabled))
        Fail("hiring or dismissing without slots");
    // Follows a confirmation closed by an answer, so that a later dismissal cannot count on it.
    if (!state.confirmOpen)
        s_pool->confirming = false;
}

}  // namespace

void GmMercenaryFuzzBegin() {
    static Pool pool;
    // Starts from a fresh pool at the same address. The previous window's id is lost with the old
    // one, so GmMercenaryFuzzEnd belongs before the next begin.
    pool = Pool{};
    s_pool = &pool;
    Install();
}

// Kinds 0 and 1 work without a window; the others do nothing unless one is open. The result is
// false from the first broken rule on, not just for the step that broke it.
bool GmMercenaryFuzzStep(uint32_t kind, const uint8_t** at, const uint8_t* end) {
    Reader in{at, end};
    if (kind == 0) {
        Remake(in);
    } else if (kind == 1) {
        ChangePool(in);
    } else if (WindowOpen()) {
        switch (kind) {
            case 2:
                Choose(in);
                break;
            case 3:
                Chatter(in);
                break;
            case 4:
                Click(s_pool->window, GM_MERC_CHILD_HIRE);
                break;
            case 5:
                AskDismissal();
                break;
            case 6:
                Type(in);
                break;
            default:
                Answer(in);
                break;
        }
    }
    CheckWindow();
    return !s_pool->failed;
}

void GmMercenaryFuzzEnd() {
    // Destroyed while the fake worlds are still installed, so anything the window asks while
    // closing is answered from the pool.
    if (WindowOpen())
        FrameDestroy(s_pool->window);
    s_pool->window = 0;
    GmMercenarySetWorld(nullptr);
    GmItemWorldSet(nullptr);
}

bool GmMercenaryFuzzOneInput(const uint8_t* data, size_t size) {
    // Installed once per process, because a fuzzer calls this function for many inputs.
    static const bool installed = [] {
        FrameInputInstall();
        FrameDrawRegister();
        return true;
    }();
    (void)installed;
    // The root frame and the screen size come before the first step, which may already create the
    // window.
    FrameRootCreate();
    FrameApplyScreenSize(1024, 768, 1);
    GmMercenaryFuzzBegin();
    const uint8_t* at = data;
    const uint8_t* const end = data + size;
    bool ok = true;
    // Ends at the first failure, at the end of the input or after 64 steps, which bounds the time
    // a long input takes.
    for (unsigned steps = 0; ok && at < end && steps < 64; ++steps) {
        const uint32_t kind = uint32_t(*at++) % GM_MERC_FUZZ_STEP_KINDS;
        ok = GmMercenaryFuzzStep(kind, &at, end);
        TextRecycleBuffers();
    }
    // The window goes before the root frame, and the input routers are reset last, so focus or a
    // held button does not carry over into the next input and change its result.
    GmMercenaryFuzzEnd();
    FrameRootDestroy();
    FrameReleaseDeadIds();
    FrameKbReset();
    FrameMouseReset();
    TextRecycleBuffers();
    return ok;
}
