// The store's backdrop on the device: its five background models, each
// drawn at the alpha its weight gives, over the clear colour, and the
// textured panel behind the pages. The look (which model, which colour) is
// StoreBackdrop's; this draws it in the store frame's 3-D pass.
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
    // panel, in the frame's 3-D pass at its time.
    void Render(const StoreBackdrop& look, HGrDevice device, float seconds, FrameId frame);

    // Makes the models whose files have arrived since; on the frame tick,
    // outside drawing, where models may be made.
    void CreateArrivedModels();

    // For tests: how many models were made.
    unsigned ModelCount() const;

private:
    HModel m_models[STORE_BACKDROP_MODELS] = {};
    bool m_failed[STORE_BACKDROP_MODELS] = {};
    HGrModel m_quad = nullptr;
    std::vector<HGrModel> m_rendered;
};
