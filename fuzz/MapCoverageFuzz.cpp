// The world map view on the recording back-end under outside input:
// explored maps of any size (mismatched with the satellite picture
// included) and any bits, explored-update rectangles, visible and drawn
// rectangles, zoom blends and points of any value, chunk picture bytes, and
// frontier towns at any positions with any owners. No abort, no leak.
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Str.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Game/Map/GmMapFrontier.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapView.h"
#include "FuzzTempFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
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

const GmMapViewWorld kHooks = {
    [](GmMapExplored* out) {
        if (g_words.empty())
            return false;
        *out = {g_width, g_height, g_words.data(), uint32_t(g_words.size())};
        return true;
    },
    nullptr,
};

HGrDevice Device() {
    static HGrDevice s_device = [] {
        GrDdiSetEntry(DDI_INTERFACE_GLES3, RecDdiExecute);
        HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
        GrModelInstall();
        GrTextureSetFetcher([](uint32_t) { return GR_FETCH_OFF; });
        const std::string folder = FuzzTempFolder("hm-mapfuzz");
        const std::string path = folder + "/Hm.dat";
        FuzzTempRemember(path);
        std::u16string wide(path.begin(), path.end());
        HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        if (!archive)
            abort();
        FileSetDefaultArchive(archive);
        HandleClose(HandleRecOf(archive));
        GmMapViewSetWorld(&kHooks);
        return device;
    }();
    return s_device;
}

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HGrDevice device = Device();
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
    const size_t pictureBytes = std::min<size_t>(in.U32() % 2048, size - std::min(size, in.at));
    WriteChunk(world, 1, 1, data + in.at, pictureBytes);
    in.at += pictureBytes;

    GmMapView* view = GmMapViewCreate(world, in.U8() & 1, device);
    GmMapFrontier* frontier = GmMapFrontierCreate(GM_MAP_FRONTIER_WORLD, nullptr);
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
            case 8:
                GmMapFrontierSetPoint(frontier, in.U8(), in.U8() % 6, in.Coord(), in.Coord());
                break;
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
    GmMapFrontierDestroy(frontier);
    GmMapViewDestroy(view);
    RecDdiTakeCalls();
    if (GrModelLiveCount() != 0)
        abort();
    return 0;
}
