// The store's backdrop on the device: its five background models, each
// drawn at the alpha its weight gives, over the clear colour, and the
// textured panel behind the pages. The look (which model, which colour) is
// StoreBackdrop's; this draws it in the store frame's 3-D pass.
//
// The backdrop mostly stands still, and on a software rasteriser its
// translucent models and panel are most of a frame. Every pass poses the
// models and takes a fingerprint of what decides the picture (clear colour,
// alphas, panel, window size, the models' readiness and every posed part's
// transforms); once it has stayed the same for a few passes, a pass over the
// whole window has the device keep the picture it drew, and every pass with
// that fingerprint puts the kept picture back instead of drawing
// (GrDevKeepWindowPicture).
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlInst.h"
#include "Game/Ui/Store/StoreBackdrop.h"

#include <cstdint>
#include <vector>

// The camera: 75 degrees of vertical view, looking from 60 units before the
// models along +x, up is -z.
constexpr float STORE_BACKDROP_FOV = 1.3089970f;
constexpr float STORE_BACKDROP_FAR = 1000.0f;
// Model creation flags.
constexpr uint32_t STORE_BACKDROP_MODEL_FLAGS = 130;

class StoreBackdropScene {
public:
    // Creates the five models from their files; a file the archive lacks is
    // fetched through the store's file cache and its model made once it has
    // arrived (a file that makes no model is left out, with a log line).
    StoreBackdropScene();
    ~StoreBackdropScene();
    StoreBackdropScene(const StoreBackdropScene&) = delete;
    StoreBackdropScene& operator=(const StoreBackdropScene&) = delete;

    // The panel for the state and a frame this tall: released, then built
    // again unless the state has none (StoreQuadTop).
    void RebuildQuad(uint32_t state, float frameHeight);
    bool HasQuad() const { return m_quad != nullptr; }
    // Every model with its alpha (weight 0 is drawn at alpha 0), then the
    // panel, in the frame's 3-D pass at its time; or the picture the device
    // kept of them. wholeWindow: the pass's viewport is the whole window (a
    // picture is kept only then).
    void Render(const StoreBackdrop& look, HGrDevice device, float seconds, FrameId frame, bool wholeWindow);
    // For tests: whether the last pass put the kept picture back.
    bool PutKeptPicture() const { return m_putKept; }

    // Makes the models whose files have arrived since; on the frame tick,
    // outside drawing, where models may be made.
    void CreateArrivedModels();

    // For tests: how many models were made.
    unsigned ModelCount() const;

private:
    // Poses the models for the pass; returns the fingerprint of what decides
    // the picture.
    uint64_t Pose(const StoreBackdrop& look, HGrDevice device, float seconds);
    void DrawPosed(HGrDevice device);

    HModel m_models[STORE_BACKDROP_MODELS] = {};
    bool m_failed[STORE_BACKDROP_MODELS] = {};
    HGrModel m_quad = nullptr;
    float m_quadTop = -1.0f;  // the panel's top (StoreQuadTop), -1 without one
    std::vector<HGrModel> m_rendered[STORE_BACKDROP_MODELS];
    uint64_t m_lastPrint = 0;
    unsigned m_samePasses = 0;  // passes in a row with m_lastPrint
    uint64_t m_keptPrint = 0;     // the picture the device keeps (0: none)
    uint64_t m_refusedPrint = 0;  // the picture the device would not keep
    bool m_putKept = false;
};
