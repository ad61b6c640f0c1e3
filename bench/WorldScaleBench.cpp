// How the world screen's frame time grows with what stands in the world,
// on Mesa's software rasteriser at 1280 x 720: the kit's outpost with the
// player's character and the game view's heads-up display
// (Game/Main/MainWorldSceneTestUtil.h), and
//   agents/N: N of the kit's wolves walking within 1,500 units ahead of the
//             character, each sent to a new point about every 2 s (10, 100
//             and 500, on the outpost as the kit has it);
//   props/N:  N of the kit's boxes scattered over the whole outpost (a map
//             of its own: the outpost with a Props chunk added), with 10
//             wolves walking (1,000 and 10,000).
// Each frame is one step of the program's loop and waits until the
// rasteriser has drawn it; cpu_ms_per_frame is the processor time of every
// thread a frame. Each map runs in a process of its own (the agents, then
// each props count), since the world scene stands on one map for the life
// of a process. After the run the growth of each series is printed: the
// frame time at its last step over its first, beside the growth of the
// count itself (linear growth would match it).
#include "BenchGl.h"
#include "BenchProps.h"
#include "BenchRatio.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Map/MapChunk.h"
#include "Engine/Map/Services/MapPath.h"
#include "Engine/Map/Services/MsChunk.h"
#include "Game/Main/MainWorldSceneTestUtil.h"
#include "Tools/Content/ContentModel.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kFrameMs = 16;
constexpr unsigned kWanderFrames = 120;
constexpr float kWolfRadius = 1500;
constexpr uint32_t kPropsWolves = 10;
constexpr float kPropsHalfSide = 6000;  // inside the outpost's 12,288-unit square

std::unique_ptr<MainWorldScene> s_scene;
uint32_t s_props = 0;  // the props of this process's map
void PutLe32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(v >> (8 * i)));
}

void AddChunk(std::vector<uint8_t>* container, uint32_t id, const std::vector<uint8_t>& bytes) {
    PutLe32(container, id);
    PutLe32(container, uint32_t(bytes.size()));
    container->insert(container->end(), bytes.begin(), bytes.end());
}

// The outpost with `count` of the kit's boxes: its stripped container with a
// Props chunk and the chunk's dependency list (the box model) added.
bool AddProps(uint32_t count, ContentFileSet* files, std::string* error) {
    auto map = files->find(MAIN_WORLD_SCENE_MAP);
    if (map == files->end()) {
        *error = "the kit has no outpost";
        return false;
    }
    std::vector<ContentModel> models;
    if (!ContentModelCollect(std::string(HM_SOURCE_DIR) + "/Content/Models", &models, error))
        return false;
    uint32_t box = 0;
    for (const ContentModel& m : models)
        if (m.name == "box")
            box = m.fileId;
    if (!box) {
        *error = "the kit has no box model";
        return false;
    }
    std::mt19937 rng(count);
    std::uniform_real_distribution<float> xy(-kPropsHalfSide, kPropsHalfSide);
    std::vector<MathVec3> positions(count);
    for (MathVec3& p : positions)
        p = {xy(rng), xy(rng), 0};
    char16_t name[FILE_ID_MAX_PATH];
    FileIdToPath(box, name);
    std::u16string names = name;
    names += u'\0';
    names += u'\0';
    TArray<uint8_t> deps;
    MapPathWrite(names.c_str(), &deps);
    AddChunk(&map->second, MapChunkId(MAP_CHUNK_PROPS, MAP_CHUNK_TYPE_DATA, MAP_STAGE_STRIP),
             BenchPropsStripped(positions, rng));
    AddChunk(&map->second, MapChunkId(MAP_CHUNK_PROPS, MAP_CHUNK_TYPE_DEPENDENCIES, MAP_STAGE_STRIP),
             std::vector<uint8_t>(deps.begin(), deps.end()));
    return true;
}

// The scene of this process's map, made at the first call; wolves are
// added up to `wolves`.
MainWorldScene* Scene(uint32_t wolves) {
    if (!s_scene) {
        s_scene = std::make_unique<MainWorldScene>();
        std::string error;
        MainWorldContentEdit edit;
        if (s_props)
            edit = [](ContentFileSet* files, std::string* why) { return AddProps(s_props, files, why); };
        if (!s_scene->Start(HM_SOURCE_DIR, kWidth, kHeight, &error, edit)) {
            fprintf(stderr, "WorldScaleBench: %s\n", error.c_str());
            return nullptr;
        }
    }
    if (s_scene->Wolves() < wolves) {
        s_scene->AddWolves(wolves - s_scene->Wolves(), kWolfRadius, 7);
        // The new figures, their textures and names arrive.
        s_scene->StepUntilSteady(kFrameMs, 600);
    }
    return s_scene.get();
}

void Frames(benchmark::State& state, uint32_t wolves) {
    MainWorldScene* scene = Scene(wolves);
    if (!scene) {
        state.SkipWithError("no world scene");
        return;
    }
    scene->WanderWolves();
    unsigned frame = 0;
    const double start = BenchProcessCpuSeconds();
    for (auto _ : state) {
        if (++frame % kWanderFrames == 0)
            scene->WanderWolves();
        scene->Step(kFrameMs);
        BenchGlWaitForFrame();
    }
    BenchCpuCounter(state, start);
}

void Agents(benchmark::State& state) {
    Frames(state, uint32_t(state.range(0)));
}

void Props(benchmark::State& state) {
    Frames(state, kPropsWolves);
}

// One process's series: the benchmarks of one map.
struct Series {
    uint32_t props;
    const char* filter;
};
constexpr Series kSeries[] = {{0, "^agents/"}, {1000, "^props/1000/"}, {10000, "^props/10000/"}};

// Runs a series in a child process; its times come back through the pipe
// as "<name> <time>" lines.
void RunSeries(const Series& series, int argc, char** argv, BenchRatioReporter* parent) {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        s_props = series.props;
        std::vector<char*> args(argv, argv + argc);
        std::string filter = std::string("--benchmark_filter=") + series.filter;
        args.push_back(filter.data());
        int count = int(args.size());
        benchmark::Initialize(&count, args.data());
        BenchRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::string lines;
        for (const auto& [name, time] : reporter.Times())
            lines += name + " " + std::to_string(time) + "\n";
        if (write(fds[1], lines.data(), lines.size()) != ssize_t(lines.size()))
            fprintf(stderr, "WorldScaleBench: the times of %s were not passed on\n", series.filter);
        fflush(stdout);
        s_scene.reset();
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof(buffer))) > 0;)
        text.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    char name[256];
    double time;
    for (const char* at = text.c_str(); sscanf(at, "%255s %lf", name, &time) == 2;) {
        parent->SetTime(name, time);
        at = strchr(at, '\n');
        if (!at)
            break;
        ++at;
    }
}

BENCHMARK(Agents)->Name("agents")->Arg(10)->Arg(100)->Arg(500)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Props)->Name("props")->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchRatioReporter reporter;
    for (const Series& series : kSeries)
        RunSeries(series, argc, argv, &reporter);
    reporter.PrintGrowth("agents", "10/real_time", "500/real_time");
    printf("  (the agents grow 50 times)\n");
    reporter.PrintGrowth("props", "1000/real_time", "10000/real_time");
    printf("  (the props grow 10 times)\n");
    return 0;
}
