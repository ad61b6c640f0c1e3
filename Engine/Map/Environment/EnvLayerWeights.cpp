// The per-key weight lists of the sky and the cloud layers.
#include "Engine/Map/Environment/EnvLayerWeights.h"

void EnvLayerWeightsAdd(EnvLayerWeights* list, int32_t key, float weight) {
    for (unsigned i = 0; i < list->entries.Count(); ++i)
        if (list->entries[i].key == key) {
            list->entries[i].weight += weight;
            return;
        }
    list->entries.Add({key, weight});
}

void EnvLayerWeightsScale(EnvLayerWeights* list, float total) {
    const float scale = 1.0f / total;
    for (unsigned i = 0; i < list->entries.Count(); ++i)
        list->entries[i].weight *= scale;
}

float EnvLayerWeightsGet(const EnvLayerWeights& list, int32_t key) {
    for (unsigned i = 0; i < list.entries.Count(); ++i)
        if (list.entries[i].key == key)
            return list.entries[i].weight;
    return 0.0f;
}
