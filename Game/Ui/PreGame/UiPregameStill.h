// Keeps the pre-game scene's picture while nothing in it moves: the scene's
// passes (the figure, the bloom and the other effects) are most of a frame
// on a software rasteriser, and on the select screen the scene mostly
// stands still. The scene's frames are compared as they are drawn; once
// two in a row come out the same as the one before, the picture is kept
// (PostProcKeepFrame) and drawn again instead of the scene, which is drawn
// whole again four times a second to see whether it still looks the same
// (a texture that arrived, an animation that began). Anything the scene
// knows to change (a gliding camera, the models drawn, the screen's size)
// drops the picture at once. A figure that keeps moving is compared only every
// eighth frame. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Gr/GrTypes.h"

// What the scene knows of a frame before drawing it.
struct UiPregameStillInputs {
    bool cameraMoving;  // the camera glides (its last creep is compared)
    uint32_t width;
    uint32_t height;
    const HGrModel* models;
    uint32_t modelCount;
    const HGrModel* overlay;
    uint32_t overlayCount;
};

class UiPregameStill {
public:
    // True when the kept picture was drawn for this frame (the scene is
    // not drawn); false when the scene must be drawn and then passed to
    // AfterDraw.
    bool DrawKept(const UiPregameStillInputs& inputs, float seconds);
    // After the scene was drawn through the post-processing chain (the back
    // buffer holds it and nothing else yet).
    void AfterDraw(HGrDevice device);
    // Lets the picture go (the scene ends, or draws another way).
    void Drop();

    bool IsKept() const { return m_kept; }

private:
    uint64_t m_inputs = 0;
    uint32_t m_width = 0, m_height = 0;
    std::vector<uint32_t> m_picture, m_next;
    unsigned m_sameCount = 0;
    unsigned m_checksSkipped = 0;
    float m_keptSeconds = 0.0f;
    bool m_kept = false;
};
