// Model files over time: a fuzzed expanded model is created as an instance,
// placed, given a sequence and a linked sword, and updated and drawn for 60
// frames on the recording back-end, with its sound events going to a table
// that only counts them. Whatever the bytes, nothing may crash, hang or grow
// without bound; the instance and its data go away at the end.
#include "MdlFuzzSeeds.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Model/MdlInstSound.h"

namespace {

constexpr uint32_t kFuzzId = 0x100779;
constexpr uint32_t kSwordId = 0x100461;
HGrDevice s_device;
uint32_t s_sounds;

void* PlayAt(const char16_t*, uint32_t, const MathVec3&, float) {
    ++s_sounds;
    return &s_sounds;
}
bool SetPosition(void*, const MathVec3&) {
    return (s_sounds & 3) != 0;
}
void SetValue(void*, uint32_t, uint32_t) {}
void Close(void*) {}
const MdlSoundOps kSounds = {PlayAt, SetPosition, SetValue, Close};

std::u16string IdPath(uint32_t id) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(id, path);
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    mdlfuzz::MakeArchive();
    mdlfuzz::StoreFixtures();
    std::vector<std::vector<uint8_t>> seeds;
    for (const ContentModel& model : mdlfuzz::Fixtures())
        seeds.push_back(mdlfuzz::ReadStream(model.fileId, MODEL_STREAM_EXPANDED));
    mdlfuzz::WriteSeeds(*argc, *argv, seeds);
    GrDdiSetEntry(DDI_INTERFACE_GLES3, RecDdiExecute);
    s_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    GrModelInstall();
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 5000, 1, GR_PERSPECTIVE_VERTICAL);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformTranslate(GR_TRANSFORM_VIEW, {0, 0, 200});
    MdlSoundSetOps(&kSounds);
    ModelSetView(0, -200, 0, 0, 1, 0);
    RecDdiTakeLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mdlfuzz::WriteStream(kFuzzId, MODEL_STREAM_EXPANDED, std::vector<uint8_t>(data, data + size));
    ModelSetClock(0);  // each input replays alike
    const uint8_t pick = size ? data[size / 2] : 0;
    const std::u16string path = IdPath(kFuzzId), sword = IdPath(kSwordId);
    HModel model = ModelCreate(path.c_str(), {0, 0, 0}, pick & 0x38, nullptr);
    ModelSetPosition(model, {1, 2, 3}, {0, 1, 0}, {0, 0, -1});
    std::vector<uint32_t> ids;
    ModelGetSequenceIds(model, &ids);
    if (!ids.empty())
        ModelPlaySequence(model, pick % ids.size(), pick & 0x7);
    std::vector<uint32_t> keys;
    ModelGetActionPointKeys(model, &keys);
    HModel child = ModelCreateSimple(sword.c_str(), {0, 0, 0});
    if (!keys.empty())
        ModelLink(model, keys[pick % keys.size()], child, pick & 0x1e);
    ModelClose(child);
    if (ids.size() > 1)
        ModelPlayOverlay(model, ids[1], 0.5f, 0);
    for (int frame = 0; frame < 60; ++frame) {
        ModelTick(1.0f / 60);
        std::vector<HGrModel> list;
        ModelUpdateRender(model, 1.0f / 60, &list, frame % 7 == 3 ? 0x4 : 0);
        if (frame == 20 && ids.size() > 2)
            ModelPlaySequence(model, 2, 0);
        for (HGrModel m : list)
            GrModelCaptureTransform(m);
        if (!list.empty())
            GrDevDrawModels(s_device, uint32_t(list.size()), list.data(), 0);
        GrDevFlush(s_device);
        RecDdiTakeLines();
    }
    ModelClose(model);
    ModelShutdown();
    ModelDataShutdown();
    RecDdiReset();  // the recorder keeps every call until then
    return 0;
}
