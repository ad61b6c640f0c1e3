// The store backdrop's look and springs.
#include "Game/Ui/Store/StoreBackdrop.h"

#include "Game/Ui/Store/StoreState.h"

const uint32_t kStoreBackdropModelFiles[STORE_BACKDROP_MODELS] = {193159, 193156, 296983, 272066, 200569};

namespace {

constexpr float kColourSmoothTime = 1.0f;
constexpr float kWeightSmoothTime = 0.25f;
constexpr float kModelOpacity = 0.4f;
constexpr float kCategoryTopBar = 105.0f;

}  // namespace

StoreLook StoreStateLook(uint32_t state) {
    switch (state) {
        case STORE_STATE_CHECKOUT: return {0, 4, 16, 97};
        case STORE_STATE_CONFIRMATION: return {4, 95, 66, 22};
        case STORE_STATE_GET_CATALOG: return {0, 0, 51, 153};
        case STORE_STATE_PROMO: return {2, 60, 25, 39};
        case STORE_STATE_STORE_CAMPAIGN: return {1, 95, 66, 22};
        case STORE_STATE_STORE_UPGRADE: return {4, 37, 75, 43};
        case STORE_STATE_DISPLAY:
        default: return {0, 77, 37, 26};
    }
}

std::optional<StoreLook> StoreItemLook(uint32_t index, uint32_t* musicKey) {
    auto in = [index](uint32_t first, uint32_t last) { return index >= first && index <= last; };
    if (in(0, 6) || index == 27 || in(31, 36) || in(43, 48)) {
        *musicKey = 0xA916DEDA;
        return StoreLook{0, 4, 16, 97};
    }
    if (in(7, 13) || index == 28) {
        *musicKey = 0x41BDBC26;
        return StoreLook{1, 95, 66, 22};
    }
    if (in(14, 15) || index == 29) {
        *musicKey = 0x6838B489;
        return StoreLook{3, 113, 63, 106};
    }
    if (in(16, 17)) {
        *musicKey = 0xF1145736;
        return StoreLook{2, 60, 25, 39};
    }
    return std::nullopt;
}

std::optional<float> StoreQuadTop(uint32_t state, float rectHeight) {
    if (state == STORE_STATE_PROMO || state == STORE_STATE_DISPLAY)
        return std::nullopt;
    const bool category = state == STORE_STATE_STORE_CAMPAIGN || state == STORE_STATE_STORE_UPGRADE;
    if (!category || !(rectHeight > 0))
        return 1.0f;
    return 1.0f - kCategoryTopBar / rectHeight;
}

StoreBackdrop::StoreBackdrop() {
    m_colour = {kColourSmoothTime, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    for (SmoothDamp& weight : m_weights)
        weight = {kWeightSmoothTime, 0, 0, 0};
}

std::optional<uint32_t> StoreBackdrop::Apply(uint32_t state, uint32_t shownItem) {
    StoreLook look = StoreStateLook(state);
    std::optional<uint32_t> music;
    if (state != STORE_STATE_DISPLAY) {
        uint32_t key = 0;
        if (const std::optional<StoreLook> item = StoreItemLook(shownItem, &key)) {
            look = *item;
            music = key;
        }
    }
    m_colour.target[0] = look.blue;
    m_colour.target[1] = look.green;
    m_colour.target[2] = look.red;
    for (unsigned k = 0; k < STORE_BACKDROP_MODELS; ++k)
        m_weights[k].target = k == look.model ? 1.0f : 0.0f;
    return music;
}

void StoreBackdrop::Tick(float seconds) {
    SmoothDamp3Step(&m_colour, seconds);
    for (SmoothDamp& weight : m_weights)
        SmoothDampStep(&weight, seconds);
}

namespace {

uint32_t Byte(float value) {
    // Truncated as the colour is stored; a value the spring has pushed out
    // of 0..255 is held at the edge.
    if (!(value > 0))
        return 0;
    return value >= 255 ? 255 : uint32_t(value);
}

}  // namespace

uint32_t StoreBackdrop::ClearColor() const {
    return 0xFF000000u | Byte(m_colour.value[2]) << 16 | Byte(m_colour.value[1]) << 8 | Byte(m_colour.value[0]);
}

uint8_t StoreBackdrop::ModelAlpha(unsigned model) const {
    if (model >= STORE_BACKDROP_MODELS)
        return 0;
    return uint8_t(Byte(m_weights[model].value * kModelOpacity * 255));
}
