// The language table.
#include "Game/Lang/Lang.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"

namespace {

// Must hold the same languages as s_names. LangBuildEnum checks the default against s_names but
// skips it here, so a language missing here would make it write one value too many.
const uint32_t s_offered[LANG_ENUM_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17};

struct Names {
    uint32_t language, text, alt;
};
const Names s_names[] = {
    {0, 2563, 57796},  {1, 2564, 57797},   {2, 2565, 57798},  {3, 2566, 57799},
    {4, 2567, 57800},  {5, 2568, 57801},   {6, 2569, 57802},  {7, 2570, 57803},
    {8, 57795, 57804}, {9, 44179, 57805},  {10, 58781, 58782}, {17, 2572, 57806},
};

const Names* Find(uint32_t language) {
    for (const Names& n : s_names)
        if (n.language == language)
            return &n;
    return nullptr;
}

struct EnumTable {
    uint32_t values[LANG_ENUM_COUNT];
    EnumTable() { LangBuildEnum(OsGetDefaultLanguage(), values); }
};

// Built on the first call, so the system's language is asked for once and later changes to it
// don't reorder the list.
const EnumTable& Table() {
    static const EnumTable s_table;
    return s_table;
}

}  // namespace

void LangBuildEnum(uint32_t defaultLanguage, uint32_t out[LANG_ENUM_COUNT]) {
    // Default 8 gives 8, 0 to 7, 9, 10, 17; default 12 is not in the table, so 0 leads and the
    // order stays plain.
    const uint32_t first = Find(defaultLanguage) ? defaultLanguage : 0;
    unsigned n = 0;
    out[n++] = first;
    for (uint32_t language : s_offered)
        if (language != first)
            out[n++] = language;
}

uint32_t LangGetEnumCount() {
    return LANG_ENUM_COUNT;
}

uint32_t LangGetEnum(uint32_t index) {
    ASSERTMSG(index < LANG_ENUM_COUNT, "index < arrsize(s_langEnumLUT)");
    return Table().values[index];
}

uint32_t LangIsValid(uint32_t language) {
    return language <= 5 || language == 7 ? 1 : 0;
}

// Language 6 is not valid for audio: with default 2 it becomes 2, with default 8, also not valid,
// it becomes 0.
uint32_t LangMakeValidFor(uint32_t language, uint32_t defaultLanguage) {
    if (LangIsValid(language))
        return language;
    if (LangIsValid(defaultLanguage))
        return defaultLanguage;
    return 0;
}

uint32_t LangMakeValid(uint32_t language) {
    return LangMakeValidFor(language, OsGetDefaultLanguage());
}

uint32_t LangGetTextId(uint32_t language) {
    const Names* n = Find(language);
    return n ? n->text : LANG_TEXT_NONE;
}

uint32_t LangGetAltTextId(uint32_t language) {
    const Names* n = Find(language);
    return n ? n->alt : LANG_TEXT_NONE;
}
