// The district selector fed any district counts a server may send (any
// mission, territory and count up to 2^32 - 1), any current district
// (territories and languages out of range, any instance), any account
// territory, text language and home-district preference pair, and any
// sequence of list openings, choices, dialog answers and travel ends: no
// assertion fires, no list holds more than 4,095 entries and every entry
// word decodes to the district it was made from. The list rules run both
// through the selector's frames and directly with counts of any size.
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameObj.h"  // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlDistrict.h"
#include "Game/Ui/Controls/UiCtlDistrictFill.h"
#include "Game/Ui/UiDistrictCounts.h"
#include "Game/Ui/UiMsg.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Turns the raw input into values and never runs dry: past the end each byte reads as 0. A short
// input therefore still fills a whole world and finishes its last step, and no caller has to test
// for the end before reading.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
    // Small values most of the time: territories, languages, instances.
    uint32_t Word() {
        // Three kinds in four take one signed byte and extend its sign, so byte 0xFF gives
        // 0xFFFFFFFF, which is -1 once cast to a territory or language. The fourth kind reads a
        // full word. An exhausted reader gets kind 0 and four zero bytes, which is 0.
        const uint8_t kind = Byte();
        if (kind % 4)
            return uint32_t(int32_t(int8_t(Byte())));
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = (w << 8) | Byte();
        return w;
    }
};

// Everything the hooks report to the selector. The hooks are plain functions without a context
// argument, so this state has to be reachable from file scope.
struct World {
    uint32_t now;
    int32_t account;
    int32_t textLanguage;
    bool homeKnown;
    uint32_t homeTerritory, homeLanguage;
    uint32_t missionKind;
    UiDistrict player;
    // Counts by language alone, used only by the direct list checks; the selector's own counts
    // arrive through Answer.
    uint32_t rawCounts[UI_DISTRICT_LANGUAGES];
    bool rawKnown;
};
World s_world;

void Check(bool ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "DistrictFillFuzz: %s\n", what);
        abort();
    }
}

// Every list word is a kind the selector makes and names a district the
// regions know (or is the entry for other districts).
void CheckEntries(const std::vector<uint32_t>& entries) {
    Check(entries.size() <= UI_DISTRICT_ENTRIES_MAX, "more than 4095 entries");
    for (uint32_t e : entries) {
        const uint32_t kind = UiDistrictEntryKind(e);
        if (kind == UI_DISTRICT_ENTRY_OTHERS) {
            // The entry for other districts has one fixed word, so the whole word is compared and
            // not just its kind.
            Check(e == UI_DISTRICT_ENTRY_OTHERS_WORD, "other districts word");
            continue;
        }
        Check(kind == UI_DISTRICT_ENTRY_DISTRICT || kind == UI_DISTRICT_ENTRY_INSTANCE, "entry kind");
        Check(UiDistrictTerritoryValid(UiDistrictEntryTerritory(e)), "entry territory");
        // Instance 0 means a district without a particular instance, so an entry of the instance
        // kind must never carry it.
        Check(kind == UI_DISTRICT_ENTRY_DISTRICT || UiDistrictEntryInstance(e) != 0, "instance 0 as an instance");
    }
}

// Reads the words back out of the control, so the checks see what the list really holds and not
// what was meant for it.
std::vector<uint32_t> ListEntries(FrameId list) {
    std::vector<uint32_t> entries;
    const uint32_t count = CtlDropListGetCount(list);
    for (uint32_t n = 0; n < count; ++n)
        entries.push_back(CtlDropListGetItemData(list, n));
    return entries;
}

uint32_t RawState(uint32_t, uint32_t) {
    return s_world.rawKnown ? UI_DISTRICT_COUNTS_FRESH : UI_DISTRICT_COUNTS_NONE;
}
// Mission and region are ignored: each of them sees the same counts. The language must be below
// UI_DISTRICT_LANGUAGES, as the index is not checked here.
uint32_t RawCount(uint32_t, uint32_t, uint32_t language) {
    return s_world.rawCounts[language];
}

UiDistrict ReadDistrict(Reader& in, uint32_t mission) {
    UiDistrict d;
    // Seven byte values in eight keep the given mission, so most districts agree with the one they
    // are compared to; the rest take any word.
    d.mission = (in.Byte() & 7) ? mission : in.Word();
    d.territory = int32_t(in.Word());
    d.language = int32_t(in.Word());
    d.instance = (in.Byte() & 3) ? in.Byte() : in.Word();
    return d;
}

// The list rules without frames, with counts of any size.
void FuzzFill(Reader& in) {
    // Takes the selector's own environment and replaces just the two count functions. Counts of
    // any 32-bit size then reach the list rules directly, without passing through a server answer.
    UiDistrictEnv env = UiCtlDistrictGetEnv(in.Word());
    env.countsState = RawState;
    env.count = RawCount;
    const UiDistrict current = ReadDistrict(in, 10);
    const UiDistrict requested = ReadDistrict(in, current.mission);
    const std::vector<uint32_t> entries = UiDistrictFillEntries(env, current, requested);
    CheckEntries(entries);
    // Holds both ways: an invalid current district must give an empty list, and a valid one at
    // least one entry.
    Check(entries.empty() == !UiDistrictIsValid(current), "a valid district lists something");
    if (UiDistrictIsValid(current))
        Check(UiDistrictFindEntry(entries, current.instance ? UI_DISTRICT_ENTRY_INSTANCE : UI_DISTRICT_ENTRY_DISTRICT,
                                  current.territory, current.language, current.instance) >= 0,
              "the current district is listed");
    // The remainder runs up to UI_DISTRICT_REGIONS + 1, so region numbers past the count are tried
    // as well.
    const uint32_t region = in.Byte() % (UI_DISTRICT_REGIONS + 2);
    Check(UiDistrictDialogRegions(env).size() <= UI_DISTRICT_REGIONS, "regions");
    Check(UiDistrictDialogLanguages(env, region).size() <= 18, "languages");
    const int32_t value = int32_t(in.Word());
    const int32_t territory = UiDistrictDialogTerritory(region, value);
    Check(territory == UI_DISTRICT_TERRITORY_NONE || UiDistrictTerritoryValid(territory), "dialog territory");
    Check(UiDistrictDialogInstances(env, current.mission, current.territory, current.language, in.Word()).size() <=
              UI_DISTRICT_ENTRIES_MAX,
          "dialog instances");
}

// Feeds one made-up server answer to the counts. The first word is the error, and the words at
// offsets 8 and 12 are the mission and the territory.
void Answer(Reader& in, const UiDistrict& current) {
    uint8_t bytes[64] = {};
    for (int n = 0; n < 64; n += 4) {
        const uint32_t w = in.Word();
        memcpy(bytes + n, &w, 4);
    }
    // Half of the answers name the selector's own mission and territory, since random words would
    // seldom match what it shows.
    if (in.Byte() & 1) {
        memcpy(bytes + 8, &current.mission, 4);
        memcpy(bytes + 12, &current.territory, 4);
    }
    if (in.Byte() & 1)
        memset(bytes, 0, 4);  // no error
    UiDistrictCountsOnResult(bytes, uint32_t(20 + (in.Byte() % 12) * 4 + ((in.Byte() & 1) ? 44 : 0)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The initialiser runs once per process, on the first input. The hook tables are static and
    // read s_world at each call, so later inputs only have to refill the world.
    static const bool installed = [] {
        FrameInputInstall();
        FrameDrawRegister();
        // The clock is s_world.now, so time passes only when a step adds to it.
        static const UiDistrictCountsHooks counts = {
            [] { return true; }, [] {}, [](uint32_t) { return 0u; }, [](uint32_t, uint32_t, uint32_t) {},
            [] { return s_world.now; },
        };
        UiDistrictCountsSetHooks(&counts);
        static const UiCtlDistrictHooks hooks = {
            [] { return s_world.account; },
            [] { return s_world.player.territory; },
            [] { return s_world.textLanguage; },
            [](uint32_t* territory, uint32_t* language) {
                *territory = s_world.homeTerritory;
                *language = s_world.homeLanguage;
                return s_world.homeKnown;
            },
            [](uint32_t) { return s_world.missionKind; },
            [](UiDistrict* d) { *d = s_world.player; },
        };
        UiCtlDistrictSetHooks(&hooks);
        return true;
    }();
    (void)installed;
    Reader in = {data, data + size};
    // Many inputs run in one process. Clearing the world first keeps an earlier input's values out
    // of this one; the player's district stays at its default until a step reads a new one.
    s_world = World{};
    s_world.now = in.Word();
    s_world.account = int32_t(in.Word());
    s_world.textLanguage = int32_t(in.Word());
    s_world.homeKnown = in.Byte() & 1;
    s_world.homeTerritory = in.Word();
    s_world.homeLanguage = in.Word();
    s_world.missionKind = (in.Byte() & 1) ? UI_DISTRICT_KIND_NO_OTHERS : in.Word();
    s_world.rawKnown = in.Byte() & 1;
    for (uint32_t& count : s_world.rawCounts)
        count = in.Word();

    // The counts and the root frame come before the selector that lives on them; the end of the
    // run takes them down in the opposite order.
    UiDistrictCountsCreate();
    FrameRootCreate();
    FrameApplyScreenSize(1024, 768, 1);
    const uint32_t styles = 0x300 | ((in.Byte() & 1) ? UI_CTL_DISTRICT_STYLE_TRAVEL : 0);
    const FrameId selector = FrameCreate(0, styles, 5, UiCtlDistrictProc, 0, nullptr);
    // The last district read for the selector, which lends its mission to later player districts.
    // This first value is not passed to the selector, whose own state can differ, so Answer is
    // given that state instead.
    UiDistrict current = {10, 0, 0, 1};
    // The step limit bounds the time of a long input; a shorter one stops when its bytes are used
    // up.
    for (unsigned steps = 0; in.at < in.end && steps < 64; ++steps) {
        const FrameId list = FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_LIST);
        const uint8_t op = in.Byte() % 9;
        if (op == 0) {
            current = ReadDistrict(in, 10);
            UiCtlDistrictSetCurrent(selector, current);
        } else if (op == 1) {
            Answer(in, UiCtlDistrictGetState(selector).current);
        } else if (op == 2) {
            CtlDropListOpen(list);
            FrameNotify(list, CTL_DROPLIST_NOTIFY_OPENED, 0, nullptr);
        } else if (op == 3) {
            const uint32_t count = CtlDropListGetCount(list);
            // An empty list gives the null index, which avoids a remainder by zero. The
            // notification below is still sent with it, so the selector also meets a choice of
            // nothing.
            const uint32_t index = count ? in.Byte() % count : CTL_DROPLIST_INDEX_NULL;
            if (index != CTL_DROPLIST_INDEX_NULL)
                CtlDropListSelect(list, index);
            FrameNotify(list, CTL_DROPLIST_NOTIFY_SELECT, index, nullptr);
        } else if (op == 4) {
            // The dialog's lists and buttons, the confirmation's answers.
            if (const FrameId dialog = FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_SELECTION_DIALOG)) {
                const FrameId child = FrameGetChild(dialog, in.Byte() % 5);
                const uint32_t notify = 7 + in.Byte() % 3;
                uintptr_t param = 0;
                // Children from this code on are treated as drop lists and send their selection;
                // those before it send 0.
                if (FrameGetChildCode(child) >= UI_CTL_DISTRICT_DIALOG_INSTANCES) {
                    const uint32_t count = CtlDropListGetCount(child);
                    Check(count <= UI_DISTRICT_ENTRIES_MAX, "dialog list");
                    if (count && notify == CTL_DROPLIST_NOTIFY_SELECT)
                        CtlDropListSelect(child, in.Byte() % count);
                    // Read after the choice above, so that the notification carries the new
                    // selection.
                    param = CtlDropListGetSelection(child);
                }
                FrameNotify(child, notify, param, nullptr);
            } else if (const FrameId confirm = FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_CONFIRM)) {
                // Reached only while no selection dialog is open.
                FrameNotify(confirm, (in.Byte() & 1) ? DLG_MSG_NOTIFY_YES : DLG_MSG_NOTIFY_NO, 0, nullptr);
            }
        } else if (op == 5) {
            static const uint32_t kEnds[] = {UI_CTL_DISTRICT_MSG_PARTY_ERROR, UI_CTL_DISTRICT_MSG_PARTY_ENTRY_STATE,
                                             UI_MSG_GAME_LEAVE_REQUEST};
            uint32_t words[4] = {in.Word(), in.Word(), 0, 0};
            FrameBroadcast(kEnds[in.Byte() % 3], (in.Byte() & 1) ? words : nullptr, nullptr);
        } else if (op == 6) {
            // The sum wraps, so the clock can also run backwards: a word of 0xFFFFFFFF moves it
            // back by 1.
            s_world.now += in.Word();
            s_world.account = int32_t(in.Word());
            s_world.player = ReadDistrict(in, current.mission);
        } else if (op == 7) {
            FrameEnable(selector, in.Byte() & 1);
        } else {
            FuzzFill(in);
        }
        Check(FrameIsValid(selector), "the selector lives");
        CheckEntries(ListEntries(FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_LIST)));
        const UiCtlDistrictState state = UiCtlDistrictGetState(selector);
        Check(state.waits < (1u << UI_CTL_DISTRICT_WAIT_TYPES), "wait bits");
        // A district out of range may be handed in, but the selector must then hold a valid one or
        // none.
        Check(state.current == kUiDistrictNone || UiDistrictIsValid(state.current), "the current district");
        TextRecycleBuffers();
    }
    FrameDestroy(selector);
    FrameRootDestroy();
    FrameReleaseDeadIds();
    UiDistrictCountsDestroy();
    TextRecycleBuffers();
    return 0;
}
