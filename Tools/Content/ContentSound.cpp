// The sound category file (see ContentSound.h).
#include "Tools/Content/ContentSound.h"

#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Profile.h"
#include "Engine/Sound/SndCategory.h"
#include "Engine/Sound/SndUtility.h"

#include <cerrno>
#include <cstdlib>
#include <map>

namespace {

// Both bounds are inclusive, and they are long to match what strtol returns.
struct KeyRange {
    const char16_t* name;
    long lo, hi;
};
const KeyRange kKeys[] = {
    {u"Volume", -10000, 0},  {u"Effects", -10000, 0}, {u"MinSounds", 0, SND_CATEGORY_MAX_VOICES},
    {u"MaxSounds", 0, SND_CATEGORY_MAX_VOICES},
    {u"SoundType", 0, 4},    {u"3DMode", 0, 2},       {u"Solo", 0, 1},        {u"Mute", 0, 1},
};

std::string Narrow(const char16_t text[]) {
    char out[512];
    StrToUtf8(out, text, sizeof(out));
    return out;
}

// The checks build on each other: the key must be known to have a range, and it must hold a single
// value before that value is read and measured against the range.
bool CheckKey(HProfile profile, const char16_t section[], const char16_t key[], std::string* error) {
    const KeyRange* range = nullptr;
    for (const KeyRange& known : kKeys)
        if (!StrCmpI(known.name, key))
            range = &known;
    if (!range) {
        *error = "unknown key \"" + Narrow(key) + "\"";
        return false;
    }
    if (ProfileGetValueCount(profile, section, key) != 1) {
        *error = Narrow(key) + " takes one value";
        return false;
    }
    const std::string text = Narrow(ProfileGetString(profile, section, key, u""));
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Empty text is tested by itself because strtol returns 0 for it with end at the terminator,
    // just as for a valid number. A leftover character refuses "1.5" and "12x", and errno catches
    // values too large for a long.
    if (text.empty() || *end || errno) {
        *error = Narrow(key) + " = \"" + text + "\" is not a number";
        return false;
    }
    if (value < range->lo || value > range->hi) {
        *error = Narrow(key) + " = " + text + " is outside " + std::to_string(range->lo) + ".." +
                 std::to_string(range->hi);
        return false;
    }
    return true;
}

bool CheckCategory(HProfile profile, const char16_t section[], std::string* error) {
    const unsigned length = StrLen(section);
    // The length has to stay strictly below the limit, which leaves one place for a terminator.
    if (!length || length >= SND_CATEGORY_NAME_CHARS) {
        *error = "a category name has one to seven characters";
        return false;
    }
    for (unsigned i = 0; i < length; ++i) {
        if (section[i] < u'a' || section[i] > u'z') {
            *error = "a category name is lower-case letters only";
            return false;
        }
    }
    HProfKeyEnum keys = ProfileEnumKeys(profile, section);
    bool ok = true;
    // The result is stored in ok as well as tested, so a failing key ends the loop but the
    // enumeration is still closed.
    while (const char16_t* key = ProfileEnumNextKey(keys))
        if (!(ok = CheckKey(profile, section, key, error)))
            break;
    ProfileEnumClose(keys);
    // Compared only after all keys have passed, so both values are known to be numbers in range. A
    // missing key counts as 4 or 8 here: MinSounds = 9 alone is refused, and so is MaxSounds = 3
    // alone.
    if (ok && ProfileGetInt(profile, section, u"MinSounds", 4) > ProfileGetInt(profile, section, u"MaxSounds", 8)) {
        *error = "MinSounds is above MaxSounds";
        ok = false;
    }
    return ok;
}

}  // namespace

// Parses the source, checks each section as a category, then writes the parsed profile back out.
// On failure bytes stays empty and categories stays 0, with the reason in error.
bool ContentMakeSoundCategories(const std::string& source, std::vector<uint8_t>* bytes, unsigned* categories,
                                std::string* error) {
    bytes->clear();
    *categories = 0;
    std::u16string text(source.size() + 2, u'\0');
    text[0] = u'\uFEFF';
    text.resize(1 + StrFromUtf8Len(&text[1], source.c_str(), unsigned(text.size() - 1), unsigned(source.size())));
    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text.data(), unsigned(text.size()));
    // Maps each packed key to the name that claimed it, so that a clash can name both categories.
    std::map<uint32_t, std::string> packed;
    bool ok = true;
    HProfSectionEnum sections = ProfileEnumSections(profile);
    while (const char16_t* section = ProfileEnumNextSection(sections)) {
        // Keys placed above the first header come up as a section with an empty name.
        if (!*section) {
            *error = "keys before the first category";
            ok = false;
            break;
        }
        const std::string name = Narrow(section);
        // CheckCategory leaves the bare reason in error, and the category name is then put in
        // front of it.
        if (!CheckCategory(profile, section, error)) {
            *error = "category \"" + name + "\": " + *error;
            ok = false;
            break;
        }
        // emplace does not replace an existing entry, so on a clash at still points to the earlier
        // category.
        const auto [at, added] = packed.emplace(SndPackName(name.c_str()), name);
        if (!added) {
            *error = "category \"" + name + "\" packs to the key of \"" + at->second + "\"";
            ok = false;
            break;
        }
    }
    ProfileEnumClose(sections);
    // Looked up by packed key, and only when ok still holds, so an earlier reason is not
    // overwritten.
    if (ok && !packed.count(SND_CATEGORY_DEFAULT_KEY)) {
        *error = "no \"default\" category: sounds that name none would get no voice";
        ok = false;
    }
    if (ok) {
        const ProfileText written = ProfileToText(profile);
        // Units go out low byte first, independent of the building machine's byte order.
        for (unsigned i = 0; i < written.chars; ++i) {
            bytes->push_back(uint8_t(written.text[i]));
            bytes->push_back(uint8_t(written.text[i] >> 8));
        }
        MemFree(written.text);
        *categories = unsigned(packed.size());
    }
    // Success and refusal both end here, so the profile is closed on either path.
    ProfileClose(profile);
    return ok;
}
