// The per-key weight lists of the sky and the cloud layers.
#include "Engine/Map/Environment/EnvLayerWeights.h"

#include <algorithm>

// Keeps a short list of keyed weights, searched from the front, in which a key has one entry.
// Repeated adds are summed, so {3, 0.25} followed by {3, 0.5} leaves {3, 0.75}. Reducing the list
// sorts it, cuts its tail and rescales what is left.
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

void EnvLayerWeightsKeepHeaviest(EnvLayerWeights* list, uint32_t keep) {
    EnvLayerWeight* begin = list->entries.Ptr();
    std::stable_sort(begin, begin + list->entries.Count(),
                     [](const EnvLayerWeight& a, const EnvLayerWeight& b) { return a.weight > b.weight; });
    // A list that already fits is still sorted, but its weights are not rescaled.
    if (list->entries.Count() <= keep)
        return;
    list->entries.ShrinkCount(keep);
    // With weights 0.5, 0.3 and 0.2 and keep 2, the sum is 0.8 and the entries become 0.625 and
    // 0.375.
    float sum = 0.0f;
    for (unsigned i = 0; i < keep; ++i)
        sum += list->entries[i].weight;
    EnvLayerWeightsScale(list, sum);
}
