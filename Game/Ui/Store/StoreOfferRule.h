// The offer rules of the store: which campaigns, rights and account features
// decide whether an account may buy a catalogue item. The cart reads them.
#pragma once

#include <cstdint>

struct StoreOfferRule {
    uint32_t campaigns;   // 0x1 first, 0x2 second, 0x4 third campaign
    uint32_t reserved;
    uint32_t rightsLow;   // against the low word of the second rights mask
    uint32_t rightsHigh;  // against its high word
    uint32_t feature;     // account feature id; 0: none
    uint32_t index;       // catalogue index
};

// The rule of a catalogue index (the last row naming it); null for an index
// that is never offered.
const StoreOfferRule* StoreFindOfferRule(uint32_t index);
unsigned StoreOfferRuleCount();
