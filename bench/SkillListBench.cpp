// 1,500 skills filled into a skill list (grouped by the sort preference,
// each entry under its group's header), regrouped through the eight
// groupings and laid out once, as a window fills its list and then shows
// it. Beside it the same 1,500 skill entries (the list's own entry frames in
// the same view mode) filled into a plain frame list sorted by name, sorted
// again eight times and laid out once; and, for scale, 1,500 bare frames in
// a plain frame list doing the same. The skills are synthetic, spread over
// every grouping's keys; their names are their ids' order. The groups hold
// their entries as records until the first layout, so the regroups move
// records, and the layout makes the entry frames.
//
// The second pair is the list a player already sees regrouped from its sort
// menu: filled, laid out, its entries given distinct names (as the texts
// arrive), then eight rounds of regrouping and laying out. Beside it the same
// entry frames in a plain frame list sorted by the same names, named the same
// way, then sorted again and laid out after each of eight rounds.
#include "BenchRatio.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Controls/GmCtlSkList.h"
#include "Game/Ui/Game/Controls/GmCtlSkListContext.h"
#include "Game/Ui/Game/Controls/GmCtlSkListEntry.h"
#include "Game/Ui/Game/Controls/GmCtlSkListRules.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSkills = 1500;
constexpr uint32_t kGroupings = 8;

std::vector<ConstSkillData> s_table;
uint32_t s_sort = 0;

void MakeTable() {
    s_table.assign(kSkills + 1, ConstSkillData{});
    for (uint32_t id = 1; id <= kSkills; ++id) {
        ConstSkillData& s = s_table[id];
        s.id = id;
        s.campaign = id % 6;
        s.type = id % 30;
        s.flags = id % 7 == 0 ? uint32_t(SKILLFLAG_ELITE) : 0u;
        s.profession = uint8_t(id % 11);
        s.attribute = id % 4 == 0 ? uint8_t(ATTRIB_NONE) : uint8_t(id % 45);
        s.title = uint8_t(GM_SK_TITLE_NONE);
        s.energyCode = uint8_t(id % 3 == 0 ? 0 : id % 12);
        s.adrenaline = uint16_t(id % 5 == 0 ? (id % 10) * 25 : 0);
        s.activation = float(id % 8) * 0.25f;
        s.recharge = id % 40;
        s.nameTextId = 888;
    }
}

void Install() {
    static bool done = false;
    if (done)
        return;
    done = true;
    FrameInputInstall();
    FrameDrawRegister();
    FrameTextInstall();
    MakeTable();
    static GmSkWorld world = GmSkWorldDefault();
    world.skillData = [](uint32_t skill) -> const ConstSkillData* {
        return skill && skill < s_table.size() ? &s_table[skill] : nullptr;
    };
    world.prefValue = [](uint32_t pref) -> uint32_t {
        return pref == PREF_VALUE_SKILL_LIST_SORT_METHOD ? s_sort
               : pref == PREF_VALUE_SKILL_LIST_VIEW_MODE ? 2
                                                         : 0;
    };
    world.prefFlag = [](uint32_t) { return false; };
    world.currentMission = []() -> uint32_t { return MAP_ID_NONE; };
    world.controlledAgent = []() -> uint32_t { return 0; };
    world.titleEnumNext = [](uint32_t*, uint32_t*) { return false; };
    GmSkWorldSet(&world);
}

std::vector<uint32_t> Order() {
    std::vector<uint32_t> ids(kSkills);
    for (uint32_t i = 0; i < kSkills; ++i)
        ids[i] = i + 1;
    std::shuffle(ids.begin(), ids.end(), std::mt19937(4242));
    return ids;
}

void SkillListFillAndRegroup(benchmark::State& state) {
    Install();
    const std::vector<uint32_t> ids = Order();
    FrameRootCreate();
    FrameApplyScreenSize(1280, 720, 1);
    for (auto _ : state) {
        s_sort = 0;
        const FrameId list = FrameCreate(0, 0, 1, GmCtlSkListProc, 0, nullptr);
        FrameSetRect(list, {0, 0}, {400, 600});
        for (uint32_t id : ids) {
            const GmCtlSkListEntryRec entry = {id, 0};
            FrameSend(list, GM_CTL_SKILL_LIST_MSG_ADD_ENTRY, const_cast<GmCtlSkListEntryRec*>(&entry),
                      nullptr);
        }
        for (uint32_t grouping = 1; grouping <= kGroupings; ++grouping) {
            s_sort = grouping % kGroupings;
            PrefChangeMsg msg = {PREF_VALUE_SKILL_LIST_SORT_METHOD, s_sort};
            FrameBroadcast(UI_MSG_PREF_VALUE_CHANGED, &msg, nullptr);
        }
        FrameRectPass();
        state.PauseTiming();
        FrameDestroy(list);
        FrameReleaseDeadIds();
        TextRecycleBuffers();
        state.ResumeTiming();
    }
    FrameRootDestroy();
    FrameReleaseDeadIds();
    SkillListContextClear();
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkills);
}

uint32_t s_nextKey;

int32_t ItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE)
        FrameSetUserData(hdr.frameId, s_nextKey);
    return FrameCallBase(hdr, data, out);
}
uint32_t ByName(FrameId a, FrameId b) {
    return FrameGetUserData(a) > FrameGetUserData(b) ? 1 : 0;
}
uint32_t ByNameDescending(FrameId a, FrameId b) {
    return FrameGetUserData(a) < FrameGetUserData(b) ? 1 : 0;
}

void FrameListFillAndSort(benchmark::State& state) {
    Install();
    const std::vector<uint32_t> ids = Order();
    FrameRootCreate();
    FrameApplyScreenSize(1280, 720, 1);
    for (auto _ : state) {
        const FrameId list = FrameCreate(0, 0, 1, CtlFrameListProc, 0, nullptr);
        FrameSetRect(list, {0, 0}, {400, 600});
        CtlFrameListSetSortFunc(list, ByName);
        for (uint32_t id : ids) {
            s_nextKey = id;
            CtlFrameListAddItem(list, 0, id, ItemProc, 0);
        }
        for (uint32_t grouping = 1; grouping <= kGroupings; ++grouping)
            CtlFrameListSetSortFunc(list, grouping % 2 ? ByNameDescending : ByName);
        FrameRectPass();
        state.PauseTiming();
        FrameDestroy(list);
        FrameReleaseDeadIds();
        state.ResumeTiming();
    }
    FrameRootDestroy();
    FrameReleaseDeadIds();
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkills);
}


uint32_t ByCode(FrameId a, FrameId b) {
    return FrameGetChildCode(a) > FrameGetChildCode(b) ? 1 : 0;
}
uint32_t ByCodeDescending(FrameId a, FrameId b) {
    return FrameGetChildCode(a) < FrameGetChildCode(b) ? 1 : 0;
}

// The same skill entries (the list's own entry frames, in the list's view
// mode) in a plain frame list sorted by name, sorted again eight times, then
// laid out once.
void EntryListFillAndSort(benchmark::State& state) {
    Install();
    const std::vector<uint32_t> ids = Order();
    FrameRootCreate();
    FrameApplyScreenSize(1280, 720, 1);
    for (auto _ : state) {
        const FrameId list = FrameCreate(0, 0, 1, CtlFrameListProc, 0, nullptr);
        FrameSetRect(list, {0, 0}, {400, 600});
        CtlFrameListSetSortFunc(list, ByCode);
        for (uint32_t id : ids) {
            const GmCtlSkListEntryRec entry = {id, 0};
            const FrameId frame = CtlFrameListAddItem(list, 0, id, GmCtlSkListEntryProc, uintptr_t(&entry));
            FrameSend(frame, GM_CTL_SKILL_ENTRY_MSG_SET_VIEW_MODE, reinterpret_cast<void*>(uintptr_t(2)), nullptr);
        }
        for (uint32_t grouping = 1; grouping <= kGroupings; ++grouping)
            CtlFrameListSetSortFunc(list, grouping % 2 ? ByCodeDescending : ByCode);
        FrameRectPass();
        state.PauseTiming();
        FrameDestroy(list);
        FrameReleaseDeadIds();
        TextRecycleBuffers();
        state.ResumeTiming();
    }
    FrameRootDestroy();
    FrameReleaseDeadIds();
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkills);
}

// Distinct names in another order than the ids, as the entries' texts
// would decode.
const std::vector<std::u16string>& Names() {
    static std::vector<std::u16string> names;
    if (names.empty()) {
        names.resize(kSkills + 1);
        for (uint32_t id = 1; id <= kSkills; ++id) {
            const uint32_t key = (id * 7919u) % 10007u;
            std::u16string name = u"Rune ";
            for (uint32_t div = 10000; div; div /= 10)
                name.push_back(char16_t(u'0' + key / div % 10));
            names[id] = name;
        }
    }
    return names;
}

// Every entry frame under the frame gets its name, as its text decodes.
void NameEntries(FrameId frame) {
    for (FrameId child = FrameGetRelative(frame, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(frame, FRAME_REL_NEXT_CHILD, child)) {
        if (FrameHasClass(child, GmCtlSkListEntryProc)) {
            GmCtlSkListEntryRec entry{};
            FrameSend(child, GM_CTL_SKILL_ENTRY_MSG_GET_ENTRY, nullptr, &entry);
            FrameTextDecodedRec decoded = {0, Names()[entry.skillId].c_str()};
            FrameSendSys(child, FRAME_MSG_TEXT_DECODED, &decoded, nullptr);
        } else {
            NameEntries(child);
        }
    }
}

void ShownSkillListRegroup(benchmark::State& state) {
    Install();
    const std::vector<uint32_t> ids = Order();
    FrameRootCreate();
    FrameApplyScreenSize(1280, 720, 1);
    for (auto _ : state) {
        s_sort = 0;
        const FrameId list = FrameCreate(0, 0, 1, GmCtlSkListProc, 0, nullptr);
        FrameSetRect(list, {0, 0}, {400, 600});
        for (uint32_t id : ids) {
            const GmCtlSkListEntryRec entry = {id, 0};
            FrameSend(list, GM_CTL_SKILL_LIST_MSG_ADD_ENTRY, const_cast<GmCtlSkListEntryRec*>(&entry),
                      nullptr);
        }
        FrameRectPass();
        NameEntries(list);
        FrameRectPass();
        for (uint32_t grouping = 1; grouping <= kGroupings; ++grouping) {
            s_sort = grouping % kGroupings;
            PrefChangeMsg msg = {PREF_VALUE_SKILL_LIST_SORT_METHOD, s_sort};
            FrameBroadcast(UI_MSG_PREF_VALUE_CHANGED, &msg, nullptr);
            FrameRectPass();
        }
        state.PauseTiming();
        FrameDestroy(list);
        FrameReleaseDeadIds();
        TextRecycleBuffers();
        state.ResumeTiming();
    }
    FrameRootDestroy();
    FrameReleaseDeadIds();
    SkillListContextClear();
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkills);
}

const char16_t* EntryName(FrameId entry) {
    const char16_t* name = nullptr;
    FrameSend(entry, GM_CTL_SKILL_ENTRY_MSG_GET_NAME_VIEW, nullptr, &name);
    return name ? name : u"";
}
uint32_t ByEntryName(FrameId a, FrameId b) {
    return GmCtlSkListEntryAfter(EntryName(a), EntryName(b));
}
uint32_t ByEntryNameDescending(FrameId a, FrameId b) {
    return GmCtlSkListEntryAfter(EntryName(b), EntryName(a));
}

void ShownEntryListSort(benchmark::State& state) {
    Install();
    const std::vector<uint32_t> ids = Order();
    FrameRootCreate();
    FrameApplyScreenSize(1280, 720, 1);
    for (auto _ : state) {
        const FrameId list = FrameCreate(0, 0, 1, CtlFrameListProc, 0, nullptr);
        FrameSetRect(list, {0, 0}, {400, 600});
        CtlFrameListSetSortFunc(list, ByEntryName);
        for (uint32_t id : ids) {
            const GmCtlSkListEntryRec entry = {id, 0};
            const FrameId frame = CtlFrameListAddItem(list, 0, id, GmCtlSkListEntryProc, uintptr_t(&entry));
            FrameSend(frame, GM_CTL_SKILL_ENTRY_MSG_SET_VIEW_MODE, reinterpret_cast<void*>(uintptr_t(2)), nullptr);
        }
        FrameRectPass();
        NameEntries(list);
        CtlFrameListSort(list);
        FrameRectPass();
        for (uint32_t grouping = 1; grouping <= kGroupings; ++grouping) {
            CtlFrameListSetSortFunc(list, grouping % 2 ? ByEntryNameDescending : ByEntryName);
            FrameRectPass();
        }
        state.PauseTiming();
        FrameDestroy(list);
        FrameReleaseDeadIds();
        TextRecycleBuffers();
        state.ResumeTiming();
    }
    FrameRootDestroy();
    FrameReleaseDeadIds();
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkills);
}

BENCHMARK(ShownEntryListSort)->Name("skills_1500/shown_entry_list_sort")->Unit(benchmark::kMillisecond);
BENCHMARK(ShownSkillListRegroup)->Name("skills_1500/shown_skill_list_regroup")->Unit(benchmark::kMillisecond);
BENCHMARK(EntryListFillAndSort)->Name("skills_1500/entry_list_sort")->Unit(benchmark::kMillisecond);
BENCHMARK(SkillListFillAndRegroup)->Name("skills_1500/skill_list_regroup")->Unit(benchmark::kMillisecond);
BENCHMARK(FrameListFillAndSort)->Name("skills_1500/frame_list_sort")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("skills_1500/skill_list_regroup", "skills_1500/frame_list_sort");
    reporter.PrintSpeedRatio("skills_1500/skill_list_regroup", "skills_1500/entry_list_sort");
    reporter.PrintSpeedRatio("skills_1500/shown_skill_list_regroup", "skills_1500/shown_entry_list_sort");
    return 0;
}
