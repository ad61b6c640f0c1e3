// The map view's fuzz steps (see GmMapCoverageFuzzTestUtil.h).
#include "Game/Ui/Game/Map/GmMapCoverageFuzzTestUtil.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Game/Map/GmMapFrontier.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapView.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(at < size ? data[at++] : 0) << (8 * i);
        return v;
    }
    uint8_t U8() { return at < size ? data[at++] : 0; }
    float F32() {
        const uint32_t bits = U32();
        float f;
        memcpy(&f, &bits, 4);
        return f;
    }
    // A value of map-unit scale most of the time, any float otherwise.
    float Coord() { return (U8() & 7) ? float(int32_t(U32() % 12000) - 2000) : F32(); }
};

uint32_t g_width = 0, g_height = 0;
std::vector<uint32_t> g_words;

// The frontier over the continent's towns lives across inputs: tracing it is
// by far the slowest step, and a fresh one per input spent most of each run
// on the same unchanged towns. An input's moves are undone after it, so every
// input starts from the towns alone, and the sides are only traced again
// when the towns differ from the last trace.
GmMapFrontier* g_frontier = nullptr;
std::vector<uint32_t> g_moved;

const GmMapViewWorld kHooks = {
    [](GmMapExplored* out) {
        if (g_words.empty())
            return false;
        *out = {g_width, g_height, g_words.data(), uint32_t(g_words.size())};
        return true;
    },
    nullptr,
};

void WriteChunk(uint32_t world, uint32_t x, uint32_t y, const uint8_t* bytes, size_t count) {
    const char16_t* path = world < WORLDS ? ConstWorldMapGetChunkFile(world, {x, y}) : nullptr;
    if (!path || count == 0)
        return;
    HFile file = FileOpenId(FileIdFromPath(path), FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
    if (!file)
        return;
    FileWrite(file, bytes, uint32_t(count));
    HandleClose(HandleRecOf(file));
}

}  // namespace

void GmMapCoverageFuzzInstall() {
    GmMapViewSetWorld(&kHooks);
    g_frontier = GmMapFrontierCreate(GM_MAP_FRONTIER_WORLD, nullptr);
}

void GmMapCoverageFuzzUninstall() {
    GmMapFrontierDestroy(g_frontier);
    g_frontier = nullptr;
    GmMapViewSetWorld(nullptr);
}

bool GmMapCoverageFuzzOneInput(HGrDevice device, const uint8_t* data, size_t size) {
    const uint32_t openBefore = GrModelLiveCount();
    GmMapFrontier* frontier = g_frontier;
    Reader in{data, size};
    const uint32_t world = in.U8() % 10;
    // The explored map: any size (mostly small), any bits, maybe short.
    g_width = in.U8() % 3 == 0 ? in.U32() : uint32_t(in.U8()) * 4;
    g_height = in.U8() % 3 == 0 ? in.U32() : uint32_t(in.U8()) * 4;
    const uint32_t wordCount = std::min<uint32_t>(in.U32() % 4096, uint32_t(size / 4 + 1));
    g_words.assign(wordCount, 0);
    for (uint32_t& w : g_words)
        w = in.U32();
    // A chunk picture of the next bytes.
    // The length word is read before the bytes left are counted: as one
    // expression the order of the two is the compiler's, and GCC counted
    // first, letting the picture run four bytes past the input.
    const uint32_t pictureWanted = in.U32() % 2048;
    const size_t pictureBytes = std::min<size_t>(pictureWanted, size - std::min(size, in.at));
    WriteChunk(world, 1, 1, data + in.at, pictureBytes);
    in.at += pictureBytes;

    GmMapView* view = GmMapViewCreate(world, in.U8() & 1, device);
    while (in.at < size) {
        switch (in.U8() % 10) {
            case 0: {
                const MathRect r = {in.Coord(), in.Coord(), in.Coord(), in.Coord()};
                GmMapViewSetVisibleRect(view, r);
                GmMapViewSetViewRect(view, r);
                break;
            }
            case 1: GmMapViewUpdateExplored(view, {in.Coord(), in.Coord(), in.Coord(), in.Coord()}); break;
            case 2: GmMapViewSetBoundsRect(view, {in.Coord(), in.Coord(), in.Coord(), in.Coord()}); break;
            case 3: GmMapViewSetAmount(view, in.F32()), GmMapViewSetTransparency(view, in.F32()); break;
            case 4: GmMapViewSetPlayerPosition(view, {in.Coord(), in.Coord()}); break;
            case 5:
                GmMapViewSetQuestMarker(view, int32_t(in.U32()), {in.Coord(), in.Coord()}, {in.Coord(), in.Coord()});
                break;
            case 6: GmMapViewUpdate(view, in.F32()); break;
            case 7: {
                const uint32_t rect[4] = {in.U32() % 8192, in.U32() % 8192, in.U32() % 8192, in.U32() % 8192};
                GmMapViewSetMissionRect(view, rect);
                GmMapViewSetTrailVisible(view, in.U8() & 1);
                break;
            }
            case 8: {
                const uint32_t id = in.U8();
                g_moved.push_back(id);
                GmMapFrontierSetPoint(frontier, id, in.U8() % 6, in.Coord(), in.Coord());
                break;
            }
            default: {
                GmMapViewDraw(view, device);
                GmMapViewDrawQuestMarker(view, device);
                GrDevFlush(device);
                GrDevEndFrame(device);
                break;
            }
        }
    }
    std::vector<HGrModel> models;
    GmMapFrontierCollectModels(frontier, &models);
    for (HGrModel m : models)
        GrModelClose(m);
    GrDevFlush(device);
    GrDevEndFrame(device);
    GmMapViewDestroy(view);
    RecDdiTakeCalls();
    // Back to the towns alone for the next input.
    for (uint32_t id : g_moved)
        GmMapFrontierSetPoint(frontier, id, GM_MAP_SIDE_NONE, 0, 0);
    g_moved.clear();
    GmMapFrontierUpdateControlPoints(frontier);
    return GrModelLiveCount() == openBefore;
}
