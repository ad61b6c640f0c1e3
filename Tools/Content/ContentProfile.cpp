/*
 * Turns a readable INI source into profile bytes by parsing it and writing the parsed profile back
 * out, so what is stored is the profile's own form of the text and not a copy of the source.
 * ContentMakeProfileFile opens the profile, refuses named sections, then hands the handle to
 * CheckKeys, which looks only at the unnamed section and so relies on that earlier refusal. Bytes
 * are produced only after both checks pass, and a refusal leaves the output empty with the reason
 * in error.
 */
#include "Tools/Content/ContentProfile.h"

#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Profile.h"

#include <cstdlib>

namespace {

// CheckKeys walks this list up to the nullptr, so that entry has to stay last when keys are added.
const char* const kGamepadKeys[] = {
    "GamepadAutorunCancelAngle", "GamepadCursorAccelerationTime", "GamepadCursorMaxSnapArea",
    "GamepadCursorDiameter",     "GamepadCursorOverlaySize",      "GamepadCursorSpeeds",
    "GamepadCursorXDeadzone",    "GamepadCursorYDeadzone",        "GamepadFlickThreshold",
    "GamepadFlickTimeout",       nullptr,
};

// Three bytes per UTF-16 unit is the worst case: a lone unit needs at most three, and a surrogate
// pair takes four for its two units. The extra byte leaves room for the terminator.
std::string Narrow(const char16_t* text) {
    std::string out(StrLen(text) * 3 + 1, '\0');
    out.resize(StrToUtf8(out.data(), text, unsigned(out.size())));
    return out;
}

// The whole text must be used up: "1.5" passes, while "12px" stops at the p and is refused.
bool IsNumber(const std::string& text) {
    if (text.empty())
        return false;
    char* end = nullptr;
    strtod(text.c_str(), &end);
    return end && *end == 0;
}

bool CheckKeys(HProfile profile, const ContentProfileFile& file, std::string* error) {
    HProfKeyEnum keys = ProfileEnumKeys(profile, u"");
    bool ok = true;
    // Failures leave this loop by break, not return, so that the enumeration is still closed
    // below.
    while (const char16_t* key = ProfileEnumNextKey(keys)) {
        const std::string name = Narrow(key);
        bool known = false;
        for (const char* const* k = file.keys; *k && !known; ++k)
            known = StrCmpI(name.c_str(), *k) == 0;
        if (!known) {
            *error = "key \"" + name + "\" is not one the client reads";
            ok = false;
            break;
        }
        // A key may carry several values, and each one has to be a number; the first that is not
        // ends the check.
        const unsigned count = ProfileGetValueCount(profile, u"", key);
        for (unsigned i = 0; i < count && ok; ++i) {
            const std::string value = Narrow(ProfileGetString(profile, u"", key, u"", i));
            if (!IsNumber(value)) {
                *error = "key \"" + name + "\": \"" + value + "\" is not a number";
                ok = false;
            }
        }
        if (!ok)
            break;
    }
    ProfileEnumClose(keys);
    return ok;
}

}  // namespace

const ContentProfileFile kContentProfileFiles[CONTENT_PROFILE_FILES] = {
    {CONTENT_GAMEPAD_FORM_FILE_ID, "Content/Forms/Gamepad.ini", kGamepadKeys},
};

bool ContentMakeProfileFile(const ContentProfileFile& file, const std::string& source, std::vector<uint8_t>* bytes,
                            std::string* error) {
    bytes->clear();
    // The profile reader takes UTF-16 text led by its byte-order mark.
    std::u16string text(source.size() + 2, u'\0');
    text[0] = u'\uFEFF';
    // UTF-8 never decodes to more UTF-16 units than it has bytes, so the buffer is large enough: a
    // 10-byte source gets 12 units, one for the mark and 11 for the text. The resize then cuts it
    // to the mark plus what was decoded.
    text.resize(1 + StrFromUtf8Len(&text[1], source.c_str(), unsigned(text.size() - 1), unsigned(source.size())));
    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text.data(), unsigned(text.size()));
    bool ok = true;
    HProfSectionEnum sections = ProfileEnumSections(profile);
    while (const char16_t* section = ProfileEnumNextSection(sections)) {
        if (*section) {
            *error = "section \"" + Narrow(section) + "\": the client reads only the unnamed section";
            ok = false;
            break;
        }
    }
    ProfileEnumClose(sections);
    ok = ok && CheckKeys(profile, file, error);
    if (ok) {
        // Each unit is split low byte first, which keeps the file little-endian whatever machine
        // builds it.
        const ProfileText written = ProfileToText(profile);
        for (unsigned i = 0; i < written.chars; ++i) {
            bytes->push_back(uint8_t(written.text[i]));
            bytes->push_back(uint8_t(written.text[i] >> 8));
        }
        // The text belongs to the caller and is freed once its units have been copied.
        MemFree(written.text);
    }
    ProfileClose(profile);
    return ok;
}
