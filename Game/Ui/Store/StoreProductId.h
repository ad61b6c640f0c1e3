// The shop product id the authentication server knows a catalogue item by;
// the regional variants of one product share it. The cart maps prices back
// through it and the checkout sends it.
#pragma once

#include <cstdint>

// 31 for an index outside the catalogue.
uint32_t StoreGetProductId(uint32_t index);
