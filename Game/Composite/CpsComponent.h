// One piece of a player composite: the composite id chosen for a component
// (face, hair, a body part, an armour piece, the cape emblem), the geometry
// that id gives the character's sex, whether that geometry lies over the
// base piece's, and the two colour adjustments (hair or dye, skin) its
// textures are painted with.
#pragma once

#include <cstdint>

#include "Game/Const/ConstItem.h"

struct CompositeComponent {
    uint32_t id = 0;
    uint32_t geometry = 0;
    bool overlay = false;
    bool hasColourA = false, hasColourB = false;
    ConstColorAdjust colourA{}, colourB{};

    // Takes the record of a composite id for a sex; an id without a record
    // leaves the component empty (false).
    bool SetId(uint32_t compositeId, unsigned sex);
    void Clear() { *this = CompositeComponent{}; }
};
