// Character views fighting: 200 character views of a four-legged fighter
// in 100 facing pairs on flat ground. Every 1.5 s (each at its own moment)
// a fighter swings at its partner, the swing tied to its skill result and
// two results of it on the partner (damage numbers shown at the blow, the
// partner flinching), then walks a few steps and back; 600 frames at 60 a
// second, each frame the views' update and draw collection with the models
// drawn on the recording back-end. Beside it the same 200 models placed and
// animated by ModelUpdateRender alone, playing the same sequences at the same
// moments and drawn the same way. The run prints what the views showed.
#include "BenchRatio.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvChar.h"
#include "Game/AgentView/AvCharAnimTable.h"
#include "Game/AgentView/AvCharApi.h"
#include "Game/AgentView/AvTrigger.h"
#include "Tools/Content/ContentModel.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kViews = 200;
constexpr uint32_t kFrames = 600;
constexpr float kDt = 1.0f / 60.0f;
// A fighter's cycle: the swing at frame 0 (the server's attack interval
// 1 s), walking from frame 66 to 90 (0.4 s at 100 a second), then again.
constexpr uint32_t kCycle = 90;
constexpr uint32_t kWalkFrom = 66;
constexpr float kWalkSpeed = 100;
constexpr float kAttackInterval = 1.0f;
constexpr uint32_t kSkillResult = 17;
// The camera stands behind the fighters, 200 above the ground (up is -z),
// looking along +x.
constexpr MathVec3 kEye = {-400, 0, -200};
constexpr float kTanX = 0.7f, kTanY = 0.4f;
constexpr uint32_t kFighterClass = 0x20000003;
// Fighter 1 is the player's own character: damage numbers show for the
// blows it deals and takes.
constexpr uint32_t kOwnClass = 0x30000007;
constexpr uint32_t kOwnPlayer = 7;

// The animations the fighter's model holds in stance u, with their lengths
// in model ticks (100000 a second) and the swing's hit mark.
struct FighterSequence {
    uint32_t animation;
    int32_t ticks;
    int32_t hitMark;  // -1: none
};
constexpr FighterSequence kSequences[] = {
    {2, 100000, -1},  {3, 100000, -1}, {17, 100000, -1}, {24, 100000, -1},
    {41, 120000, 60000}, {53, 30000, -1}, {61, 100000, -1}, {62, 100000, -1},
};

struct Fighter {
    MathVec3 home;
    MathVec3 pos;
    MathVec2 facing;  // toward the partner
    MathVec2 dir;
    MathVec2 vel;
    uint32_t offset;  // the cycle's frame of the fighter's frame 0
};

struct Scene {
    std::u16string path;
    std::vector<Fighter> fighters;  // index = agent - 1
    std::vector<HModel> plain;      // the peer's models
    HGrDevice device = nullptr;
    uint64_t frame = 0;
    uint64_t numbers = 0, builds = 0;
    std::string folder;
};

Scene* s_scene = nullptr;

uint32_t SeqU(uint32_t animation) {
    return AvCharSequenceId(AvCharAnimGetRow(animation).base[0], AvCharAlphabetIndex('u'));
}

uint32_t Partner(uint32_t index) {
    return index ^ 1u;
}

uint32_t PhaseOf(const Scene& s, uint32_t index) {
    return uint32_t((s.frame + s.fighters[index].offset) % kCycle);
}

// The fighters' positions and velocities for this frame: each walks away
// along +x or -x (turning from its partner) and back on alternate cycles.
void MoveFighters(Scene& s) {
    for (uint32_t i = 0; i < kViews; ++i) {
        Fighter& f = s.fighters[i];
        const uint32_t phase = PhaseOf(s, i);
        const uint64_t cycle = (s.frame + f.offset) / kCycle;
        if (phase >= kWalkFrom) {
            const float sign = cycle % 2 ? -1.0f : 1.0f;
            f.vel = {kWalkSpeed * sign, 0};
            f.dir = {sign, 0};
            f.pos.x += f.vel.x * kDt;
        } else {
            f.vel = {0, 0};
            f.dir = f.facing;
        }
    }
}

// The frame's models on the recording back-end, as the world frame hands
// them over: each with the frame's transforms, one draw, the frame's end.
void DrawFrame(const Scene& s, const std::vector<HGrModel>& list) {
    for (HGrModel m : list)
        GrModelCaptureTransform(m);
    GrDevClear(s.device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xff405068);
    if (!list.empty())
        GrDevDrawModels(s.device, uint32_t(list.size()), list.data(), 0);
    GrDevEndFrame(s.device);
    RecDdiReset();
}

void InstallWorlds() {
    AvWorld w;
    w.agentPoint = [](uint32_t agent, AvAgentPoint* p) {
        if (agent == 0 || agent > kViews)
            return false;
        const MathVec3& pos = s_scene->fighters[agent - 1].pos;
        *p = {pos.x, pos.y, 0, 0};
        return true;
    };
    w.agentVelocity = [](uint32_t agent) {
        return agent && agent <= kViews ? s_scene->fighters[agent - 1].vel : MathVec2{0, 0};
    };
    w.agentDirection = [](uint32_t agent) {
        return agent && agent <= kViews ? s_scene->fighters[agent - 1].dir : MathVec2{0, 0};
    };
    w.agentValid = [](uint32_t agent) { return agent && agent <= kViews; };
    w.maxAgentId = 1u << 16;
    w.queryAltitude = [](const AvAgentPoint&, float, float* altitude, MathVec3* normal) {
        *altitude = 0;
        *normal = {0, 0, -1};
        return true;
    };
    w.rayCast = [](const MathVec3&, const MathVec3&, float maxDist) { return maxDist; };
    w.mapRect = [](MathRect* r) {
        *r = {-8192, -8192, 8192, 8192};
        return true;
    };
    w.projectPoint = [](const MathVec3& p, MathVec3* out) {
        const float depth = p.x - kEye.x;
        if (!(depth > 0))
            return false;
        *out = {(p.y - kEye.y) / depth / kTanX, -(p.z - kEye.z) / depth / kTanY, depth};
        return true;
    };
    w.broadcast = [](uint32_t code, const uint32_t*, uint32_t) { s_scene->numbers += code == AV_MSG_FLOAT_NUMBER; };
    AvSetWorld(w);

    AvCharWorld c;
    c.buildFigure = [](uint32_t, uint32_t, uint32_t, bool, uint32_t, const MathVec3& pos, AvCharFigure* out) {
        out->composite = ++s_scene->builds;
        out->model = ModelCreate(s_scene->path.c_str(), pos, MODEL_CREATE_NO_SOUNDS, nullptr);
        out->scale = 1.0f;
        return true;
    };
    c.classLevel = [](uint32_t) { return 10u; };
    c.ownPlayer = [] { return kOwnPlayer; };
    AvCharSetWorld(c);
}

// The kit's wolf with the fighter's sequences in place of its own.
bool StoreFighter(Scene& s) {
    std::vector<ContentModel> kit;
    std::string error;
    if (!ContentModelCollect(std::string(HM_SOURCE_DIR) + "/Content/Models", &kit, &error)) {
        fprintf(stderr, "avcharfightbench: %s\n", error.c_str());
        return false;
    }
    auto wolf = std::find_if(kit.begin(), kit.end(), [](const ContentModel& m) { return m.name == "grey_wolf"; });
    if (wolf == kit.end()) {
        fprintf(stderr, "avcharfightbench: the kit has no grey_wolf\n");
        return false;
    }
    ContentModel m = *wolf;
    std::vector<FighterSequence> seqs(std::begin(kSequences), std::end(kSequences));
    std::sort(seqs.begin(), seqs.end(),
              [](const FighterSequence& a, const FighterSequence& b) { return SeqU(a.animation) < SeqU(b.animation); });
    m.skeleton.sequences.clear();
    m.skeleton.marks.clear();
    for (const FighterSequence& f : seqs) {
        ContentModelSequence q;
        q.id = SeqU(f.animation);
        q.start = 0;
        q.end = f.ticks;
        q.firstMark = uint8_t(m.skeleton.marks.size());
        if (f.hitMark >= 0)
            m.skeleton.marks.push_back({uint32_t(f.hitMark), 1});
        q.endMark = uint8_t(m.skeleton.marks.size());
        q.value = 1;
        m.skeleton.sequences.push_back(q);
    }
    std::vector<uint8_t> bytes;
    if (!ContentModelWrite(m, &bytes, &error)) {
        fprintf(stderr, "avcharfightbench: %s\n", error.c_str());
        return false;
    }
    HFile file = FileOpenStream(nullptr, m.fileId, 0, FILE_OPEN_WRITE, nullptr);
    if (!file)
        return false;
    FileWrite(file, bytes.data(), uint32_t(bytes.size()));
    HandleClose(HandleRecOf(file));
    char16_t wide[FILE_ID_MAX_PATH];
    FileIdToPath(m.fileId, wide);
    s.path = wide;
    return true;
}

Scene& Setup() {
    if (s_scene)
        return *s_scene;
    s_scene = new Scene;
    Scene& s = *s_scene;
    s.folder = "/tmp/hm_avcharfight_bench_" + std::to_string(getpid());
    mkdir(s.folder.c_str(), 0700);
    const std::string archivePath = s.folder + "/Hm.dat";
    const std::u16string wideArchive(archivePath.begin(), archivePath.end());
    HArchive archive = FileOpenArchive(wideArchive.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));
    StoreFighter(s);
    GrDdiSetEntry(DDI_INTERFACE_GLES3, RecDdiExecute);
    s.device = GrDevCreate(DDI_INTERFACE_GLES3, 0, nullptr);
    if (!s.device)
        fprintf(stderr, "avcharfightbench: no device on the recording back-end\n");
    GrModelInstall();
    // The kit's skins are not in the bench's archive: the models draw
    // without waiting for them.
    ModelAddMtlReadyRef(true);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 2 * std::atan(kTanY), 6000, kTanX / kTanY,
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, kEye, {kEye.x + 1, kEye.y, kEye.z}, {0, 0, -1});

    // 10 x 10 pairs 200 apart ahead of the camera, partners 60 apart in y.
    for (uint32_t i = 0; i < kViews; ++i) {
        const uint32_t pair = i / 2;
        const float side = i % 2 ? 1.0f : -1.0f;
        const MathVec3 home = {float(pair / 10) * 200, float(pair % 10) * 200 - 900 + side * 30, 0};
        s.fighters.push_back({home, home, {0, -side}, {0, -side}, {0, 0}, (i * 37u) % kCycle});
    }
    InstallWorlds();
    AvInit(AV_MAP_GAME);
    AvSetCamera(kEye, {kEye.x + 1, kEye.y, kEye.z});
    for (uint32_t i = 0; i < kViews; ++i) {
        if (!AvCreateChar(i + 1, i == 0 ? kOwnClass : kFighterClass, i == 0 ? kOwnPlayer : 0))
            fprintf(stderr, "avcharfightbench: no view of fighter %u\n", i + 1);
        HModel peer = ModelCreate(s.path.c_str(), s.fighters[i].pos, MODEL_CREATE_NO_SOUNDS, nullptr);
        if (!ModelIsReady(peer))
            fprintf(stderr, "avcharfightbench: the fighter's model is not ready\n");
        ModelPlaySequenceById(peer, SeqU(2), 0);
        s.plain.push_back(peer);
    }
    for (uint32_t i = 0; i < kViews; ++i)
        AvCharSetAttackTiming(i + 1, kAttackInterval, 1.0f);
    return s;
}

// The server's messages of the frame: a swing with its skill result and
// its two results on the partner, at the start of each fighter's cycle.
void SendDeeds(const Scene& s) {
    for (uint32_t i = 0; i < kViews; ++i) {
        if (PhaseOf(s, i) != 0)
            continue;
        const uint32_t agent = i + 1, target = Partner(i) + 1;
        AvCharAttack(agent, target, 0);
        AvCharQueueAction(agent, kSkillResult);
        AvCharDamage(target, agent, -0.002f, 0, 0);
        AvCharDamage(target, agent, -0.001f, 0, 0);
    }
}

void ViewFrame(Scene& s, std::vector<HGrModel>* list) {
    MoveFighters(s);
    SendDeeds(s);
    ModelTick(kDt);
    AvSetCamera(kEye, {kEye.x + 1, kEye.y, kEye.z});
    AvUpdate(kDt);
    list->clear();
    AvRender(kDt, list, nullptr, nullptr);
    DrawFrame(s, *list);
    ++s.frame;
}

// The same sequences at the same moments, played and placed by hand.
void PlainFrame(Scene& s, std::vector<HGrModel>* list) {
    MoveFighters(s);
    ModelTick(kDt);
    list->clear();
    for (uint32_t i = 0; i < kViews; ++i) {
        const Fighter& f = s.fighters[i];
        HModel m = s.plain[i];
        const uint32_t phase = PhaseOf(s, i);
        if (phase == 0)
            ModelPlaySequenceById(m, SeqU(41), AvCharAnimGetRow(41).playFlags);
        else if (phase == kWalkFrom)
            ModelPlaySequenceById(m, SeqU(17), AvCharAnimGetRow(17).playFlags);
        else if (phase == kWalkFrom - 6)
            ModelPlaySequenceById(m, SeqU(3), AvCharAnimGetRow(3).playFlags);
        ModelSetPosition(m, f.pos, {f.dir.x, f.dir.y, 0}, {0, 0, -1});
        ModelUpdateRender(m, kDt, list, 0);
    }
    DrawFrame(s, *list);
    ++s.frame;
}

void BM_CharViewsFighting(benchmark::State& state) {
    Scene& s = Setup();
    std::vector<HGrModel> list;
    for (auto _ : state)
        for (uint32_t f = 0; f < kFrames; ++f)
            ViewFrame(s, &list);
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames * kViews);
}

void BM_PlainModels(benchmark::State& state) {
    Scene& s = Setup();
    std::vector<HGrModel> list;
    for (auto _ : state)
        for (uint32_t f = 0; f < kFrames; ++f)
            PlainFrame(s, &list);
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames * kViews);
}

// What the views showed over ten more cycles: models drawn a frame, damage
// numbers, flinches and swings a cycle, against what the server sent.
void PrintFight() {
    Scene& s = Setup();
    std::vector<HGrModel> list;
    const uint64_t numbersBefore = s.numbers;
    uint32_t drawn = 0, swinging = 0, walking = 0, flinchesBefore = 0, flinches = 0;
    for (uint32_t i = 0; i < kViews; ++i)
        if (AvChar* v = AvGetCharView(i + 1))
            flinchesBefore += v->FlinchCount();
    constexpr uint32_t kCycles = 10;
    for (uint32_t f = 0; f < kCycles * kCycle; ++f) {
        ViewFrame(s, &list);
        drawn += uint32_t(list.size());
        for (uint32_t i = 0; i < kViews; ++i)
            if (AvChar* v = AvGetCharView(i + 1)) {
                swinging += v->Animation() == 35 || (v->Animation() >= 41 && v->Animation() <= 44);
                walking += v->Animation() == 17;
            }
    }
    size_t queued = 0, sidelined = 0;
    for (uint32_t i = 0; i < kViews; ++i)
        if (AvChar* v = AvGetCharView(i + 1)) {
            flinches += v->FlinchCount();
            queued += v->QueuedActions() + v->QueuedEffects();
            sidelined += v->SidelinedActions();
        }
    printf("fight: after %llu frames %zu deeds and results queued, %zu sidelined, %u records, %u triggers "
           "(bounded: the same after any run)\n",
           static_cast<unsigned long long>(s.frame), queued, sidelined, AvCharRecordsInUse(), AvTriggerQueued());
    printf("fight: %u models drawn a frame; a cycle %u swings sent, %.1f damage numbers shown (4 sent: the own "
           "character's fight), %.1f flinches; %.0f%% of view frames swinging, %.0f%% walking; %llu figures built\n",
           drawn / (kCycles * kCycle), kViews, double(s.numbers - numbersBefore) / kCycles,
           double(flinches - flinchesBefore) / kCycles, 100.0 * swinging / (kCycles * kCycle * kViews),
           100.0 * walking / (kCycles * kCycle * kViews), static_cast<unsigned long long>(s.builds));
}

BENCHMARK(BM_CharViewsFighting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainModels)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_CharViewsFighting", "BM_PlainModels");
    PrintFight();
    benchmark::Shutdown();
    if (s_scene) {
        unlink((s_scene->folder + "/Hm.dat").c_str());
        rmdir(s_scene->folder.c_str());
    }
    return 0;
}
