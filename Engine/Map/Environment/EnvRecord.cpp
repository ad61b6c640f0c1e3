// The built-in default record and the record's name slots.
#include "Engine/Map/Environment/EnvRecord.h"

namespace {

// Builds the default record once at static initialisation and gives callers a uniform way to walk
// a record's names. Fields not assigned here are zero, so the default has null names and zero
// colours. The slots are addresses inside the caller's record: writing through one changes that
// record, and they must not outlive it.
EnvRecord MakeDefault() {
    EnvRecord r = {};
    r.flags = ENV_GROUP_ALL;
    r.cloudOpacity = 1.0f;
    r.cloudTerrainFade = 0.0f;
    r.cloudAltitude = 1600.0f;
    r.cloudTiling = 4.0f;
    r.cloudDrift = 0.5f;
    r.m_postLevel = 0.0f;
    r.m_postValue = 1.0f;
    r.m_postAmount = 0.0f;
    r.fogStart = 5000.0f;
    r.fogEnd = 15000.0f;
    r.hazeStart = -1000.0f;
    r.hazeEnd = -1000.0f;
    r.lightIntensity1 = 0.7f;
    r.lightIntensity2 = 0.8f;
    r.sunAngle = 0.7853982f;
    r.skyInnerScale = 1.0f;
    return r;
}

const EnvRecord s_default = MakeDefault();

}  // namespace

const EnvRecord& EnvDefaultRecord() {
    return s_default;
}

void EnvRecordNameSlots(EnvRecord* record, const char16_t** slots[ENV_RECORD_NAMES]) {
    slots[0] = &record->cloudTexture;
    slots[1] = &record->extraName;
    slots[2] = &record->skyTexture[0];
    slots[3] = &record->skyTexture[1];
    slots[4] = &record->skyTexture[2];
    slots[5] = &record->sunTexture;
    slots[6] = &record->patternTexture;
    slots[7] = &record->perturbTexture;
}
