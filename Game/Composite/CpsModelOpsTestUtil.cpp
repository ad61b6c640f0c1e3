// The recording model layer (see CpsModelOpsTestUtil.h).
#include "Game/Composite/CpsModelOpsTestUtil.h"

#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrTexture.h"

namespace {

// Stands in for the model layer with records in a map, keyed by made-up handle values, and notes
// what each table function was asked to do. The table's functions all work on one installed
// recorder, so it must be installed before a call and stay alive until it is replaced. Handles are
// looked up through TestCompositeModelOf, which answers an unknown one with a scratch record and
// counts it. Textures are real handles: a model clones what it is given and releases its clones
// when its last reference is closed.
TestCompositeRecorder* s_rec = nullptr;
TestCompositeModel s_stray;

HModel Make(uint32_t file, bool composite) {
    // Handles step by 0x10 from the recorder's counter (0x1010 first, then 0x1020) and are not
    // reused after a close, so a stale handle stays recognisable as stray.
    const uintptr_t id = s_rec->next += 0x10;
    TestCompositeModel m;
    m.file = file;
    m.composite = composite;
    s_rec->models[id] = m;
    return reinterpret_cast<HModel>(id);
}

TestCompositeModel& Of(HModel model) {
    return TestCompositeModelOf(model);
}

const CompositeModelOps kRecordingOps = {
    [](uint32_t file, const MathVec3&, uint32_t, const HGrTexture* blits) {
        HModel model = Make(file, false);
        // A null array skips the loop and leaves the slots null. Cloning lets the caller close its
        // own handles straight after creation.
        for (uint32_t i = 0; blits && i < MODEL_NUM_TEX_BLITIDS; ++i)
            Of(model).blits[i] = blits[i] ? GrTextureClone(blits[i]) : nullptr;
        return model;
    },
    [](uint32_t file, const MathVec3&, uint32_t, const HGrTexture* blits) {
        HModel model = Make(file, true);
        for (uint32_t i = 0; blits && i < MODEL_NUM_TEX_BLITIDS; ++i)
            Of(model).blits[i] = blits[i] ? GrTextureClone(blits[i]) : nullptr;
        return model;
    },
    [](HModel model, uint32_t count, const uint32_t ids[], uint32_t results[]) {
        // A new list replaces the model's former one, while combines keeps the lists of all calls
        // in order.
        Of(model).geometry.assign(ids, ids + count);
        s_rec->combines.push_back(Of(model).geometry);
        // Distinct results by position (0x100, 0x101, 0x102 for three files) let a test tell which
        // list entry a class flag came from.
        if (results)
            for (uint32_t i = 0; i < count; ++i)
                results[i] = 0x100 + i;
    },
    [](HModel model) {
        // The same handle comes back with a higher count, so a duplicated model needs two closes
        // before its record goes.
        ++Of(model).refs;
        return model;
    },
    [](HModel model) {
        // Tested before the count is touched: the scratch record starts with one reference, so a
        // stray close would look like a last one.
        if (!TestCompositeModelIsOpen(model)) {
            ++s_rec->strayCalls;
            return;
        }
        if (--Of(model).refs == 0) {
            for (HGrTexture texture : Of(model).blits)
                if (texture)
                    GrTextureClose(texture);
            s_rec->models.erase(reinterpret_cast<uintptr_t>(model));
        }
    },
    [](HModel model, float scale) { Of(model).scale = scale; },
    [](HModel model) { return Of(model).scale; },
    [](HModel model) { return Of(model).headerScale; },
    [](HModel model, uint32_t, float* radius, float* top, float* bottom) {
        *radius = 1;
        *top = Of(model).height;
        *bottom = 0;
    },
    [](HModel parent, uint32_t key, HModel child) {
        Of(parent).links[key] = reinterpret_cast<uintptr_t>(child);
        return true;
    },
    [](HModel parent, uint32_t key, HModel) { Of(parent).links.erase(key); },
    [](HModel) { return 1; },
    [](HModel model) { return Of(model).file; },
    [](HModel, uint32_t) {},
    [](uint32_t file) { return s_rec->files.count(file) != 0; },
    [] { return true; },
    [](uint32_t file, uint32_t, HGrTexture* picture, HGrTexture* mask) {
        s_rec->pictureRequests.push_back(file);
        // Hands out another reference to the stored texture, which the receiver must close; a file
        // without an entry gives null.
        auto New = [](const std::map<uint32_t, HGrTexture>& from, uint32_t key) {
            auto found = from.find(key);
            return found == from.end() ? nullptr
                                       : HandleFromRec<HGrTexture>(HandleDuplicate(HandleRecOf(found->second)));
        };
        *picture = New(s_rec->pictures, file);
        *mask = New(s_rec->masks, file);
    },
    [] {
        return s_rec->envCube ? HandleFromRec<HGrTexture>(HandleDuplicate(HandleRecOf(s_rec->envCube))) : nullptr;
    },
    [](HModel model, uint32_t slot, HGrTexture texture) {
        if (slot >= MODEL_NUM_TEX_BLITIDS || !TestCompositeModelIsOpen(model)) {
            ++s_rec->strayCalls;
            return;
        }
        TestCompositeModel& m = Of(model);
        if (m.blits[slot])
            GrTextureClose(m.blits[slot]);
        m.blits[slot] = texture ? GrTextureClone(texture) : nullptr;
        ++m.blitHandovers[slot];
    },
    [](HModel model, uint32_t slot) -> HGrTexture {
        if (slot >= MODEL_NUM_TEX_BLITIDS || !TestCompositeModelIsOpen(model)) {
            ++s_rec->strayCalls;
            return nullptr;
        }
        HGrTexture texture = Of(model).blits[slot];
        return texture ? GrTextureClone(texture) : nullptr;
    },
    [](uint32_t file) -> HGrTexture {
        // Noted before the lookup, so a request for a missing file counts too.
        s_rec->textureRequests.push_back(file);
        auto found = s_rec->textures.find(file);
        return found == s_rec->textures.end() ? nullptr : GrTextureClone(found->second);
    },
};

void RecordPainted(unsigned blitId, unsigned component, const CompositeRect& painted) {
    s_rec->painted[blitId].emplace_back(component, painted);
}

}  // namespace

const CompositeModelOps& TestCompositeRecordingOps() {
    return kRecordingOps;
}

void TestCompositeRecorderInstall(TestCompositeRecorder* recorder) {
    s_rec = recorder;
    CompositeSetModelOps(recorder ? &kRecordingOps : nullptr);
    CompositeSetPaintListener(recorder ? RecordPainted : nullptr);
}

bool TestCompositeModelIsOpen(HModel model) {
    return s_rec && s_rec->models.count(reinterpret_cast<uintptr_t>(model)) != 0;
}

TestCompositeModel& TestCompositeModelOf(HModel model) {
    auto found = s_rec->models.find(reinterpret_cast<uintptr_t>(model));
    if (found != s_rec->models.end())
        return found->second;
    ++s_rec->strayCalls;
    // Reset on each stray call so that values written through an earlier stray handle do not show
    // up; the returned reference is shared by all stray handles.
    s_stray = TestCompositeModel{};
    return s_stray;
}
