// The two-dimensional bit array (see BitArray2d.h).
#include "Engine/Services/BitArray2d.h"

#include "Base/Rtl/Assert.h"

namespace {

// Finds, adds and widens word columns in a linked chain, where layer 0 is the array itself. The
// accessors reach a layer through Layer, which asserts when the chain is too short, so
// BitArray2dEnsureLayers has to come first.
const BitArray2dLayer* Layer(const BitArray2d* array, uint32_t k) {
    const BitArray2dLayer* layer = array;
    for (uint32_t i = 0; i < k && layer; ++i)
        layer = layer->next.get();
    ASSERTMSG(layer, "array");
    return layer;
}

}  // namespace

// The pointer goes stale when BitArray2dEnsureRows grows this layer, as the vector may move its
// words.
uint32_t* BitArray2dGetLayer(BitArray2d* array, uint32_t k) {
    return const_cast<BitArray2dLayer*>(Layer(array, k))->words.data();
}

uint32_t BitArray2dLayerWords(const BitArray2d* array, uint32_t k) {
    return uint32_t(Layer(array, k)->words.size());
}

void BitArray2dEnsureLayers(BitArray2d* array, uint32_t k) {
    BitArray2dLayer* layer = array;
    for (uint32_t i = 0; i < k; ++i) {
        if (!layer->next) {
            layer->next = std::make_unique<BitArray2dLayer>();
            // Sized from the first layer, so a new column covers the same rows.
            layer->next->words.assign(array->words.size(), 0);
        }
        layer = layer->next.get();
    }
}

void BitArray2dEnsureRows(BitArray2d* array, uint32_t row) {
    for (BitArray2dLayer* layer = array; layer; layer = layer->next.get())
        if (layer->words.size() <= row)
            layer->words.resize(size_t(row) + 1, 0);
}
