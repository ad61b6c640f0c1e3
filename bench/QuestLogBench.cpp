// The quest log opened over 300 quests in 40 areas beside the bare grouping
// of the same records, in one run, on Mesa's software rasteriser (an
// off-screen OpenGL ES device of 1280 x 720, the kit's forms and texts):
// - "open_300/log": the log window created over a character client of 300
//   quests (a guide in every tenth, named and placed by literal coded texts)
//   and UI frames run until every group title and quest name has decoded
//   and the entries have sorted themselves by their decoded names; the
//   window is destroyed outside the timing.
// - "open_300/std_map": the same 340 coded texts decoded through the same
//   text engine (pumped until the last arrives), the records grouped in a
//   std::map by decoded area title and each group std::sort-ed by guide
//   first, then decoded name.
// - "open_300/plain_texts": the same 340 coded texts set on plain markup-text
//   controls in one frame list of the same size, UI frames run until they
//   have decoded: the drawing and layout of the texts without any grouping
//   or ordering, so that its ratio shows what the log's own work costs.
// The last lines print the speed ratios (peer / log; above 1 the log is
// faster). The run checks that the log and the map give the same groups in
// the same order.
#include "BenchGl.h"
#include "BenchKitUi.h"
#include "BenchRatio.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlGroupHeader.h"
#include "Game/Ui/Game/Quest/QuestLog.h"
#include "Game/Ui/Game/Quest/QuestTestUtil.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kQuests = 300, kAreas = 40;
constexpr uint32_t kTextLiteral = 8;  // %str1%

std::u16string Literal(const std::u16string& text) {
    return TextEncode(kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, text.c_str())});
}

// Invented names of varied length from a seed.
std::u16string Word(uint32_t seed, const char16_t* first) {
    const char16_t* const parts[] = {u"brack", u"fen", u"wold", u"mere", u"tarn", u"holt", u"rush", u"lark", u"ember"};
    std::u16string word = first;
    for (uint32_t v = seed * 2654435761u; word.size() < 14; v /= 9)
        word += parts[v % 9];
    return word;
}

struct Record {
    uint32_t id;
    std::u16string area, name;  // coded
    bool guide;
};

std::vector<Record> MakeRecords() {
    std::vector<Record> records;
    for (uint32_t i = 0; i < kQuests; ++i) {
        const uint32_t area = i * 7 % kAreas;
        records.push_back({100 + i, Literal(Word(area + 1, u"The ") + u" Reach"), Literal(Word(i + 77, u"Ask at ")),
                           i % 10 == 3});
    }
    return records;
}

void FillWorld(QuestFakeWorld* world, const std::vector<Record>& records) {
    for (const Record& r : records) {
        QuestFakeQuest q;
        q.info = QuestInfo{r.area, r.name, r.guide ? uint32_t(QUEST_FLAG_GUIDE) : 0u};
        world->quests[r.id] = q;
    }
    world->outpost = true;
}

// A group: its decoded title and its entries' quest ids in order.
using Groups = std::vector<std::pair<std::u16string, std::vector<uint32_t>>>;

void RunUntilDecoded(HGrDevice device) {
    do {
        TextPump(16);
        BenchUiStep(device);
    } while (FrameTextPendingDecodes());
}

// The groups an open log shows, read from its frames.
Groups ReadLog(FrameId log) {
    Groups groups;
    const FrameId list = FrameGetChild(QuestLogGetList(log), 0);
    FrameId group = 0;
    uint32_t code = 0;
    CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, &group, &code);
    while (group) {
        std::u16string title;
        FrameSend(FrameGetChild(group, QUEST_GROUP_CODE_HEADER), UI_CTL_GROUP_HEADER_MSG_GET_NAME, nullptr, &title);
        groups.push_back({title, {}});
        const FrameId entries = FrameGetChild(group, QUEST_GROUP_CODE_ENTRIES);
        FrameId entry = 0;
        uint32_t key = 0;
        CtlFrameListGetRelativeItem(entries, CTL_FRAMELIST_FIRST, 0, &entry, &key);
        while (entry) {
            groups.back().second.push_back(key - 0x80000000u);  // a quest's key is its id + 0x80000000
            FrameId next = 0;
            CtlFrameListGetRelativeItem(entries, CTL_FRAMELIST_AFTER, key, &next, &key);
            entry = next;
        }
        FrameId next = 0;
        CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_AFTER, code, &next, &code);
        group = next;
    }
    return groups;
}

FrameId OpenLog(FrameId game) {
    const FrameId log = FrameCreate(game, 0, 1, QuestLogProc, 0, u"Quest");
    FrameSetRect(log, {40, 40}, {460, 640});
    return log;
}

Groups s_logGroups, s_mapGroups;

void OpenTheLog(benchmark::State& state) {
    BenchKitUi ui;
    std::string error;
    if (!ui.Start(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<Record> records = MakeRecords();
    QuestFakeWorld world;
    FillWorld(&world, records);
    const FrameId game = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, nullptr, 0, u"Game");
    // One log opened and closed first, so that the string files and font
    // pages are read before the timing, as in a client that has run a while.
    FrameDestroy(OpenLog(game));
    ui.Settle(1);
    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state) {
        QuestGroupForgetAll();
        const FrameId log = OpenLog(game);
        RunUntilDecoded(ui.Device());
        state.PauseTiming();
        s_logGroups = ReadLog(log);
        FrameDestroy(log);
        BenchUiStep(ui.Device());
        FrameReleaseDeadIds();
        TextRecycleBuffers();
        state.ResumeTiming();
    }
    BenchCpuCounter(state, cpuStart);
    FrameDestroy(game);
}

struct Decoded {
    std::u16string* into;
    uint32_t* left;
};

void OnDecoded(void* param, const char16_t* text) {
    auto* d = static_cast<Decoded*>(param);
    *d->into = text;
    --*d->left;
}

void GroupInAMap(benchmark::State& state) {
    BenchKitUi ui;
    std::string error;
    if (!ui.Start(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<Record> records = MakeRecords();
    ui.Settle(1);
    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state) {
        std::vector<std::u16string> areas(records.size()), names(records.size());
        std::vector<Decoded> requests;
        requests.reserve(records.size() * 2);
        uint32_t left = uint32_t(records.size() * 2);
        for (size_t i = 0; i < records.size(); ++i) {
            requests.push_back({&areas[i], &left});
            TextDecode(records[i].area.c_str(), OnDecoded, &requests.back());
            requests.push_back({&names[i], &left});
            TextDecode(records[i].name.c_str(), OnDecoded, &requests.back());
        }
        while (left)
            TextPump(16);
        std::map<std::u16string, std::vector<size_t>> byArea;
        for (size_t i = 0; i < records.size(); ++i)
            byArea[areas[i]].push_back(i);
        Groups groups;
        for (auto& [title, members] : byArea) {
            std::sort(members.begin(), members.end(), [&](size_t a, size_t b) {
                if (records[a].guide != records[b].guide)
                    return records[a].guide;
                return names[a] < names[b];
            });
            groups.push_back({title, {}});
            for (size_t m : members)
                groups.back().second.push_back(records[m].id);
        }
        benchmark::DoNotOptimize(groups.data());
        state.PauseTiming();
        s_mapGroups = std::move(groups);
        TextRecycleBuffers();
        state.ResumeTiming();
    }
    BenchCpuCounter(state, cpuStart);
}

void PlainTexts(benchmark::State& state) {
    BenchKitUi ui;
    std::string error;
    if (!ui.Start(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<Record> records = MakeRecords();
    std::vector<std::u16string> texts;
    for (const Record& r : records) {
        if (std::find(texts.begin(), texts.end(), r.area) == texts.end())
            texts.push_back(r.area);
    }
    for (const Record& r : records)
        texts.push_back(r.name);
    const FrameId game = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, nullptr, 0, u"Game");
    ui.Settle(1);
    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state) {
        const FrameId list = FrameCreate(game, 0, 1, CtlFrameListProc, 0, nullptr);
        FrameSetRect(list, {40, 40}, {460, 640});
        for (uint32_t code = 0; code < texts.size(); ++code)
            CtlTextMlSetCodedText(CtlFrameListAddItem(list, 0, code, CtlTextMlProc, 0), texts[code].c_str());
        RunUntilDecoded(ui.Device());
        state.PauseTiming();
        FrameDestroy(list);
        BenchUiStep(ui.Device());
        FrameReleaseDeadIds();
        TextRecycleBuffers();
        state.ResumeTiming();
    }
    BenchCpuCounter(state, cpuStart);
    FrameDestroy(game);
}

BENCHMARK(OpenTheLog)->Name("open_300/log")->Unit(benchmark::kMillisecond);
BENCHMARK(GroupInAMap)->Name("open_300/std_map")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainTexts)->Name("open_300/plain_texts")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("open_300/log", "open_300/std_map");
    reporter.PrintSpeedRatio("open_300/log", "open_300/plain_texts");
    if (!s_logGroups.empty() && !s_mapGroups.empty() && s_logGroups != s_mapGroups) {
        fprintf(stderr, "QuestLogBench: the log's groups (%zu) differ from the map's (%zu)\n", s_logGroups.size(),
                s_mapGroups.size());
        return 1;
    }
    return 0;
}
