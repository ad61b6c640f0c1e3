// A recording model layer for the composite module's tests and its fuzz
// target: models are numbers, and each keeps what was asked of it (its file,
// whether it was made as a composite, its scale, the geometry list it was
// given, what is linked where), so that a test can see which files a
// composite combines and links without loading any model file.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlInst.h"
#include "Game/Composite/CpsModelOps.h"
#include "Game/Composite/CpsTex.h"

struct TestCompositeModel {
    uint32_t file = 0;
    bool composite = false;
    float scale = 1.0f;
    float headerScale = 1.0f;
    float height = 72.0f;
    int refs = 1;
    std::vector<uint32_t> geometry;
    std::map<uint32_t, uintptr_t> links;  // key -> child
    // The blit textures it holds, as the model layer holds them: its own
    // clone of what it was made with (as a composite or a plain model) or
    // last handed (closed with the model),
    // so that a test reads what the figure would draw; and how often each
    // slot was handed a texture after creation.
    HGrTexture blits[MODEL_NUM_TEX_BLITIDS] = {};
    unsigned blitHandovers[MODEL_NUM_TEX_BLITIDS] = {};
};

struct TestCompositeRecorder {
    std::map<uintptr_t, TestCompositeModel> models;  // open models
    uintptr_t next = 0x1000;
    std::set<uint32_t> files;  // what the archive holds
    std::vector<std::vector<uint32_t>> combines;
    // Interface pictures and masks of model files (the recorder keeps its
    // references; each request gets new ones), and the files asked for.
    std::map<uint32_t, HGrTexture> pictures, masks;
    std::vector<uint32_t> pictureRequests;
    // Texture files loadTexture reads (each request gets a clone, which
    // shares the pixels until changed), and the files asked for.
    std::map<uint32_t, HGrTexture> textures;
    std::vector<uint32_t> textureRequests;
    // What loadEnvCube hands out (a new reference each time; null: none).
    HGrTexture envCube = nullptr;
    // A call on a model that is not open (a composite using a model it
    // closed, or one it never had). Counted rather than thrown, so that the
    // fuzz target can report it.
    unsigned strayCalls = 0;
    // Every rectangle painted into a composite texture, in order, per blit
    // id: the component and the rectangle in texels of the texture.
    std::map<unsigned, std::vector<std::pair<unsigned, CompositeRect>>> painted;
};

// The table that records into the installed recorder.
const CompositeModelOps& TestCompositeRecordingOps();
// Installs the recorder as the composite module's model layer and the
// listener of what is painted (null: the real layer again, nobody told).
// One at a time.
void TestCompositeRecorderInstall(TestCompositeRecorder* recorder);
// The record of an open model; a stray handle gets a scratch record and is
// counted in strayCalls.
TestCompositeModel& TestCompositeModelOf(HModel model);
bool TestCompositeModelIsOpen(HModel model);
