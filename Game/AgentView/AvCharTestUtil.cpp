// The character views' test fixture (see AvCharTestUtil.h).
#include "Game/AgentView/AvCharTestUtil.h"

#include "Base/Rtl/Rand.h"
#include "Engine/Gr/GrDynaset.h"
#include "Engine/Gr/GrGeometry.h"

#include <algorithm>
#include <cstdio>

namespace {

// Builds the world that the character-view tests run in. The callbacks in kWorld capture nothing
// and reach the running test's settings and counters through s_fw, so SetUp points it at the
// fixture's fw before installing them, and TearDown clears it only after replacing them. SetUp
// also stores a generated text model, whose path buildFigure loads. A test then adjusts fw, adds
// agents and steps frames, and reads the outcome from fw or from the returned models.
AvTestFigureWorld* s_fw = nullptr;

const AvCharWorld kWorld = [] {
    AvCharWorld w;
    w.buildFigure = [](uint32_t, uint32_t, uint32_t, bool own, uint32_t, const MathVec3& pos, AvCharFigure* out) {
        // Handles follow the build count, so each figure of a test gets its own non-zero one: the
        // first is 0x101.
        out->composite = ++s_fw->built + 0x100;
        out->model = ModelCreate(s_fw->figurePath.c_str(), pos, 0, nullptr);
        out->scale = s_fw->scale;
        s_fw->lastOwn = own;
        return true;
    };
    w.closeFigure = [](uintptr_t) { ++s_fw->closed; };
    w.setOwnFigure = [](uintptr_t c) { s_fw->ownFigure = c; };
    w.canBuild = [] { return s_fw->canBuild; };
    w.figureGeneration = [] { return s_fw->generation; };
    w.allegiance = [](uint32_t agent) {
        auto it = s_fw->allegiance.find(agent);
        // An agent the test did not list has allegiance 1; find leaves the map as it was, where
        // operator[] would add an entry.
        return it == s_fw->allegiance.end() ? 1u : it->second;
    };
    w.ownPlayer = [] { return s_fw->ownPlayer; };
    w.classFlags = [](uint32_t c) {
        auto it = s_fw->classFlags.find(c);
        return it == s_fw->classFlags.end() ? 0u : it->second;
    };
    w.classLevel = [](uint32_t) { return 12u; };
    w.effectFile = [](uint32_t) { return s_fw->effectFile; };
    w.skill = [](uint32_t id, AvCharSkill* out) {
        auto it = s_fw->skills.find(id);
        if (it == s_fw->skills.end())
            return false;
        *out = it->second;
        return true;
    };
    return w;
}();

}  // namespace

AvTestBarOutput AvTestBarDynaset(HGrDynaset dynaset) {
    AvTestBarOutput d;
    if (!dynaset)
        return d;
    IGrGeometry* g = GrDynasetLookup(dynaset);
    // Both arrays take their full size first, because OutputVertices writes through raw pointers.
    d.vertices.resize(g->GetVertexCount());
    d.indices.resize(g->GetIndexCount());
    uint32_t flag = 0;
    g->OutputVertices(uint32_t(d.vertices.size()), d.vertices.data(), AV_CHAR_BAR_BATCH_FVF,
                      uint32_t(d.indices.size()), d.indices.data(), nullptr, nullptr, &flag, 0);
    return d;
}

uint32_t AvTestSeqU(uint32_t animation) {
    return AvCharSequenceId(AvCharAnimGetRow(animation).base[0], AvCharAlphabetIndex('u'));
}

ContentModel AvTestFigureModel(const std::vector<AvTestSequence>& extra) {
    std::vector<AvTestSequence> seqs;
    for (uint32_t a : {2u, 3u, 17u, 24u, 61u, 6u, 34u})
        seqs.push_back({AvTestSeqU(a), 100000, {}});
    for (const AvTestSequence& e : extra) {
        // An extra sequence replaces the one that has its id, so a derived fixture can give a
        // default its own length or marks; among extras with the same id the last wins.
        seqs.erase(std::remove_if(seqs.begin(), seqs.end(), [&](const AvTestSequence& s) { return s.id == e.id; }),
                   seqs.end());
        seqs.push_back(e);
    }
    // The order is settled before any text is written: marks and sequences go out in separate
    // loops, and the mark ranges hold only if both walk the same order.
    std::sort(seqs.begin(), seqs.end(), [](const AvTestSequence& a, const AvTestSequence& b) { return a.id < b.id; });
    std::string text =
        "model figure 0x1a0001\ntextures 0x100100\ngeometry sig=0x10 vis=0x20 class=0\n"
        "layered blend=0 shading=0 value=0 ps=0\nshader flags=0x1 set=0 op=0 tex=0\ngeoset material=0 sets=1\n"
        "box 20 20 80\nskeleton sig=0x10 vis=0x20 flags=0x2\ncylinder 1 20 80 0\nbone 0 0 0 0\n";
    uint32_t mark = 0;
    for (const AvTestSequence& s : seqs)
        for (const auto& [time, value] : s.marks) {
            char line[64];
            snprintf(line, sizeof line, "mark %u %u\n", time, unsigned(value));
            text += line;
        }
    for (const AvTestSequence& s : seqs) {
        char line[96];
        // The marks of a sequence are a half-open range of the list written above: counts of 2, 0
        // and 1 give the ranges 0 2, 2 2 and 2 3.
        const uint32_t count = uint32_t(s.marks.size());
        snprintf(line, sizeof line, "sequence %u 0 %u %u %u 0 1\n", s.id, s.ticks, mark, mark + count);
        mark += count;
        text += line;
    }
    ContentModel model;
    std::string error;
    EXPECT_TRUE(ContentModelParse(text, &model, &error)) << error;
    return model;
}

void AvCharTest::SetUp() {
    MdlInstTest::SetUp();
    // Fidgets and variants draw on the thread's generator: every test starts
    // it from the same seed, whatever ran before.
    RandSeed(0, 0);
    s_fw = &fw;
    // Called from SetUp, the virtual ExtraSequences reaches a derived fixture's override, which it
    // would not from the base constructor.
    fw.figurePath = StoreModel(AvTestFigureModel(ExtraSequences()));
    world.Install();
    AvCharSetWorld(kWorld);
    AvInit(AV_MAP_GAME);
    AvSetCamera({-300, 0, -100}, {0, 0, -40});
}

void AvCharTest::TearDown() {
    // The views go down while the callbacks and fw are still in place, so a figure closed here can
    // still be counted.
    AvShutdown();
    AvCharDataClear();
    AvCharSetWorld(AvCharWorld{});
    s_fw = nullptr;
    MdlInstTest::TearDown();
}

AvChar* AvCharTest::Add(uint32_t agent, uint32_t classId, uint32_t player, MathVec2 velocity, MathVec2 dir) {
    AvFakeAgent a;
    a.point = {0, 0, 0, 0};
    a.velocity = velocity;
    a.direction = dir;
    world.agents[agent] = a;
    EXPECT_TRUE(AvCreateChar(agent, classId, player));
    return AvFindChar(agent);
}

std::vector<HGrModel> AvCharTest::Frame(float dt) {
    ModelTick(dt);
    AvUpdate(dt);
    std::vector<HGrModel> list;
    AvRender(dt, &list, nullptr, nullptr);
    return list;
}

void AvCharTest::Run(float seconds, float step) {
    // The half-step margin absorbs the rounding that builds up in t: Run(1.0f, 0.1f) stops at 0.95
    // and so makes ten frames, not an eleventh.
    for (float t = 0; t < seconds - step * 0.5f; t += step)
        Frame(step);
}
