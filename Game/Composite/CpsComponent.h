// One piece of a player composite: the composite id chosen for a component
// (face, hair, a body part, an armour piece, the cape emblem), the geometry
// that id gives the character's sex, whether that geometry lies over the
// base piece's, the piece's four textures (the main picture and its mask,
// the skin picture and its mask) from the texture cache, and the two colour
// adjustments (hair or dye, skin) they are painted with. A component owns
// its texture handles, so it is never copied.
#pragma once

#include <cstdint>

#include "Engine/Gr/GrTypes.h"
#include "Game/Const/ConstItem.h"

// Flags of a component.
enum : uint32_t {
    COMPOSITE_COMPONENT_COLOUR_A_MASKED = 0x1,  // colour A goes through the main picture's mask
    COMPOSITE_COMPONENT_COLOUR_B_MASKED = 0x2,  // colour B goes through the skin picture's mask
    COMPOSITE_COMPONENT_HALF = 0x8,
    COMPOSITE_COMPONENT_OVERLAY = 0x10,
    COMPOSITE_COMPONENT_PROVISIONAL = 0x20,  // << texture index: a provisional texture
};
// Texture slots of a component, in the order of the record's files after
// the geometry.
enum : unsigned {
    COMPOSITE_TEX_MAIN = 0,  // blit id 1
    COMPOSITE_TEX_MAIN_MASK = 1,
    COMPOSITE_TEX_SKIN = 2,  // blit id 0
    COMPOSITE_TEX_SKIN_MASK = 3,
    COMPOSITE_COMPONENT_TEXTURES = 4,
};

struct CompositeComponent {
    uint32_t id = 0;
    uint32_t geometry = 0;
    bool overlay = false;
    bool hasColourA = false, hasColourB = false;
    ConstColorAdjust colourA{}, colourB{};
    uint32_t flags = 0;
    unsigned fileBase = 0;  // 0 for sex 0, 5 for sex 1
    HGrTexture texture[COMPOSITE_COMPONENT_TEXTURES] = {};

    CompositeComponent() = default;
    ~CompositeComponent();
    CompositeComponent(const CompositeComponent&) = delete;
    CompositeComponent& operator=(const CompositeComponent&) = delete;

    // Takes the record of a composite id for a sex and gets its textures
    // (half-size ones at resolution 1, provisional ones while a file is not
    // downloaded); an id without a record leaves the component empty
    // (false). pending (may be null) tells whether a texture is provisional.
    bool SetId(uint32_t compositeId, unsigned sex, unsigned resolution = 0, bool* pending = nullptr);
    // Replaces provisional textures whose files have arrived; pending tells
    // whether any is left.
    void ReloadTextures(bool* pending);
    // Paints the piece into the composite textures of blit ids 0 and 1
    // (either may be null): the skin picture through colour B, the main
    // picture through colour A, each through its mask where the flags say.
    // Returns a bit per blit id painted into.
    uint32_t Paint(const HGrTexture composite[2], unsigned profession, unsigned sex, unsigned component,
                   unsigned resolution) const;
    void Clear();
    bool IsPending() const { return (flags >> 5) & 0xF; }
};
