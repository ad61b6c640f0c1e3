// The renderer's command stream and matrix helpers beside plain code on the
// same work: a frame of 10,000 draw records appended to a device queue and
// submitted to a back-end that accepts everything, against memcpy of the same
// bytes into a reused buffer; a frame of 10,000 render items through the
// draw lists (sort and batch writing); and the matrix product against a
// plain triple loop.
#include "BenchRatio.h"

#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDevQueue.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrMatrix.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kDraws = 10000;

// Reports success without looking at its arguments, so the measured cost is the renderer core's
// own and no drawing is included.
int32_t AcceptAll(uint32_t, uint32_t, const void*) {
    return DDI_RESULT_OK;
}

// The static is built on the first call and shared by the queue and draw-list benchmarks. The
// entry has to be installed before GrDevCreate, which asks for that same interface.
HGrDevice Device() {
    static HGrDevice s_device = [] {
        GrDdiSetEntry(DDI_INTERFACE_GLES3, AcceptAll);
        return GrDevCreate(DDI_INTERFACE_GLES3, 0, nullptr);
    }();
    return s_device;
}

// Both sides build their records here, so the cost of filling one is common to them. The result
// overwrites a whole queue record, header included, which is why the size and command must be set
// as well as the payload.
DdiCmdDraw SampleDraw(uint32_t i) {
    DdiCmdDraw draw = {};
    draw.bytes = sizeof(draw);
    draw.command = DDI_CMD_DRAW_INDEXED;
    draw.modelId = i;
    draw.geometryId = i * 3;
    draw.transformId = 1;
    draw.color = 0xffffffff;
    draw.run = 1;
    return draw;
}

void BM_QueueDrawRecords(benchmark::State& state) {
    HGrDevice device = Device();
    for (auto _ : state) {
        for (uint32_t i = 0; i < kDraws; ++i)
            *GrDevQueueRecord<DdiCmdDraw>(device, GR_QUEUE_FRAME, DDI_CMD_DRAW_INDEXED) = SampleDraw(i);
        // Hands the frame over and empties the queue (storage kept).
        GrDevQueueRecord<GrDdiCommand>(device, GR_QUEUE_FRAME, DDI_CMD_RELEASE_WINDOW);
        GrDevSubmitQueues(device);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kDraws);
    // Counts the draw records alone, leaving out the closing command, so the byte rate has the
    // same basis as the memcpy side.
    state.SetBytesProcessed(int64_t(state.iterations()) * kDraws * int64_t(sizeof(DdiCmdDraw)));
}

void BM_MemcpyDrawRecords(benchmark::State& state) {
    // Allocated once outside the loop, so passes measure copying into memory that is already
    // there.
    std::vector<uint8_t> buffer(kDraws * sizeof(DdiCmdDraw) + 64);
    for (auto _ : state) {
        uint8_t* at = buffer.data();
        for (uint32_t i = 0; i < kDraws; ++i) {
            const DdiCmdDraw draw = SampleDraw(i);
            memcpy(at, &draw, sizeof(draw));
            at += sizeof(draw);
        }
        benchmark::DoNotOptimize(buffer.data());
        // Together with DoNotOptimize on the pointer, this makes the compiler treat the buffer as
        // read, so the copies cannot be dropped as dead stores.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kDraws);
    state.SetBytesProcessed(int64_t(state.iterations()) * kDraws * int64_t(sizeof(DdiCmdDraw)));
}

// A model whose items are the frame's 10,000 submodels over 6 groups.
class CBenchModel : public CGrIdObject {
public:
    CBenchModel() : CGrIdObject(DDI_ID_MODEL) {
        // A fixed seed gives the same items, and so the same sorting work, in every run.
        std::mt19937 rng(5);
        // Group 2 is listed three times, so about half the items land there and about a sixth in
        // each of 5, 11 and 13.
        static constexpr uint32_t kGroups[6] = {2, 2, 2, 5, 11, 13};
        m_items.resize(kDraws);
        for (uint32_t i = 0; i < kDraws; ++i) {
            GrRenderItem& item = m_items[i];
            item = {};
            item.modelId = i;
            item.dynasetId = DDI_INVALID_ID;
            item.geosetId = i;
            item.sortGroup = kGroups[rng() % 6];
            // Depths run from 0 to 999.9 in steps of 0.1. With 10,000 draws from 10,000 values,
            // some items share a depth.
            item.depth = float(rng() % 10000) / 10.0f;
            // Shaders, collages and transforms come from small ranges starting at 1, so many items
            // share state while model and geoset ids stay unique.
            item.shaderId = 1 + rng() % 64;
            item.collageId = 1 + rng() % 256;
            item.transformId = 1 + rng() % 4;
            item.color = 0xffffffff;
        }
    }
    // The draw lists receive pointers into this vector, so it must not be resized while items are
    // queued.
    std::vector<GrRenderItem> m_items;
};

// The cast holds because BM_DrawModels passes no other kind of model while this hook is installed.
// sortGroup indexes the lists directly, so values in kGroups must stay below GR_SORTS.
void QueueBenchModel(uint32_t, CGrIdObject* model, float*, uint32_t, uint32_t, GrDrawList lists[GR_SORTS]) {
    for (GrRenderItem& item : static_cast<CBenchModel*>(model)->m_items)
        lists[item.sortGroup].Add(&item);
}

void BM_DrawModels(benchmark::State& state) {
    HGrDevice device = Device();
    const GrDrawSceneHooks hooks = {QueueBenchModel, nullptr, nullptr, nullptr};
    // The hooks go in before the first draw and come out before this function returns, because the
    // structure is a local and later drawing must not reach the bench model's callback.
    GrDrawSetSceneHooks(&hooks);
    HGrModel model = HandleFromRec<HGrModel>(HandleCreate(new CBenchModel, "HGrModel", GR_KEY_MODEL));
    for (auto _ : state) {
        GrDevDrawModels(device, 1, &model, 0);
        GrDevFlush(device);
    }
    HandleClose(HandleRecOf(model));
    GrDrawSetSceneHooks(nullptr);
    state.SetItemsProcessed(int64_t(state.iterations()) * kDraws);
}

// Restarting from seed 9 on each call gives the library product and the plain loop identical
// inputs.
std::vector<GrMatrix> RandomMatrices(uint32_t count) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    std::vector<GrMatrix> out(count);
    for (GrMatrix& m : out) {
        for (auto& row : m.m)
            for (float& v : row)
                v = value(rng);
        m.flags = 1;
    }
    return out;
}

constexpr uint32_t kMatrices = 1024;

void BM_MatrixMultiply(benchmark::State& state) {
    const std::vector<GrMatrix> a = RandomMatrices(kMatrices), b = RandomMatrices(kMatrices);
    std::vector<GrMatrix> d(kMatrices);
    for (auto _ : state) {
        for (uint32_t i = 0; i < kMatrices; ++i)
            GrMatrixMultiply(&d[i], a[i], b[i]);
        benchmark::DoNotOptimize(d.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMatrices);
}

// The textbook form: 4 x 4 product with the implied last rows, loops over
// rows, columns and the inner index.
void PlainMultiply(GrMatrix* d, const GrMatrix& a, const GrMatrix& b) {
    // A matrix stores three rows, and the fourth is taken as 0, 0, 0, 1. So a's last column is
    // added to column 3 alone: x translations of 5 in a and 2 in b give 1 * 2 + 5 * 1 = 7. d must
    // be distinct from a and b, since its elements are written while both are still being read.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                const float bk = k < 3 ? b.m[k][c] : (c == 3 ? 1.0f : 0.0f);
                sum += a.m[r][k] * bk;
            }
            d->m[r][c] = sum;
        }
    }
    // Combines the flag bits of both inputs; the random matrices all carry 1, so the result here
    // is 1.
    d->flags = a.flags | b.flags;
}

void BM_MatrixPlainLoop(benchmark::State& state) {
    const std::vector<GrMatrix> a = RandomMatrices(kMatrices), b = RandomMatrices(kMatrices);
    std::vector<GrMatrix> d(kMatrices);
    for (auto _ : state) {
        for (uint32_t i = 0; i < kMatrices; ++i)
            PlainMultiply(&d[i], a[i], b[i]);
        benchmark::DoNotOptimize(d.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMatrices);
}

BENCHMARK(BM_QueueDrawRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyDrawRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawModels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatrixMultiply)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatrixPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_QueueDrawRecords", "BM_MemcpyDrawRecords");
    // Both sides handle 10,000 records per pass, so this sets sorting and batch writing against a
    // bare copy of as many draws.
    reporter.PrintSpeedRatio("BM_DrawModels", "BM_MemcpyDrawRecords");
    reporter.PrintSpeedRatio("BM_MatrixMultiply", "BM_MatrixPlainLoop");
    benchmark::Shutdown();
    return 0;
}
