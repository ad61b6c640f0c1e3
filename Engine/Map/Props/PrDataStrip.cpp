// The stripped Props payload's writer (see PrDataStrip.h).
#include "Engine/Map/Props/PrDataStrip.h"

#include "Engine/Map/Props/PrApi.h"

#include <cstring>

namespace {

// Packs a payload into one byte vector in a single forward pass, so each count goes out before the
// items it counts. The Put helpers append to the same vector and shift values out low byte first,
// which gives the same bytes whatever the host's byte order.
void Put16(std::vector<uint8_t>* out, uint16_t v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(v >> (8 * i)));
}

void PutF(std::vector<uint8_t>* out, float f) {
    uint32_t u;
    // Carries the bit pattern over unchanged; a cast to an integer would drop the fraction.
    memcpy(&u, &f, 4);
    Put32(out, u);
}

}  // namespace

std::vector<uint8_t> PrDataWriteStripped(const PrStrippedPayload& payload) {
    std::vector<uint8_t> out;
    Put32(&out, PR_SIGNATURE);
    out.push_back(payload.version);
    // Opens tag 0. Its records vary in length: 20 bytes each plus 4 per outline point.
    out.push_back(0);
    Put16(&out, uint16_t(payload.props.size()));
    for (const PrStrippedProp& p : payload.props) {
        Put16(&out, p.nameIndex);
        PutF(&out, p.position.x);
        PutF(&out, p.position.y);
        PutF(&out, p.position.z);
        out.insert(out.end(), p.angles, p.angles + 3);
        out.push_back(p.scaleCode);
        out.push_back(p.flags);
        out.push_back(uint8_t(p.outline.size()));
        for (auto [dx, dy] : p.outline) {
            // The cast keeps the two's complement bits: an offset of -10 goes out as F6 FF.
            Put16(&out, uint16_t(dx));
            Put16(&out, uint16_t(dy));
        }
    }
    out.push_back(4);
    Put16(&out, uint16_t(payload.keys.size()));
    for (auto [key, index] : payload.keys) {
        Put16(&out, key);
        Put16(&out, index);
    }
    if (payload.withTextures) {
        out.push_back(6);
        out.push_back(0);
        Put16(&out, uint16_t(payload.textures.size()));
        for (auto [index, name] : payload.textures) {
            Put16(&out, index);
            Put16(&out, name);
        }
    }
    out.push_back(255);
    return out;
}
