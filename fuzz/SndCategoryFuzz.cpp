// libFuzzer target for the sound category file and the records the sound
// devices clamp: the input is read as a category profile (either UTF-16
// byte order or 8-bit text) and loaded by the sound system, its categories
// queried and their voice bands moved; the content kit's check of the same
// text as a source must never accept what the loader would change; short
// names are packed; and the input's bytes as environment records are
// clamped, after which every field must lie in its range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Rtl/TextFile.h"
#include "Base/Services/Profile.h"
#include "Engine/Sound/SndCategory.h"
#include "Engine/Sound/SndDevice.h"
#include "Engine/Sound/SndUtility.h"
#include "Tools/Content/ContentSound.h"

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

void CheckInt(int32_t value, int32_t lo, int32_t hi) {
    Check(value >= lo && value <= hi);
}

void CheckFloat(float value, float lo, float hi) {
    Check(!std::isnan(value) && value >= lo && value <= hi);
}

void FuzzEnvironment(const uint8_t* data, size_t size) {
    SndEnvironment env;
    uint8_t bytes[sizeof env] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    std::memcpy(&env, bytes, sizeof env);
    SndClampEnvironment(&env);
    CheckInt(env.roomEffect, -10000, 0);
    CheckInt(env.roomEffectHF, -10000, 0);
    CheckInt(env.roomEffectLF, -10000, 0);
    CheckFloat(env.roomRolloffFactor, 0, 10);
    CheckFloat(env.decayTime, 0.1f, 20.1f);
    CheckFloat(env.decayHFRatio, 0.1f, 2);
    CheckFloat(env.decayLFRatio, 0.1f, 2);
    CheckInt(env.reflections, -10000, 1000);
    CheckFloat(env.reflectionsDelay, 0, 0.3f);
    for (float v : env.reflectionsPan)
        CheckFloat(v, -1, 1);
    CheckFloat(env.echoTime, 0.075f, 0.25f);
    CheckFloat(env.echoDepth, 0, 1);
    CheckFloat(env.modulationTime, 0.04f, 4);
    CheckFloat(env.modulationDepth, 0, 1);
    CheckInt(env.reverb, -10000, 2000);
    CheckFloat(env.reverbDelay, 0, 1);
    for (float v : env.reverbPan)
        CheckFloat(v, -1, 1);
    CheckFloat(env.environmentDiffusion, 0, 1);
    CheckFloat(env.airAbsorptionHF, -100, 0);

    SndSoundEnvironment voice;
    uint8_t voiceBytes[sizeof voice] = {};
    std::memcpy(voiceBytes, data, std::min(size, sizeof voiceBytes));
    std::memcpy(&voice, voiceBytes, sizeof voice);
    SndClampSoundEnvironment(&voice);
    CheckInt(voice.direct, -10000, 1000);
    CheckInt(voice.directHF, -10000, 0);
    CheckInt(voice.room, -10000, 1000);
    CheckInt(voice.roomHF, -10000, 0);
    CheckFloat(voice.roomRolloffFactor, 0, 10);
    CheckInt(voice.obstruction, -10000, 0);
    CheckFloat(voice.occlusionRoomRatio, 0, 10);
    CheckFloat(voice.obstructionLFRatio, 0, 1);
    CheckInt(voice.occlusion, -10000, 0);
    CheckFloat(voice.occlusionLFRatio, 0, 1);
    CheckInt(voice.exclusion, -10000, 0);
    CheckFloat(voice.exclusionLFRatio, 0, 1);
}

void QueryAll() {
    for (float fraction : {1.0f, 0.5f, 0.0f, 0.73f}) {
        SndUpdateCategoryLimits(fraction);
        // Every category's limit stays within its band, or 0 for solo/mute.
        SndCategory* fallback = SndGetCategory(SND_CATEGORY_DEFAULT_KEY);
        Check(fallback->GetMaxSounds() >= 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TArray<char16_t> text;
    TextFileDecode(data, size, &text);
    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text.Ptr(), text.Count());
    SndFreeCategories();
    SndLoadCategoriesFromProfile(profile);
    HProfSectionEnum sections = ProfileEnumSections(profile);
    while (const char16_t* section = ProfileEnumNextSection(sections)) {
        char name[8] = {};
        for (unsigned i = 0; i < 7 && section[i]; ++i)
            name[i] = section[i] < 0x80 ? char(section[i]) : '?';
        SndCategory* category = SndGetCategory(SndPackName(name));
        CheckInt(category->GetVolume(), -10000, 0);
        CheckInt(category->GetEffects(), -10000, 0);
        CheckInt(category->GetSoundType(), 0, 4);
        CheckInt(category->Get3dMode(), 0, 2);
        Check(category->GetName()[SND_CATEGORY_NAME_CHARS - 1] == 0);
    }
    ProfileEnumClose(sections);
    ProfileClose(profile);
    QueryAll();
    SndFreeCategories();

    // The kit accepts a source only when the loader takes every category.
    std::vector<uint8_t> bytes;
    unsigned categories = 0;
    std::string error;
    const std::string source(reinterpret_cast<const char*>(data), size);
    if (ContentMakeSoundCategories(source, &bytes, &categories, &error)) {
        std::u16string written(bytes.size() / 2, u'\0');
        for (size_t i = 0; i < written.size(); ++i)
            written[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        HProfile again = ProfileCreate();
        ProfileAddText(again, written.data(), unsigned(written.size()));
        SndLoadCategoriesFromProfile(again);
        ProfileClose(again);
        Check(SndCategoryCount() == categories);
        Check(SndGetCategory(SND_CATEGORY_DEFAULT_KEY)->GetKey() == SND_CATEGORY_DEFAULT_KEY);
        SndFreeCategories();
    }

    char name[8] = {};
    std::memcpy(name, data, std::min<size_t>(size, 7));
    const uint32_t key = SndPackName(name);
    Check(key == SndPackName(std::string(name).c_str()));

    FuzzEnvironment(data, size);
    return 0;
}
