// The licence agreements by territory: the version a territory's players
// must have accepted and the file of its text in each text language.
#pragma once

#include <cstdint>

constexpr uint32_t ACT_EULA_TERRITORIES = 7;
constexpr uint32_t ACT_EULA_LANGUAGES = 11;

struct ActEulaRow {
    uint32_t territory;
    uint32_t version;
    uint32_t fileIds[ACT_EULA_LANGUAGES];
};

// Null for a territory without a row.
const ActEulaRow* ActEulaGet(int32_t territory);
