// The competitive-play windows fed what the realm may send: observable games
// of any type, event, length and sides, tournaments of any type, period,
// round and instance count, parties naming any opponent with any status,
// the list and detail broadcasts, and clicks, ticks and timers into the
// observer browser and the tournament window, in any order; and score
// lines, histories, scrolls and series into the score boxes and the score
// chart, and equipment records, professions, unlocks, choices and Create into
// the competitive item window. No assertion fires; the picker only hands out visible games outside collapsed
// categories; every party is listed at most once and matches pair parties
// that name each other; the fake tables stay bounded.
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameObj.h"  // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Param/Param.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/AutoTourn/AtnMain.h"
#include "Game/Ui/Game/AutoTourn/AtnRules.h"
#include "Game/Ui/Game/AutoTourn/AtnWorldTestUtil.h"
#include "Game/Ui/Game/Observe/ObGameList.h"
#include "Game/Ui/Game/Observe/ObGameRules.h"
#include "Game/Ui/Game/Observe/ObGameSelect.h"
#include "Game/Ui/Game/Observe/ObPicker.h"
#include "Game/Ui/Game/Observe/ObWorldTestUtil.h"
#include "Game/Char/CharScore.h"
#include "Game/Mission/MissionTeams.h"
#include "Game/Ui/Game/GmPosseRoster.h"
#include "Game/Ui/Game/PvpItem/PvpItemCreate.h"
#include "Game/Ui/Game/PvpItem/PvpItemList.h"
#include "Game/Ui/Game/PvpItem/PvpItemTestUtil.h"
#include "Game/Ui/Game/Score/ScoreBox.h"
#include "Game/Ui/Game/Score/ScoreChartTop.h"
#include "Game/Ui/Game/Score/ScoreHistory.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlPage.h"

#include <algorithm>
#include <map>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A cursor over the fuzz input that returns zeros past the end. The setup can therefore read its
// item tables from an empty input, and no step has to check how many bytes remain.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
    // Small values most of the time, any word now and then.
    uint32_t Word() {
        // Three of four selectors give a value from 0 to 31 out of one more byte: 01 45 gives 0x45
        // % 32 = 5. Such small values let keys, ids and party indexes meet across steps.
        if (Byte() % 4)
            return Byte() % 32;
        // Otherwise four bytes are joined, high byte first, so 00 00 00 01 2C gives 300.
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = (w << 8) | Byte();
        return w;
    }
};

// Limits for the fake tables, tested before each insertion. The party limit counts per tournament
// instance. When a table is full the step does nothing.
constexpr size_t kGamesMax = 48, kTournsMax = 24, kPartiesMax = 40;
// Word can return about four billion, and step 16 allocates that many samples per team, so the
// count is cut to this first.
constexpr uint32_t kSamplesMax = 5000;

// The score chart's teams and their histories, and the roster of the
// competitive item window (the player and two heroes).
std::map<uint32_t, std::vector<uint32_t>> s_teams;
// Kept apart from the histories on purpose: step 16 may set it to a number that does not match
// their length.
uint32_t s_sampleCount = 0;
// The first callback walks the teams in id order. The cursor holds the last id given and
// upper_bound finds the next one. With teams 1 and 2 a cursor of 0 yields 1, then 2, then 0 for
// the end, so team ids must start at 1.
const ScoreHistoryWorld kScoreWorld = {
    [](uint32_t* cursor) -> uint32_t {
        auto it = s_teams.upper_bound(*cursor);
        if (it == s_teams.end())
            return 0;
        *cursor = it->first;
        return it->first;
    },
    [](uint32_t team, uint32_t, std::vector<uint32_t>* out) { *out = s_teams[team]; },
    []() { return s_sampleCount; },
};
// The player, their agent and the controlled agent are all 1, and heroes 7 and 8 belong to 1. The
// item world set up for each input uses the same two hero ids, so change them together.
const GmPosseRosterWorld kRoster = {
    []() -> uint32_t { return 1; },
    []() -> uint32_t { return 1; },
    []() -> uint32_t { return 1; },
    [](std::vector<GmRosterHero>* heroes) { *heroes = {{7, 1}, {8, 1}}; },
};

// Aborts in builds without assertions too, so libFuzzer records the input that broke a rule.
void Check(bool ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "CompetitiveFuzz: %s\n", what);
        abort();
    }
}

// Process-wide preparation, run once from a static initialiser. The preference hooks go in before
// PrefLoad, and their broadcast does nothing, so a preference change reaches no frame.
bool Setup() {
    ParamParseText(u"");
    PrefHooks hooks = {};
    hooks.broadcast = [](uint32_t, uint32_t, uintptr_t) {};
    PrefSetHooks(hooks);
    PrefLoad();
    FrameInputInstall();
    FrameDrawRegister();
    return true;
}

// Checks one pairing result against the parties it was made from. Parties missing from the rows
// are not reported; a party listed twice is.
void CheckRows(const std::vector<MissionTournParty>& parties, const std::vector<AtnRow>& rows) {
    std::vector<bool> seen(parties.size(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const AtnRow& row = rows[i];
        Check(row.party < parties.size() && !seen[row.party], "a party listed twice or past the parties");
        seen[row.party] = true;
        // A match takes two neighbouring rows, the second with the kind directly after the first
        // one's. The loop still visits the second row by itself, so it too is marked as seen.
        if (row.kind == ATN_ROW_MATCH_A_FIRST || row.kind == ATN_ROW_MATCH_B_FIRST) {
            Check(i + 1 < rows.size() && rows[i + 1].kind == row.kind + 1,
                  "a match without its second party");
            const MissionTournParty& a = parties[row.party];
            const MissionTournParty& b = parties[rows[i + 1].party];
            // Both sides must agree. If party 2 names 5 and 5 names 2 they may be matched; if 5
            // names 7 instead, rows pairing 2 with 5 are an error.
            Check(a.opponent == int32_t(rows[i + 1].party) && b.opponent == int32_t(row.party),
                  "a match of parties that do not name each other");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    Reader in = {data, data + size};
    // Unlike Setup, the two fake worlds are installed for every input and removed at the end, so
    // each input starts with fresh tables. The steps edit them directly through these references.
    ObTestWorld& games = ObTestWorldInstall();
    AtnTestWorld& tourns = AtnTestWorldInstall();
    // The picker and the categories keep session state outside the fake worlds. Without the reset,
    // an input's result would depend on the inputs before it.
    ObPickerReset(ObPickerGet());
    ObCategoryResetSession();
    // Made before the tournament window and destroyed after the frames, so it is there for the
    // whole life of that window.
    AtnContextCreate();

    FrameRootCreate();
    FrameApplyScreenSize(1024, 768, 1);
    // Not const, unlike the later handles: this window and the tournament window are created again
    // when a step closes them.
    FrameId browser = FrameCreate(0, 0, 1, ObserveSelectProc, 0, nullptr);
    FrameSetRect(browser, {0, 0}, {500, 700});
    FrameId window = FrameCreate(0, 0, 2, AutoTournProc, 0, nullptr);
    FrameSetRect(window, {500, 0}, {520, 700});
    // The score boxes, the chart and the competitive item window.
    ScoreHistorySetWorld(&kScoreWorld);
    // A fixed function of the id stands in for a clock, so a run can be repeated exactly: id 3
    // gives 2931. Large ids wrap, which is defined for unsigned values.
    ScoreBoxSetTimer([](uint32_t id) { return id * 977u; });
    GmPosseRosterSetWorld(&kRoster);
    // The score data are globals of this target, not part of the worlds installed above, so they
    // are emptied by hand.
    s_teams.clear();
    s_sampleCount = 0;
    // Lives until the function returns, and so outlasts the frames destroyed at the end. The
    // heroes are those of kRoster, with inventories 107 and 108.
    PvpItemFakeWorld items;
    items.heroes = {7, 8};
    items.inventory[7] = 107;
    items.inventory[8] = 108;
    // The two tables take 24 * 3 + 24 * 6 = 216 bytes from the front of the input. The steps start
    // at byte 217, so a shorter input only builds the windows and tears them down.
    for (uint32_t i = 0; i < 24; ++i)
        items.AddBase(in.Byte() % 47, in.Byte() % 12, in.Byte() % 4, 0xFFFFFFFF);
    for (uint32_t i = 0; i < 24; ++i)
        items.AddUnlock(in.Byte() % 47, PVP_ITEM_UPGRADE_MASKS[in.Byte() % 3], in.Byte(), in.Byte() % 2,
                        in.Byte() % 12, in.Byte() % 4);
    const FrameId boxes = FrameCreate(0, 0, 3, ScoreBoxPanelProc, 0, nullptr);
    FrameSetRect(boxes, {0, 500}, {466, 208});
    const FrameId chart = FrameCreate(0, 0, 4, ScoreChart, 0, nullptr);
    FrameSetRect(chart, {300, 300}, {520, 320});
    const FrameId itemsWindow = FrameCreate(0, 0, 5, PvpItemCreate, 0, nullptr);
    FrameSetRect(itemsWindow, {200, 0}, {700, 520});
    // At most 96 steps, which bounds the time spent on a long input.
    for (unsigned steps = 0; in.at < in.end && steps < 96; ++steps) {
        // Some branches have a second condition, such as a full table or a closed window. If it
        // fails, the later branches test other numbers, so the step is skipped.
        const uint8_t op = in.Byte() % 20;
        if (op == 0 && games.games.size() < kGamesMax) {
            // The cast through int8_t keeps the sign, so byte FF passes -1 and the value covers
            // -128 to 127. No broadcast follows: the browser learns of the game through a separate
            // step, and may work on an outdated list until then.
            MissionObserveRecord& g = ObTestWorldAddGame(in.Word(), in.Word(), int32_t(int8_t(in.Byte())),
                                                         in.Word(), in.Byte() % 3);
            g.mission = in.Word();
            g.teams[0].colorId = in.Word();
            g.teams[1].hasTabard = in.Byte() & 1;
        } else if (op == 1 && !games.games.empty()) {
            // Also unannounced, so the browser can still show an entry whose game is gone, and
            // later clicks can land on it.
            games.games.erase(games.games.begin() + in.Byte() % games.games.size());
        } else if (op == 2) {
            FrameBroadcast(UI_MSG_OBSERVE_LIST, nullptr, nullptr);
        } else if (op == 3) {
            FrameBroadcast(UI_MSG_OBSERVE_STATE, nullptr, nullptr);
        } else if (op == 4) {
            // Moves the frame tick, the timers and the fake clock by the same 0 to 19 seconds, so
            // they stay in agreement: 19 seconds add 19000 ms.
            const float seconds = float(in.Byte() % 20);
            FrameTickRec tick = {seconds, seconds};
            FrameBroadcastSys(FRAME_MSG_TICK, &tick, nullptr);
            FrameTimerTick(seconds);
            games.nowMs += uint32_t(seconds * 1000);
        } else if (op == 5 && FrameIsValid(browser)) {
            // A click on an entry or a category header, or on a button.
            const FrameId list = FrameGetChild(browser, OB_SELECT_CODE_LIST);
            // The index may name a category that is not there. The lookup then gives no frame and
            // the click goes to one of the buttons with codes 3 to 5.
            const FrameId category =
                CtlFrameListGetItemFrameId(ObGameListGetCategories(list), in.Byte() % 14);
            FrameMouseRec mouse = {};
            mouse.button = in.Byte() % 2;
            mouse.clickFlags = in.Byte() & 1;
            if (category && !games.games.empty()) {
                // Picked from all games, not from this category's, so the entry lookup often finds
                // nothing and no click is sent.
                const uint32_t key = games.games[in.Byte() % games.games.size()].key;
                if (const FrameId entry = CtlFrameListGetItemFrameId(ObGameCategoryGetEntries(category), key))
                    FrameSendSys(entry, FRAME_MSG_MOUSE_DOWN, &mouse, nullptr);
            } else if (const FrameId button = FrameGetChild(browser, 3 + in.Byte() % 3)) {
                FrameSendSys(button, FRAME_MSG_MOUSE_DOWN, &mouse, nullptr);
            }
        } else if (op == 6 && FrameIsValid(browser)) {
            const FrameId list = FrameGetChild(browser, OB_SELECT_CODE_LIST);
            // The notification goes to the category directly, with 0 or 1 as its value, so this
            // does not depend on a mouse click landing on the header.
            if (const FrameId category =
                    CtlFrameListGetItemFrameId(ObGameListGetCategories(list), in.Byte() % 14))
                FrameNotify(FrameGetChild(category, OB_CATEGORY_CODE_HEADER), 7, in.Byte() & 1, nullptr);
        } else if (op == 7 && tourns.tourns.size() < kTournsMax) {
            // Ids run from 1 to 40, the range the party, broadcast and pairing steps draw from, so
            // they often meet the same tournament.
            MissionTournRecord& t =
                AtnTestWorldAddTourn(1 + in.Byte() % 40, in.Word(), in.Word() % 8, in.Word(), in.Word());
            t.type = in.Word() % 4;
            t.rounds = in.Word();
            t.progressKind = in.Word();
            t.ticketType = in.Word();
            t.nameFormat = (in.Byte() & 1) ? 100298 : in.Word();
            // Scales to whole days in seconds: 31 becomes 2678400. From 49711 on, the product
            // wraps around 32 bits, which gives arbitrary times as well.
            t.time2 = in.Word() * 86400u;
        } else if (op == 8) {
            const uint32_t id = 1 + in.Byte() % 40, instance = in.Byte() % 4;
            // The tournament need not exist, so parties can belong to an unknown id. Indexing
            // creates the instance on first use, and its list then grows to at most kPartiesMax.
            auto& list = tourns.parties[{id, instance}];
            if (list.size() < kPartiesMax) {
                // Subtracting 2 makes small words cover -2 to 29: word 0 gives -2, word 1 gives
                // -1, word 7 names party 5. Opponents can thus be negative, the party itself, past
                // the end, or one that names somebody else.
                MissionTournParty& p =
                    AtnTestWorldAddParty(id, instance, u"Party", int32_t(in.Word() - 2), in.Word() % 16);
                p.active = in.Byte() & 1;
                p.rank = in.Word();
                p.seed = in.Word();
                for (auto& set : p.stats)
                    for (uint32_t& w : set)
                        w = in.Word();
            }
        } else if (op == 9 && !tourns.tourns.empty()) {
            // Only the tournament goes; its parties stay in their own table, where step 13 can
            // still pair them.
            auto it = tourns.tourns.begin();
            std::advance(it, in.Byte() % tourns.tourns.size());
            tourns.tourns.erase(it);
        } else if (op == 10) {
            static const uint32_t kMsgs[] = {UI_MSG_TOURN_PARTY, UI_MSG_TOURN_LIST, UI_MSG_TOURN_DETAILS,
                                             UI_MSG_TOURN_WINDOW_QUERY};
            // The first word is a tournament id from the shared range, whether or not such a
            // tournament exists. Handlers may answer through shown, and the answer is not
            // examined.
            uint32_t words[2] = {1 + uint32_t(in.Byte() % 40), in.Word()};
            uint32_t shown = 0;
            FrameBroadcast(kMsgs[in.Byte() % 4], words, &shown);
        } else if (op == 11 && FrameIsValid(window)) {
            const FrameId panel = FrameGetChild(window, ATN_CODE_LIST_PANEL);
            const FrameId view = FrameGetChild(window, ATN_CODE_PARTIES);
            switch (in.Byte() % 6) {
                case 0:
                    // The id travels in the pointer value itself, with no memory behind it. The
                    // range 0 to 39 includes 0, which no tournament added here has.
                    FrameSend(window, ATN_MSG_SHOW_TOURNAMENT,
                              reinterpret_cast<void*>(uintptr_t(in.Byte() % 40)), nullptr);
                    break;
                case 1:
                    if (const FrameId b = FrameGetChild(panel, ATN_PANEL_CODE_VIEW))
                        FrameNotify(b, 7, 0, nullptr);
                    break;
                case 2:
                    if (const FrameId d = FrameGetChild(view, ATN_VIEW_CODE_INSTANCES))
                        FrameNotify(d, 7, in.Word(), nullptr);
                    break;
                case 3:
                    if (const FrameId f = FrameGetChild(view, ATN_VIEW_CODE_FILTER))
                        FrameNotify(f, (in.Byte() & 1) ? 7 : 8, in.Word(), nullptr);
                    break;
                case 4:
                    if (const FrameId b = FrameGetChild(view, ATN_VIEW_CODE_BACK + in.Byte() % 2))
                        FrameNotify(b, 7, 0, nullptr);
                    break;
                default: {
                    const FrameId rows = AtnTournamentListGetRows(FrameGetChild(panel, ATN_PANEL_CODE_LIST));
                    const uint32_t id = 1 + in.Byte() % 40;
                    // Selects just the ids that have a row. The list can be older than the table,
                    // so the row is looked up in the list, not among the tournaments.
                    if (CtlFrameListGetItemFrameId(rows, id))
                        CtlFrameListSelectItem(rows, id);
                    break;
                }
            }
        } else if (op == 12) {
            // The picker over the browser's visible and collapsed games.
            ObPicker& picker = ObPickerGet();
            uint32_t key = 0;
            // False means there was no game to hand out, which is no error. The excluded keys must
            // be sorted for the binary search below; the history is searched linearly and needs no
            // order.
            if (ObPickerNext(picker, &key)) {
                Check(!std::binary_search(picker.excluded.begin(), picker.excluded.end(), key),
                      "the picker handed out a collapsed game");
                const bool known =
                    std::find(picker.history.begin(), picker.history.end(), key) != picker.history.end();
                Check(known, "the picker handed out a game it does not hold");
            }
        } else if (op == 13) {
            // Pairing over the parties of an instance, every category and mode.
            const auto it = tourns.parties.find({1 + uint32_t(in.Byte() % 40), uint32_t(in.Byte() % 4)});
            if (it != tourns.parties.end()) {
                // Calls the pairing rules without a window: three categories in both modes, so six
                // results are checked for one set of parties.
                for (uint32_t category = 0; category < 3; ++category) {
                    CheckRows(it->second, AtnPlaceRows(it->second, category, true));
                    CheckRows(it->second, AtnPlaceRows(it->second, category, false));
                }
            }
        } else if (op == 14) {
            // The line and the message that points to it are locals of this step, so the pointer
            // holds only for the duration of the broadcast.
            const MissionScoreData line = {in.Word(), in.Word(), nullptr, in.Word(), nullptr, in.Word(), in.Word(),
                                           in.Word()};
            MissionMsgScore msg{in.Word() % 300, &line};
            FrameBroadcast(MISSION_MSG_SCORE_SET, &msg, nullptr);
        } else if (op == 15) {
            // Same id range as the step that sets a score, 0 to 299, so a removal can hit an
            // existing box as well as an unknown one.
            MissionMsgId msg{in.Word() % 300};
            FrameBroadcast(MISSION_MSG_SCORE_REMOVED, &msg, nullptr);
        } else if (op == 16) {
            s_teams.clear();
            // Zero to four teams of equal length, at most 4 * 5000 samples. Zero teams leaves the
            // chart with no history at all.
            const uint32_t teams = in.Byte() % 5, n = std::min(in.Word(), kSamplesMax);
            for (uint32_t t = 0; t < teams; ++t)
                for (uint32_t i = 0; i < n; ++i)
                    s_teams[1 + t].push_back(in.Word());
            // Half the time the announced count is an unrelated word, so the chart meets histories
            // shorter or longer than it was told.
            s_sampleCount = (in.Byte() & 1) ? n : in.Word();
            FrameBroadcast((in.Byte() & 1) ? CHAR_MSG_SCORE_RESET : CHAR_MSG_SCORE_SLICE, nullptr, nullptr);
        } else if (op == 17) {
            // The series and the scroll position are arbitrary words. The position is passed in
            // the pointer value, while the series goes by address, with the const cast away
            // because the message parameter is not const.
            const ScoreHistoryShowSeries show = {in.Word(), in.Byte() & 1u};
            FrameSend(chart, SCORE_CHART_MSG_SHOW_SERIES, const_cast<ScoreHistoryShowSeries*>(&show), nullptr);
            FrameSend(FrameGetChild(chart, SCORE_CHART_CODE_HISTORY), SCORE_HISTORY_MSG_SCROLL,
                      reinterpret_cast<void*>(uintptr_t(in.Word())), nullptr);
            FrameNotify(FrameGetChild(chart, SCORE_CHART_CODE_SCROLL), 7 + in.Byte() % 6, in.Word(), nullptr);
        } else if (op == 18) {
            ItemEquipSpec spec{};
            // The count is any word, independent of how many entries the array holds. A window
            // that looped to it unchecked would run off the end.
            spec.count = in.Word();
            for (ItemEquipSpecEntry& e : spec.entries)
                e = {in.Word(), in.Word(), in.Word(), {in.Word(), in.Word(), in.Word()}, in.Word()};
            // Records go to inventory 100 or to 107, the first hero's. Inventory 108 gets none
            // here, so the second hero is the case without a record.
            items.specs[(in.Byte() & 1) ? 100u : 107u] = spec;
            // A byte not divisible by 3 picks agent 1, the player. Otherwise the index is 1 + 6 +
            // 0 or 1, which is hero 7 or 8.
            items.profession[1 + (in.Byte() % 3 ? 0 : 6 + in.Byte() % 2)] = in.Word();
            items.Unlock(in.Word() % 420);
            // Four item ids in all, so a later step often changes the type or flags of an item
            // that is already equipped.
            const uint32_t item = 50 + in.Byte() % 4;
            items.equipped[{(in.Byte() & 1) ? 100u : 107u, in.Byte() % 9u}] = item;
            items.itemType[item] = in.Word();
            items.itemFlags[item] = (in.Byte() & 1) ? PVP_ITEM_FLAGS_MADE : in.Word();
            FrameBroadcast((in.Byte() & 1) ? UI_MSG_ITEM_EQUIP_SPEC_READY : UI_MSG_ACCOUNT_UNLOCKS_LOADED, nullptr,
                           nullptr);
        } else if (op == 19 && FrameIsValid(itemsWindow)) {
            const FrameId pages = FrameGetChild(itemsWindow, PVP_ITEM_CODE_PAGES);
            switch (in.Byte() % 4) {
                case 0:
                    // Agents 1 to 9, of which 1, 7 and 8 are in the roster; the others try a
                    // selection that has no cell.
                    GmPosseRosterSelect(FrameGetChild(itemsWindow, PVP_ITEM_CODE_ROSTER), 1 + in.Byte() % 9);
                    break;
                case 1:
                    if (pages) {
                        const uint32_t kind = in.Byte() % PVP_ITEM_KINDS;
                        // The page is switched first and the notification sent afterwards with the
                        // same kind, so the window handles it with that page current.
                        CtlPageSelect(pages, int32_t(kind));
                        FrameNotify(pages, CTL_PAGE_NOTIFY_SELECT, kind, nullptr);
                    }
                    break;
                case 2:
                    if (pages) {
                        const FrameId tab = CtlPageGetPageFrame(pages, CtlPageGetCurrent(pages));
                        // Codes 3 to 6 are tried on the current page. A page without that child
                        // skips the step.
                        if (const FrameId list = FrameGetChild(tab, 3 + in.Byte() % 4)) {
                            const uint32_t code = in.Byte() % 40;
                            FrameSend(list, PVP_ITEM_LIST_MSG_SELECT, reinterpret_cast<void*>(uintptr_t(code)), nullptr);
                            FrameNotify(list, FRAME_NOTIFY_EX, code, nullptr);
                        }
                    }
                    break;
                default:
                    // Order matters: the equip box is set before Create is pressed, so the request
                    // can depend on it. The question is looked up only after that press, since the
                    // press may open it.
                    if (const FrameId equip = FrameGetChild(itemsWindow, PVP_ITEM_CODE_EQUIP))
                        CtlBtnSetChecked(equip, in.Byte() & 1);
                    if (const FrameId create = FrameGetChild(itemsWindow, PVP_ITEM_CODE_CREATE))
                        FrameNotify(create, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
                    if (const FrameId question = FrameGetChild(itemsWindow, PVP_ITEM_CODE_QUESTION))
                        FrameNotify(question, (in.Byte() & 1) ? 11 : 8, 0, nullptr);
                    break;
            }
            // The list is not emptied between steps, so every request of this input so far is
            // checked again. A slot must be 0 to 6 or the none mark, and equip just 0 or 255.
            for (const PvpItemRequest& r : items.itemRequests)
                Check(r.base < ITEM_PVP_ITEM_COUNT && r.upgrades.size() <= 3 &&
                          (r.slot <= 6 || r.slot == PVP_ITEM_SLOT_NONE) && (r.equip == 0 || r.equip == 255),
                      "a competitive item request out of its ranges");
        }
        // Re-made when a step closed them.
        if (!FrameIsValid(browser)) {
            browser = FrameCreate(0, 0, 1, ObserveSelectProc, 0, nullptr);
            FrameSetRect(browser, {0, 0}, {500, 700});
        }
        if (!FrameIsValid(window)) {
            window = FrameCreate(0, 0, 2, AutoTournProc, 0, nullptr);
            FrameSetRect(window, {500, 0}, {520, 700});
        }
        TextRecycleBuffers();
    }
    // The frames go first, while the worlds, the timer and the tournament context they may call
    // during destruction are still in place. Those are removed afterwards, the context before the
    // fake tables.
    FrameRootDestroy();
    FrameReleaseDeadIds();
    ScoreHistorySetWorld(nullptr);
    ScoreBoxSetTimer(nullptr);
    GmPosseRosterSetWorld(nullptr);
    TextRecycleBuffers();
    AtnContextDestroy();
    AtnTestWorldRemove();
    ObTestWorldRemove();
    return 0;
}
