// Draw lists on the recording back-end with a fake model and light module.
#include "Engine/Gr/GrDraw.h"

#include "Engine/Gr/GrPerf.h"
#include "Engine/Gr/GrTestUtil.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

using ::testing::ElementsAre;

namespace {

// Drives GrDevDrawModels with a fake model whose items are set by hand, and checks the text lines
// the recording back-end produces. The fixture installs the fake hooks, opens a device and wraps
// the model in a handle; a test then fills m_items, draws, flushes and reads the lines. Sorting
// tests look at the order of the model numbers alone, while the light test reduces the lines to
// batch starts and light masks.
class CFakeModel : public CGrIdObject {
public:
    CFakeModel() : CGrIdObject(DDI_ID_MODEL) {}
    std::vector<GrRenderItem> m_items;
};

void FakeQueueModel(uint32_t, CGrIdObject* model, float*, uint32_t, uint32_t, GrDrawList lists[GR_SORTS]) {
    // The lists receive pointers into m_items, so the vector must not change while a draw is
    // running; tests replace it between draws.
    for (GrRenderItem& item : static_cast<CFakeModel*>(model)->m_items)
        lists[item.sortGroup].Add(&item);
}

uint32_t FakeAmbient() {
    return 0xff203040;
}

// Two light slots; an item asks for as many lights as its first zone says.
bool FakePlaceItem(uint32_t, GrRenderItem* item, uint32_t* slotMask) {
    // The pointer field carries a plain number here and is never dereferenced.
    const unsigned wanted = unsigned(reinterpret_cast<uintptr_t>(item->lightZones[0]));
    // An item refused by one batch comes back for the next, so bits from the first try must not
    // count towards the wanted number.
    item->lightMask = 0;
    // Takes free slots from the lowest up until the item has enough. With slotMask 0x1 and one
    // light wanted, slot 1 is taken, the item's mask becomes 0x2 and slotMask 0x3. Wanting three
    // can never succeed, but the slots that were free are still taken.
    for (unsigned slot = 0; slot < 2 && wanted > __builtin_popcount(item->lightMask); ++slot) {
        if (!(*slotMask & (1u << slot))) {
            *slotMask |= 1u << slot;
            item->lightMask |= 1u << slot;
        }
    }
    return unsigned(__builtin_popcount(item->lightMask)) == wanted;
}

// Dynasets with an even id have normals.
uint32_t FakeDynasetFormat(uint32_t dynasetId) {
    return dynasetId % 2 ? 0x1 : 0x1 | GR_FVF_NORMAL;
}

GrRenderItem Item(uint32_t model, uint32_t group, float depth, uint32_t shader, uint32_t collage,
                  uint32_t transform = 1) {
    GrRenderItem item = {};
    item.modelId = model;
    item.dynasetId = DDI_INVALID_ID;
    // Keeps geometry ids apart from model ids, so a swapped field would show in the recorded line.
    item.geosetId = 100 + model;
    item.sortGroup = group;
    item.depth = depth;
    item.shaderId = shader;
    item.collageId = collage;
    item.transformId = transform;
    item.color = 0xffffffff;
    return item;
}

class GrDraw : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        const GrDrawSceneHooks hooks = {FakeQueueModel, FakeAmbient, FakePlaceItem, FakeDynasetFormat};
        GrDrawSetSceneHooks(&hooks);
        CreateDevice();
        GrDevUpdate(m_device);
        // Drops the lines recorded during set-up, so a test sees only what its own draws write.
        RecDdiTakeLines();
        m_model = new CFakeModel;
        m_handle = HandleFromRec<HGrModel>(HandleCreate(m_model, "HGrModel", GR_KEY_MODEL));
    }
    void TearDown() override {
        // Closes the handle while the base fixture is still up; m_model itself is not deleted
        // here.
        HandleClose(HandleRecOf(m_handle));
        GrDrawSetSceneHooks(nullptr);
        GrRecordTest::TearDown();
    }

    // Draws the model and returns the batch lines.
    std::vector<std::string> Draw(uint32_t flags = 0) {
        GrDevDrawModels(m_device, 1, &m_handle, flags);
        // The draw only appends to the device's stream; the flush is what brings the records to
        // the recorder.
        GrDevFlush(m_device);
        return RecDdiTakeLines();
    }
    // The model field of every draw line, in order.
    std::vector<uint32_t> DrawOrder(const std::vector<std::string>& lines) {
        std::vector<uint32_t> models;
        for (const std::string& line : lines) {
            // Only draw lines contain this text, so batch, shader and collage lines are skipped.
            // The number starts 7 characters on, and stoul stops at the space after it.
            const size_t at = line.find(" model=");
            if (at != std::string::npos)
                models.push_back(uint32_t(std::stoul(line.substr(at + 7))));
        }
        return models;
    }

    CFakeModel* m_model = nullptr;
    HGrModel m_handle = nullptr;
};

TEST_F(GrDraw, GroupsInOrderWithTheirRuns) {
    // Items are given in reverse group order. Models 6 and 4 lie in groups 2 and 3 but share
    // shader and collage, so only the run changes between them. Models 2 and 1 are in
    // back-to-front group 5, so each has its own run, and collage 1 reports 5, the nearer of their
    // depths.
    m_model->m_items = {Item(1, 5, 5.0f, 1, 1), Item(2, 5, 9.0f, 2, 1), Item(3, 4, 1.0f, 7, 2),
                        Item(4, 3, 1.0f, 3, 3), Item(5, 2, 1.0f, 3, 3),  Item(6, 2, 1.0f, 3, 3, 2)};
    const std::vector<std::string> lines = Draw();
    EXPECT_THAT(
        lines,
        ElementsAre(
            "DRAW_BATCH ambient=0xff203040 total=440", "  SELECT_SHADER shader=3 flags=0x0",
            "  SET_COLLAGE collage=3 depth=1",
            "  DRAW_INDEXED model=5 sub=0 geometry=105 transform=1 flags=0x0 color=0xffffffff run=1 lights=0x0 table=0",
            "  DRAW_INDEXED model=6 sub=0 geometry=106 transform=2 flags=0x0 color=0xffffffff run=1 lights=0x0 table=0",
            "  DRAW_INDEXED model=4 sub=0 geometry=104 transform=1 flags=0x0 color=0xffffffff run=2 lights=0x0 table=0",
            "  SELECT_SHADER shader=7 flags=0x0", "  SET_COLLAGE collage=2 depth=1",
            "  DRAW_INDEXED model=3 sub=0 geometry=103 transform=1 flags=0x0 color=0xffffffff run=3 lights=0x0 table=0",
            "  SELECT_SHADER shader=2 flags=0x0", "  SET_COLLAGE collage=1 depth=5",
            "  DRAW_INDEXED model=2 sub=0 geometry=102 transform=1 flags=0x0 color=0xffffffff run=4 lights=0x0 table=0",
            "  SELECT_SHADER shader=1 flags=0x0",
            "  DRAW_INDEXED model=1 sub=0 geometry=101 transform=1 flags=0x0 color=0xffffffff run=5 lights=0x0 table=0"));
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_DRAW_MODEL_CALLS, GR_PERIOD_CURRENT), 1u);
    // Counts models passed in, not the six items they queued.
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_MODELS, GR_PERIOD_CURRENT), 1u);
}

TEST_F(GrDraw, SortRules) {
    struct Case {
        const char* name;
        std::vector<GrRenderItem> items;
        std::vector<uint32_t> order;
    };
    // Groups 11, 13 and 1 stand for the back-to-front, state and near-state rules.
    const Case kCases[] = {
        {"back to front", {Item(1, 11, 5.0f, 1, 1), Item(2, 11, 9.0f, 1, 1)}, {2, 1}},
        {"equal depths: smaller shader", {Item(1, 11, 7.0f, 3, 1), Item(2, 11, 7.0f, 2, 1)}, {2, 1}},
        {"state: shader, collage, transform",
         {Item(1, 13, 0.0f, 2, 1, 1), Item(2, 13, 0.0f, 1, 2, 1), Item(3, 13, 0.0f, 1, 1, 2),
          Item(4, 13, 0.0f, 1, 1, 1)},
         {4, 3, 2, 1}},
        // Shader 9's nearest item is nearer than shader 4's.
        {"near state: shader depth first",
         {Item(1, 1, 8.0f, 4, 1), Item(2, 1, 10.0f, 9, 1), Item(3, 1, 2.0f, 9, 2)},
         {3, 2, 1}},
    };
    for (const Case& c : kCases) {
        m_model->m_items = c.items;
        EXPECT_EQ(DrawOrder(Draw()), c.order) << c.name;
    }
}

TEST_F(GrDraw, KeptDepthsOrderByThePreviousCall) {
    // Group 1 sorts by the depth tables: this first draw stores 1 for shader 5 and 9 for shader 6.
    m_model->m_items = {Item(1, 1, 1.0f, 5, 1), Item(2, 1, 9.0f, 6, 1)};
    EXPECT_EQ(DrawOrder(Draw()), (std::vector<uint32_t>{1, 2}));
    // The depths swap, but the tables of the previous call hold; shader 500 is
    // new and gets depth 0.
    m_model->m_items = {Item(1, 1, 9.0f, 5, 1), Item(2, 1, 1.0f, 6, 1), Item(3, 1, 50.0f, 500, 1)};
    EXPECT_EQ(DrawOrder(Draw(GR_DRAW_KEEP_DEPTHS)), (std::vector<uint32_t>{3, 1, 2}));
    // Without the flag the tables are rebuilt from the current depths 9, 1 and 50, so shader 6
    // leads and shader 500 falls to the end.
    EXPECT_EQ(DrawOrder(Draw()), (std::vector<uint32_t>{2, 1, 3}));
}

TEST_F(GrDraw, SharedStateIsWrittenOnce) {
    m_model->m_items = {Item(1, 2, 1.0f, 4, 4), Item(2, 2, 2.0f, 4, 4), Item(3, 2, 3.0f, 4, 4)};
    const std::vector<std::string> lines = Draw();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("SELECT_SHADER") != std::string::npos; }),
              1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("SET_COLLAGE") != std::string::npos; }),
              1);
    EXPECT_EQ(DrawOrder(lines).size(), 3u);
}

TEST_F(GrDraw, HalvedColourAndDynasets) {
    GrRenderItem item = Item(1, 2, 1.0f, 4, 4);
    item.renderFlags = GR_RENDER_HALF_COLOR;
    item.color = 0xff808080;
    // An even id, so the fake format reports normals; the item stays unlit all the same, because
    // its shader flags are 0.
    item.dynasetId = 8;
    m_model->m_items = {item};
    const std::vector<std::string> lines = Draw();
    // Batch header, shader, collage and draw, which puts the draw at index 3.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3],
              "  DRAW model=1 sub=0 geometry=8 transform=1 flags=0x2000 color=0x7f404040 run=1 lights=0x0 table=0");
}

TEST_F(GrDraw, LightsSplitBatches) {
    auto lit = [](uint32_t model, uint32_t lights, uint32_t dynaset = DDI_INVALID_ID) {
        // The model number doubles as transform id. With shader and collage equal throughout, the
        // transform decides, so the items are drawn in model order.
        GrRenderItem item = Item(model, 2, float(model), 4, 4, model);
        item.shaderFlags = GR_SHADER_LIT;
        item.dynasetId = dynaset;
        item.lightZones[0] = reinterpret_cast<const void*>(uintptr_t(lights));
        return item;
    };
    // Two slots: items 1 and 2 fill them; item 3 starts a new batch; item 4
    // has no normals and is unlit; item 5 wants more than a batch has and is
    // drawn with what it got.
    GrRenderItem unlit = Item(6, 2, 6.0f, 4, 4, 6);
    unlit.lightZones[0] = reinterpret_cast<const void*>(uintptr_t(1));
    // Item 5 is first refused in item 3's batch, where just one slot is left, and then gets both
    // slots at the head of the third batch. The last item asks for a light, but its shader is not
    // lit, so its mask is 0.
    m_model->m_items = {lit(1, 1), lit(2, 1), lit(3, 1), lit(4, 1, 7), lit(5, 3), unlit};
    const std::vector<std::string> lines = Draw();
    std::vector<std::string> summary;
    for (const std::string& line : lines) {
        if (line.rfind("DRAW_BATCH", 0) == 0)
            summary.push_back("batch");
        const size_t at = line.find(" lights=");
        // The 10 characters after the space are "lights=" and a one-digit mask such as 0x1.
        if (at != std::string::npos)
            summary.push_back(line.substr(at + 1, 10));
    }
    EXPECT_THAT(summary, ElementsAre("batch", "lights=0x1", "lights=0x2", "batch", "lights=0x1", "lights=0x0",
                                     "batch", "lights=0x3", "lights=0x0"));

    // A debug mode lights every item with normals.
    GrDevSetDebugMode(m_device, 4);
    // Discards whatever the mode change recorded before the next draw is read.
    RecDdiTakeLines();
    m_model->m_items = {unlit};
    const std::vector<std::string> debugLines = Draw();
    EXPECT_THAT(debugLines, ::testing::Contains(::testing::HasSubstr("model=6 sub=0 geometry=106 transform=6 flags=0x0 "
                                                                      "color=0xffffffff run=1 lights=0x1")));
}

TEST_F(GrDraw, NothingVisibleWritesNothing) {
    GrDevDrawModels(m_device, 0, nullptr, 0);
    // The device is opened before any model is looked at, so even a draw of no models leaves it in
    // a sub-frame and counts as a call.
    EXPECT_TRUE(GrDevInSubFrame(m_device));
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_DRAW_MODEL_CALLS, GR_PERIOD_CURRENT), 1u);
    m_model->m_items = {};
    EXPECT_TRUE(Draw().empty());

    m_model->m_items = {Item(1, GR_SORT_DEFAULT, 1.0f, 1, 1)};
    // The death check runs in a child process, so the failed assertion leaves this process and its
    // fixture usable for tear-down.
    EXPECT_DEATH(GrDevDrawModels(m_device, 1, &m_handle, 0), "!array\\[GR_SORT_DEFAULT\\].Count\\(\\)");
}

}  // namespace
