/*
 * Parses a form source, checks it and writes the form file's bytes. The raw lines are searched for
 * repeated names first, because the profile built next would merge them; then the profile is
 * walked section by section, and the keys of a section become the controls of a form. The bytes
 * are made from that same profile, not from the parsed structs, which serve the checks and the
 * caller. The first failure ends the walk, and the callers put the form's and control's name in
 * front of the reason.
 */
#include "Tools/Content/ContentForm.h"

#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Profile.h"
#include "Engine/Frame/FrameForm.h"

#include <cstdlib>
#include <set>
#include <sstream>

const ContentFormFile kContentFormFiles[CONTENT_FORM_FILES] = {
    {CONTENT_UI_FORM_FILE_ID, "Content/Forms/Ui.ini"},
};

namespace {

// Three bytes a unit are enough for any UTF-16 text: a single unit takes at most 3 bytes in UTF-8,
// and a surrogate pair 4 for its two units. The one byte more leaves room for a terminator, and
// the resize cuts the buffer to the length StrToUtf8 returns.
std::string Narrow(const std::u16string& text) {
    std::string out(text.size() * 3 + 1, '\0');
    out.resize(StrToUtf8(out.data(), text.c_str(), unsigned(out.size())));
    return out;
}

// A whole number within [min, max]; an empty field counts as 0, as the
// loader counts it.
bool Number(const char16_t* text, long min, long max, long* value) {
    const std::string narrow = Narrow(text);
    if (narrow.empty()) {
        *value = 0;
        return min <= 0 && 0 <= max;
    }
    char* end = nullptr;
    *value = strtol(narrow.c_str(), &end, 10);
    // The whole text must be used up, so "12x" fails at the x. A number too long for a long comes
    // back as LONG_MAX or LONG_MIN, which the ranges asked for in this file reject as well.
    return !*end && *value >= min && *value <= max;
}

// Collects the letters into flags in any order: "LT" and "tl" give the same result, and a repeated
// letter changes nothing. An empty text succeeds with no flags.
bool Letters(const char16_t* text, uint32_t* flags) {
    *flags = 0;
    for (const char16_t* at = text; *at; ++at) {
        // Setting bit 0x20 folds an ASCII capital onto its small letter: 'L' (0x4C) becomes 'l'
        // (0x6C).
        switch (*at | 0x20) {
            case 'b': *flags |= FRAME_FORM_BOTTOM; break;
            case 'h': *flags |= FRAME_FORM_HCENTRE; break;
            case 'l': *flags |= FRAME_FORM_LEFT; break;
            case 'r': *flags |= FRAME_FORM_RIGHT; break;
            case 's': *flags |= FRAME_FORM_SCREEN; break;
            case 't': *flags |= FRAME_FORM_TOP; break;
            case 'v': *flags |= FRAME_FORM_VCENTRE; break;
            default: return false;  // the loader would ignore it: a slip in the source
        }
    }
    return true;
}

bool ReadControl(HProfile profile, const ContentForm& form, const char16_t* key, ContentFormControl* control,
                 std::string* error) {
    const char16_t* section = form.name.c_str();
    const unsigned values = ProfileGetValueCount(profile, section, key);
    if (values < 5 || values > 7) {
        *error = "x, y, width, height, letters[, default width, default height]";
        return false;
    }
    // A field that is not there reads as the empty default, which Number turns into 0; this is how
    // the two optional design sizes may be left off.
    auto field = [&](unsigned index) { return ProfileGetString(profile, section, key, u"", index); };
    long v[7] = {};
    const char* const names[7] = {"x", "y", "width", "height", nullptr, "default width", "default height"};
    for (unsigned i = 0; i < 7; ++i) {
        if (i == 4)
            continue;
        const bool isSigned = i < 2;
        if (!Number(field(i), isSigned ? -32768 : 0, isSigned ? 32767 : 65535, &v[i])) {
            *error = std::string(names[i]) + " \"" + Narrow(field(i)) + "\" is not a " +
                     (isSigned ? "16-bit whole number" : "16-bit unsigned number");
            return false;
        }
    }
    if (!Letters(field(4), &control->flags)) {
        *error = "letters \"" + Narrow(field(4)) + "\" are not all of B, H, L, R, S, T, V";
        return false;
    }
    // The design size goes unneeded on an axis only when the control holds the near edge alone.
    // "LT" passes in a form without a width, while "RT", "LRT" and a plain "T" do not, since their
    // left and right flags are not exactly LEFT. The S letter skips both tests.
    if (!(control->flags & FRAME_FORM_SCREEN)) {
        if ((control->flags & (FRAME_FORM_LEFT | FRAME_FORM_RIGHT)) != FRAME_FORM_LEFT && !form.defWidth) {
            *error = "needs the form's design width (DefSize)";
            return false;
        }
        if ((control->flags & (FRAME_FORM_TOP | FRAME_FORM_BOTTOM)) != FRAME_FORM_TOP && !form.defHeight) {
            *error = "needs the form's design height (DefSize)";
            return false;
        }
    }
    // The casts below lose nothing: Number has held x and y to -32768..32767 and the sizes to
    // 0..65535.
    control->name = key;
    control->x = int32_t(v[0]);
    control->y = int32_t(v[1]);
    control->width = uint32_t(v[2]);
    control->height = uint32_t(v[3]);
    control->defWidth = uint32_t(v[5]);
    control->defHeight = uint32_t(v[6]);
    return true;
}

// DefSize is required, but a 0 in it is accepted here; ReadControl then refuses the controls that
// would need that side.
bool ReadForm(HProfile profile, const char16_t* section, ContentForm* form, std::string* error) {
    form->name = section;
    const unsigned sizes = ProfileGetValueCount(profile, section, u"DefSize");
    long width = 0, height = 0;
    if (sizes != 2 || !Number(ProfileGetString(profile, section, u"DefSize", u"", 0), 0, 65535, &width) ||
        !Number(ProfileGetString(profile, section, u"DefSize", u"", 1), 0, 65535, &height)) {
        *error = "DefSize is not a width and a height";
        return false;
    }
    form->defWidth = uint32_t(width);
    form->defHeight = uint32_t(height);
    std::set<uint32_t> keys;
    HProfKeyEnum enumerator = ProfileEnumKeys(profile, section);
    bool ok = true;
    while (const char16_t* key = ProfileEnumNextKey(enumerator)) {
        if (!StrCmpI(key, u"DefSize"))
            continue;
        // The number members start out unset. ReadControl fills them all when it succeeds, and
        // only then is the control kept.
        ContentFormControl control;
        // The set holds hashes, not names, so two different names that share a hash are refused
        // too.
        if (!keys.insert(StrHashI(key)).second) {
            *error = "control \"" + Narrow(key) + "\" hashes like another of the form";
            ok = false;
            break;
        }
        if (!ReadControl(profile, *form, key, &control, error)) {
            *error = "control \"" + Narrow(key) + "\": " + *error;
            // Leaves the loop instead of returning, so that the enumerator is still closed below.
            ok = false;
            break;
        }
        form->controls.push_back(std::move(control));
    }
    ProfileEnumClose(enumerator);
    if (ok && form->controls.empty()) {
        *error = "the form places no controls";
        ok = false;
    }
    return ok;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    // An all-blank text has no first character to keep, and substr would throw if handed npos as
    // its start.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The profile merges a section or key named twice (in any letter case) into
// one, so the source's lines are looked at first: a form or a control given
// twice is a slip the file would hide.
bool CheckNamedOnce(const std::string& source, std::string* error) {
    std::set<std::u16string> forms, keys;
    std::string form;
    std::istringstream in(source);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line.substr(0, line.find_first_of("\r")));
        if (line.empty() || line[0] == ';')
            continue;
        std::u16string folded;
        if (line[0] == '[') {
            // The length is the bracket's place less one: "[A] ; a form" has its bracket at 2 and
            // gives "A". Without a bracket, npos - 1 still exceeds any line, so the rest of the
            // line is the name.
            form = Trim(line.substr(1, line.find(']') - 1));
            // Control names need to differ only within their form, so the set starts afresh here.
            keys.clear();
            for (char c : form)
                folded += char16_t(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
            if (!forms.insert(folded).second) {
                *error = "form \"" + form + "\" is given twice";
                return false;
            }
            continue;
        }
        const std::string key = Trim(line.substr(0, line.find('=')));
        for (char c : key)
            folded += char16_t(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
        if (!keys.insert(folded).second) {
            *error = "form \"" + form + "\": \"" + key + "\" is given twice";
            return false;
        }
    }
    return true;
}

}  // namespace

// On failure bytes stays empty, while forms may hold the forms read before the bad one.
bool ContentMakeFormFile(const std::string& source, std::vector<ContentForm>* forms, std::vector<uint8_t>* bytes,
                         std::string* error) {
    forms->clear();
    bytes->clear();
    if (!CheckNamedOnce(source, error))
        return false;
    // The profile reader takes UTF-16 text led by its byte-order mark.
    std::u16string text(source.size() + 2, u'\0');
    text[0] = u'\uFEFF';
    // UTF-16 never needs more units than UTF-8 has bytes (a 4-byte character becomes 2 units), so
    // the source's size plus the mark and one spare unit is room enough. The resize keeps the mark
    // and the units converted.
    text.resize(1 + StrFromUtf8Len(&text[1], source.c_str(), unsigned(text.size() - 1), unsigned(source.size())));
    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text.data(), unsigned(text.size()));
    std::set<uint32_t> formKeys;
    bool ok = true;
    HProfSectionEnum sections = ProfileEnumSections(profile);
    while (const char16_t* section = ProfileEnumNextSection(sections)) {
        ContentForm form;
        if (!*section) {
            *error = "keys before the first form";
            ok = false;
        } else if (!formKeys.insert(StrHashI(section)).second) {
            *error = "form \"" + Narrow(section) + "\" hashes like another form";
            ok = false;
        } else if (!ReadForm(profile, section, &form, error)) {
            *error = "form \"" + Narrow(section) + "\": " + *error;
            ok = false;
        }
        if (!ok)
            break;
        forms->push_back(std::move(form));
    }
    ProfileEnumClose(sections);
    if (ok && forms->empty()) {
        *error = "no forms";
        ok = false;
    }
    if (ok) {
        // Each unit is split by hand, low byte first, so the file is the same on any host: the
        // mark U+FEFF becomes FF FE. The text returned by ProfileToText is the caller's to free.
        const ProfileText written = ProfileToText(profile);
        for (unsigned i = 0; i < written.chars; ++i) {
            bytes->push_back(uint8_t(written.text[i]));
            bytes->push_back(uint8_t(written.text[i] >> 8));
        }
        MemFree(written.text);
    }
    ProfileClose(profile);
    return ok;
}
