// Part combining: a 3-part composite of 20,000 vertices (three grids on
// their own bones, joined by seams along their shared edges) combined into
// one geometry, beside a memcpy of the same vertex bytes. Combining copies
// every vertex once and builds the index lists, groups and geosets around
// it; the target is within 20 times the copy.
#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Model/MdlCombine.h"
#include "bench/BenchRatio.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kFvf = GR_FVF_POSITION | GR_FVF_GROUP | GR_FVF_NORMAL | GR_FVF_TEXCOORD0;

// One grid part of nx x ny vertices on two bones (a row each half), its top
// row the seam with the part above (keys row, column) and its bottom row
// the seam with the part below.
struct Part {
    ModelGeometry geometry;
    std::vector<uint8_t> bytes;

    Part(uint32_t index, uint32_t nx, uint32_t ny) {
        const uint32_t stride = GrFvfStride(kFvf);
        const uint32_t vertices = nx * ny, quads = (nx - 1) * (ny - 1);
        const size_t vertexBytes = size_t(vertices) * stride, indexBytes = size_t(quads) * 12;
        const uint32_t seams = (index > 0 ? nx : 0) + (index < 2 ? nx : 0);
        bytes.assign(vertexBytes + indexBytes + 16 + 12 * size_t(seams), 0);
        uint8_t* v = bytes.data();
        for (uint32_t y = 0; y < ny; ++y)
            for (uint32_t x = 0; x < nx; ++x) {
                uint8_t* p = v + size_t(y * nx + x) * stride;
                const float pos[3] = {float(x), 0, float(index * (ny - 1) + y)};
                const float normal[3] = {0, -1, 0};
                const float uv[2] = {float(x) / float(nx), float(y) / float(ny)};
                memcpy(p, pos, 12);
                BytePutLe32(p + 12, y < ny / 2 ? 0 : 1);
                memcpy(p + 16, normal, 12);
                memcpy(p + 28, uv, 8);
            }
        uint8_t* idx = v + vertexBytes;
        uint32_t n = 0;
        for (uint32_t y = 0; y + 1 < ny; ++y)
            for (uint32_t x = 0; x + 1 < nx; ++x) {
                const uint32_t a = y * nx + x, b = a + 1, c = a + nx, d = c + 1;
                for (uint32_t i : {a, c, b, b, c, d})
                    BytePutLe16(idx + 2 * n++, uint16_t(i));
            }
        uint8_t* groups = idx + indexBytes;
        BytePutLe32(groups, 1);
        BytePutLe32(groups + 4, 1);
        BytePutLe32(groups + 8, 1 + 2 * index);
        BytePutLe32(groups + 12, 2 + 2 * index);
        uint8_t* seam = groups + 16;
        uint32_t s = 0;
        // Bottom row (ascending vertex numbers first), then the top row.
        if (index > 0)
            for (uint32_t x = 0; x < nx; ++x, ++s) {
                BytePutLe32(seam + 12 * s, x);
                BytePutLe32(seam + 12 * s + 4, index);
                BytePutLe32(seam + 12 * s + 8, x);
            }
        if (index < 2)
            for (uint32_t x = 0; x < nx; ++x, ++s) {
                BytePutLe32(seam + 12 * s, (ny - 1) * nx + x);
                BytePutLe32(seam + 12 * s + 4, index + 1);
                BytePutLe32(seam + 12 * s + 8, x);
            }
        ModelGeoset geo{};
        geo.indexCount = geo.lodIndexCount[0] = geo.lodIndexCount[1] = n;
        for (auto& list : geo.indices)
            list = reinterpret_cast<const uint16_t*>(idx);
        geo.vertexCount = vertices;
        geo.vertexFormat = kFvf;
        geo.stride = stride;
        geo.groupCount = 2;
        geo.transformIndexCount = 2;
        geo.seamCount = seams;
        geo.vertices = v;
        geo.groupTransforms = groups;
        geo.transformIndices = groups + 8;
        geo.seams = seam;
        geometry.m_name = u"/bench/part.mdl";
        geometry.m_geoHdrs = {geo};
        geometry.m_geoCount = 1;
        geometry.m_baseTexNames = {u"skin.dds"};
        geometry.m_layeredMtls = {{0, 0, 1, 0, 0, 0, 0}};
        geometry.m_shaders = {ModelShader{6, 0, 0, 0, 0, 0, 0}};
    }
};

struct Composite {
    std::unique_ptr<Part> parts[3];
    ModelSkeleton skeleton;
    size_t vertexBytes = 0;

    Composite() {
        for (uint32_t i = 0; i < 3; ++i) {
            parts[i] = std::make_unique<Part>(i, 100, 67);  // 3 x 6,700 vertices
            vertexBytes += size_t(parts[i]->geometry.m_geoHdrs[0].vertexCount) * parts[i]->geometry.m_geoHdrs[0].stride;
        }
        skeleton.m_name = u"/bench/skeleton.mdl";
        skeleton.m_skeletonFlags = MODEL_SKELETON_FLAG_COMPOSITED;
        skeleton.m_data.assign(7 * 16, 0);
        for (uint32_t t = 1; t < 7; ++t)
            BytePutLe32(&skeleton.m_data[16 * t + 12], t);  // a chain
        skeleton.m_geoAnimCount = 7;
        skeleton.m_transformIndex = skeleton.m_data.data();
        skeleton.m_keyBlocks.assign(7, nullptr);
    }
};

const Composite& Input() {
    static const Composite composite;
    return composite;
}

void BM_MdlCombine(benchmark::State& state) {
    const Composite& c = Input();
    ModelGeometry* parts[3] = {&c.parts[0]->geometry, &c.parts[1]->geometry, &c.parts[2]->geometry};
    const HGrTexture blit[6] = {};
    for (auto _ : state) {
        ModelSkeleton copy = c.skeleton;
        ModelGeometry dest;
        uint32_t results[3];
        ModelCombineGeometry(&dest, 3, parts, &copy, blit, results);
        benchmark::DoNotOptimize(dest.m_data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.vertexBytes));
}
BENCHMARK(BM_MdlCombine)->Unit(benchmark::kMicrosecond);

void BM_MemcpyVertices(benchmark::State& state) {
    const Composite& c = Input();
    std::vector<uint8_t> out(c.vertexBytes);
    for (auto _ : state) {
        size_t at = 0;
        for (const auto& part : c.parts) {
            const ModelGeoset& geo = part->geometry.m_geoHdrs[0];
            const size_t bytes = size_t(geo.vertexCount) * geo.stride;
            memcpy(out.data() + at, geo.vertices, bytes);
            at += bytes;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.vertexBytes));
}
BENCHMARK(BM_MemcpyVertices)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Above 0.05 meets the target (combining within 20 times the copy).
    reporter.PrintSpeedRatio("BM_MdlCombine", "BM_MemcpyVertices");
    benchmark::Shutdown();
    return 0;
}
