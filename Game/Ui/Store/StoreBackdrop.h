// The look of the store's backdrop: which of its five models is faded in,
// the clear colour drifting towards the colour of the state or of the item on
// show, the music key of that item, and the height of the panel behind the
// pages. The store frame applies it on every state change and shown item,
// steps it every frame tick and draws with what it gives.
#pragma once

#include "Base/Rtl/SmoothDamp.h"

#include <cstdint>
#include <optional>

constexpr unsigned STORE_BACKDROP_MODELS = 5;
// The model files, by model.
extern const uint32_t kStoreBackdropModelFiles[STORE_BACKDROP_MODELS];
constexpr uint32_t STORE_BACKDROP_QUAD_FILE = 200556;
// The music key the store leaves behind when it closes.
constexpr uint32_t STORE_MUSIC_KEY_LEAVE = 0xF1145736;

struct StoreLook {
    unsigned model;
    uint8_t blue, green, red;
};

class StoreBackdrop {
public:
    StoreBackdrop();

    // Sets the targets; returns the music key to play, if the look sets one.
    std::optional<uint32_t> Apply(uint32_t state, uint32_t shownItem);
    void Tick(float seconds);

    // ARGB: the current colour's components truncated, alpha 255.
    uint32_t ClearColor() const;
    // The model's alpha byte: weight × 0.4 × 255, truncated.
    uint8_t ModelAlpha(unsigned model) const;
    const SmoothDamp3& Colour() const { return m_colour; }
    const SmoothDamp& Weight(unsigned model) const { return m_weights[model]; }

private:
    SmoothDamp3 m_colour;  // blue, green, red
    SmoothDamp m_weights[STORE_BACKDROP_MODELS];
};

// The look of a state (the start page's look for a state without its own).
StoreLook StoreStateLook(uint32_t state);
// The look and music key of a shown item's group; nothing for an item in none.
std::optional<StoreLook> StoreItemLook(uint32_t index, uint32_t* musicKey);
// The height of the panel's top edge as a fraction of the paint rectangle's
// height (the panel's texture starts below the top bar in the category
// states); nothing in the states without a panel.
std::optional<float> StoreQuadTop(uint32_t state, float rectHeight);
