// The weights the zone blending hands the sky and the cloud layers each
// frame: one entry per record key (a zone's index, or -1 for the global
// record), in the order the keys first came. The sky and the clouds show the
// heaviest of them.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstdint>

struct EnvLayerWeight {
    int32_t key;
    float weight;
};

struct EnvLayerWeights {
    TArray<EnvLayerWeight> entries{8};
};

// Adds the weight to the key's entry, or appends {key, weight}.
void EnvLayerWeightsAdd(EnvLayerWeights* list, int32_t key, float weight);
// Multiplies every weight by 1 / total.
void EnvLayerWeightsScale(EnvLayerWeights* list, float total);
// Orders the entries by weight, largest first (entries of equal weight keep
// their order, so the same layers are chosen on every run); past `keep`
// entries only the first `keep` stay, scaled to sum to 1.
void EnvLayerWeightsKeepHeaviest(EnvLayerWeights* list, uint32_t keep);
// The key's weight, 0 when it has no entry.
float EnvLayerWeightsGet(const EnvLayerWeights& list, int32_t key);
