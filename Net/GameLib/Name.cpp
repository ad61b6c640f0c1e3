// The name check: one walk over the name that classifies each character,
// rejects what the mode does not accept, checks each character against the
// class of the one before it, and then applies the length, word and script
// rules of the kind.
#include "Net/GameLib/Name.h"

#include "Base/Rtl/Assert.h"
#include "Base/Services/CharClass.h"

namespace {

// Character classes; a bad sequence adds NAME_CLASS_BAD_SEQUENCE.
constexpr uint32_t NAME_CLASS_OTHER = 0x001;
constexpr uint32_t NAME_CLASS_SPACE = 0x002;
constexpr uint32_t NAME_CLASS_SMALL = 0x004;
constexpr uint32_t NAME_CLASS_CAPITAL = 0x008;
constexpr uint32_t NAME_CLASS_DIGIT = 0x010;
constexpr uint32_t NAME_CLASS_HANGUL = 0x020;
constexpr uint32_t NAME_CLASS_IDEOGRAPH = 0x040;
constexpr uint32_t NAME_CLASS_KANA = 0x080;
constexpr uint32_t NAME_CLASS_MIDDLE_DOT = 0x100;
constexpr uint32_t NAME_CLASS_PROLONGED = 0x200;
// Lies outside NAME_CLASS_ALL, so it can be added to a character's class and masked off again
// before the next character is checked.
constexpr uint32_t NAME_CLASS_BAD_SEQUENCE = 0x400;

constexpr uint32_t NAME_CLASS_ALL = 0x3ff;
constexpr uint32_t NAME_CLASS_LETTER = NAME_CLASS_SMALL | NAME_CLASS_CAPITAL;

// Call flags of a check.
enum : uint32_t {
    NAME_CALL_ONE_WORD = 0x01,   // do not require two words
    NAME_CALL_FREE_CASE = 0x02,  // capitals may follow letters; words may start small
    NAME_CALL_WIDE_ONCE = 0x04,  // wide characters count once
};

// Both marks lie just past the katakana range that NameClassify counts as kana, so they keep
// sequence rules of their own.
constexpr char16_t NAME_MIDDLE_DOT = 0x30FB;
constexpr char16_t NAME_PROLONGED_MARK = 0x30FC;

// The arrays are indexed by name mode. Lengths are in widths, so a wide character may use up two.
struct NameKind {
    uint8_t minChars[NAME_MODES];
    uint8_t maxChars[NAME_MODES];
    uint8_t rules[NAME_MODES];
    uint32_t callFlags;
};

// Rows are picked by the kind number the public functions pass: 0 for NameValidate, 1 for the long
// form, 2 for the short form. Rows 0 and 1 differ only in two maximums, 31 in place of 19.
const NameKind s_kinds[NAME_CREATOR_TYPES] = {
    {{4, 3, 3, 4, 3}, {16, 16, 19, 16, 19}, {0x77, 0x77, 0x3b, 0x77, 0x17}, 0},
    {{4, 3, 3, 4, 3}, {16, 16, 31, 16, 31}, {0x77, 0x77, 0x3b, 0x77, 0x17}, 0},
    {{2, 2, 2, 2, 2},
     {4, 4, 4, 4, 4},
     {0x73, 0x73, 0x73, 0x73, 0x73},
     NAME_CALL_FREE_CASE | NAME_CALL_WIDE_ONCE},
};

// The ideograph class bit each script accepts; 0 for the scripts without
// ideographs.
const uint8_t s_ideographBits[NAME_MODES] = {
    CHAR_CLASS_SIMPLIFIED_CHINESE, CHAR_CLASS_TRADITIONAL_CHINESE, 0, CHAR_CLASS_JAPANESE, 0,
};

// Classes a mode accepts at all, its characters of the script, and the
// classes a check that found nothing may have seen.
struct NameModeClasses {
    uint32_t accepted;
    uint32_t script;
    // Classes counted at the wide width. Hangul is a script class but not a wide one, so a
    // syllable counts once.
    uint32_t wide;
    uint32_t clean;
};

const NameModeClasses s_modeClasses[NAME_MODES] = {
    {NAME_CLASS_LETTER | NAME_CLASS_IDEOGRAPH, NAME_CLASS_IDEOGRAPH, NAME_CLASS_IDEOGRAPH,
     NAME_CLASS_LETTER | NAME_CLASS_SPACE | NAME_CLASS_IDEOGRAPH},
    {NAME_CLASS_LETTER | NAME_CLASS_IDEOGRAPH, NAME_CLASS_IDEOGRAPH, NAME_CLASS_IDEOGRAPH,
     NAME_CLASS_LETTER | NAME_CLASS_SPACE | NAME_CLASS_IDEOGRAPH},
    {NAME_CLASS_LETTER | NAME_CLASS_SPACE, 0, 0, NAME_CLASS_LETTER | NAME_CLASS_SPACE},
    {NAME_CLASS_LETTER | NAME_CLASS_IDEOGRAPH | NAME_CLASS_KANA | NAME_CLASS_MIDDLE_DOT |
         NAME_CLASS_PROLONGED,
     NAME_CLASS_IDEOGRAPH | NAME_CLASS_KANA,
     NAME_CLASS_IDEOGRAPH | NAME_CLASS_KANA | NAME_CLASS_MIDDLE_DOT | NAME_CLASS_PROLONGED,
     NAME_CLASS_LETTER | NAME_CLASS_SPACE | NAME_CLASS_IDEOGRAPH | NAME_CLASS_KANA | NAME_CLASS_MIDDLE_DOT |
         NAME_CLASS_PROLONGED},
    {NAME_CLASS_LETTER | NAME_CLASS_SPACE | NAME_CLASS_DIGIT | NAME_CLASS_HANGUL, NAME_CLASS_HANGUL, 0,
     NAME_CLASS_LETTER | NAME_CLASS_SPACE | NAME_CLASS_DIGIT | NAME_CLASS_HANGUL},
};

// Gives exactly one class bit. The mode matters only for ideographs: one without the mode's class
// bit becomes NAME_CLASS_OTHER, and so do all ideographs in a mode whose bit is 0.
uint32_t NameClassify(char16_t ch, unsigned mode) {
    if (ch == u' ')
        return NAME_CLASS_SPACE;
    if (ch >= u'a' && ch <= u'z')
        return NAME_CLASS_SMALL;
    if (ch >= u'A' && ch <= u'Z')
        return NAME_CLASS_CAPITAL;
    if (ch >= u'0' && ch <= u'9')
        return NAME_CLASS_DIGIT;
    if (ch >= 0xAC00 && ch <= 0xD7A3)
        return NAME_CLASS_HANGUL;
    if (ch >= CHAR_IDEOGRAPH_FIRST && ch <= CHAR_IDEOGRAPH_LAST)
        return CharIdeographClass(ch) & s_ideographBits[mode] ? NAME_CLASS_IDEOGRAPH : NAME_CLASS_OTHER;
    if (ch == NAME_MIDDLE_DOT)
        return NAME_CLASS_MIDDLE_DOT;
    if (ch == NAME_PROLONGED_MARK)
        return NAME_CLASS_PROLONGED;
    if ((ch >= 0x3041 && ch <= 0x3094) || (ch >= 0x30A1 && ch <= 0x30FA))
        return NAME_CLASS_KANA;
    return NAME_CLASS_OTHER;
}

// The classes that may come right before a character of class cls.
uint32_t NameSequenceMask(unsigned mode, uint32_t cls, uint32_t callFlags) {
    const bool freeCase = callFlags & NAME_CALL_FREE_CASE;
    // Used for the class before a space, so the second of two spaces in a row is refused.
    const uint32_t notSpace = NAME_CLASS_ALL & ~NAME_CLASS_SPACE;
    switch (mode) {
        case NAME_MODE_ENGLISH:
            switch (cls) {
                // A capital has to open a word unless the case is free: in "McDonald" the "D"
                // follows a small letter, and the copy reads "Mc#onald". NAME_CLASS_OTHER is let
                // through so that one refused character does not get its neighbour marked too.
                case NAME_CLASS_CAPITAL:
                    return NAME_CLASS_OTHER | NAME_CLASS_SPACE | (freeCase ? NAME_CLASS_LETTER : 0);
                // Space is missing here, so a small letter cannot open a word: "john Smith"
                // becomes "#ohn Smith".
                case NAME_CLASS_SMALL:
                    return NAME_CLASS_OTHER | NAME_CLASS_LETTER;
                case NAME_CLASS_SPACE:
                    return notSpace;
            }
            break;
        case NAME_MODE_CHS:
        case NAME_MODE_CHT:
            switch (cls) {
                case NAME_CLASS_CAPITAL:
                    return NAME_CLASS_OTHER | NAME_CLASS_SPACE |
                           (freeCase ? NAME_CLASS_LETTER | NAME_CLASS_IDEOGRAPH : 0);
                case NAME_CLASS_SMALL:
                    return NAME_CLASS_OTHER | NAME_CLASS_LETTER | NAME_CLASS_IDEOGRAPH;
                case NAME_CLASS_IDEOGRAPH:
                    return NAME_CLASS_ALL;
            }
            break;
        case NAME_MODE_JPN:
            switch (cls) {
                case NAME_CLASS_CAPITAL:
                    return NAME_CLASS_OTHER | NAME_CLASS_SPACE |
                           (freeCase ? NAME_CLASS_LETTER | NAME_CLASS_IDEOGRAPH | NAME_CLASS_KANA : 0);
                case NAME_CLASS_SMALL:
                    return NAME_CLASS_OTHER | NAME_CLASS_LETTER | NAME_CLASS_IDEOGRAPH | NAME_CLASS_KANA;
                case NAME_CLASS_IDEOGRAPH:
                case NAME_CLASS_KANA:
                    return NAME_CLASS_ALL;
                // Neither space nor other is listed, and the walk starts from one of these, so a
                // name cannot begin with the dot. Two dots in a row fail as well.
                case NAME_CLASS_MIDDLE_DOT:
                    return NAME_CLASS_LETTER | NAME_CLASS_DIGIT | NAME_CLASS_IDEOGRAPH | NAME_CLASS_KANA;
                // The mark lengthens the sound before it, so it needs kana or an ideograph
                // directly in front; a second mark in a row is refused.
                case NAME_CLASS_PROLONGED:
                    return NAME_CLASS_IDEOGRAPH | NAME_CLASS_KANA;
            }
            break;
        case NAME_MODE_KOR:
            switch (cls) {
                case NAME_CLASS_CAPITAL:
                    return NAME_CLASS_OTHER | NAME_CLASS_SPACE |
                           (freeCase ? NAME_CLASS_LETTER | NAME_CLASS_HANGUL : 0);
                case NAME_CLASS_SMALL:
                    return NAME_CLASS_OTHER | NAME_CLASS_LETTER | NAME_CLASS_DIGIT | NAME_CLASS_HANGUL;
                case NAME_CLASS_SPACE:
                    return notSpace;
                case NAME_CLASS_DIGIT:
                case NAME_CLASS_HANGUL:
                    return NAME_CLASS_ALL;
            }
            break;
    }
    // No predecessor would fit a class without a case. NameCheck asks NameAccepts first, and each
    // class accepted by a mode has its case above.
    return 0;
}

// Whether a mode accepts a character of class cls at all under its rules.
bool NameAccepts(unsigned mode, uint32_t cls, uint32_t rules) {
    if (!(s_modeClasses[mode].accepted & cls))
        return false;
    // The mode's table says what is possible at all; the rules can only narrow it.
    if (cls == NAME_CLASS_SPACE && (rules & NAME_RULE_FLAG_NO_SPACES))
        return false;
    if (cls == NAME_CLASS_DIGIT && (rules & NAME_RULE_FLAG_NO_DIGITS))
        return false;
    return true;
}

// Guards the rules table against edits: four modes need all bits of their forced set, while
// NAME_MODE_KOR needs at least one of its own.
void NameCheckForcedRules(unsigned mode, uint32_t rules) {
    switch (mode) {
        case NAME_MODE_ENGLISH:
            ASSERT((rules & NAME_RULE_FLAGS_ENGLISH_FORCE) == NAME_RULE_FLAGS_ENGLISH_FORCE);
            break;
        case NAME_MODE_CHS:
            ASSERT((rules & NAME_RULE_FLAGS_CHS_FORCE) == NAME_RULE_FLAGS_CHS_FORCE);
            break;
        case NAME_MODE_CHT:
            ASSERT((rules & NAME_RULE_FLAGS_CHT_FORCE) == NAME_RULE_FLAGS_CHT_FORCE);
            break;
        case NAME_MODE_JPN:
            ASSERT((rules & NAME_RULE_FLAGS_JPN_FORCE) == NAME_RULE_FLAGS_JPN_FORCE);
            break;
        case NAME_MODE_KOR:
            ASSERT(rules & NAME_RULE_FLAGS_KOR_ANY);
            break;
    }
}

// Copies src to dst with refused characters marked, then judges the name as a whole from the
// classes seen, the summed width and the last class. Several flags can be set by one name. dst
// ends up terminated on each path, and src is read a second time when the name is too long, so the
// two must be separate buffers.
void NameCheck(char16_t dst[], const char16_t src[], unsigned maxDstChars, unsigned mode, unsigned kind,
               uint32_t* failedRuleFlags, unsigned* vacantEnglishCount) {
    ASSERTMSG(dst, "dst");
    ASSERTMSG(src, "src");
    ASSERTMSG(maxDstChars, "cchMaxDst");
    ASSERTMSG(failedRuleFlags, "failedRuleFlags");
    ASSERTMSG(vacantEnglishCount, "vacantEnglishCount");
    ASSERTMSG(mode < NAME_MODES, "(unsigned)nameMode < NAME_MODES");
    const NameKind& limits = s_kinds[kind];
    const unsigned minChars = limits.minChars[mode];
    const unsigned maxChars = limits.maxChars[mode];
    const uint32_t rules = limits.rules[mode];
    const uint32_t callFlags = limits.callFlags;
    const NameModeClasses& classes = s_modeClasses[mode];
    ASSERTMSG(1 < maxDstChars, "1 < maxDstChars");
    ASSERTMSG(1 < maxChars, "1 < maxValidChars");
    NameCheckForcedRules(mode, rules);

    // A wide character's width: 2, or 1 where the kind counts it once.
    const unsigned wideWidth = callFlags & NAME_CALL_WIDE_ONCE ? 1 : 2;
    unsigned vacant = maxChars;
    uint32_t failed = 0;
    uint32_t allClasses = 0;
    // The start counts as following a space, so the first letter must be a capital; with free case
    // it counts as following some other character, which small letters may do.
    uint32_t prevClass = callFlags & NAME_CALL_FREE_CASE ? NAME_CLASS_OTHER : NAME_CLASS_SPACE;
    unsigned length = 0;  // characters, wide ones at their width
    unsigned n = 0;
    for (; n < maxDstChars; ++n) {
        const char16_t ch = src[n];
        dst[n] = ch;
        if (!ch)
            break;
        uint32_t cls = NameClassify(ch, mode);
        const bool wide = (classes.wide & cls) != 0;
        if (!NameAccepts(mode, cls, rules)) {
            dst[n] = u'#';
            // Digits and spaces keep their class, so they are reported under their own rules
            // further down. In an English name "1" sets NAME_RULE_FLAG_NO_DIGITS and not the
            // foreign character flag.
            if (cls != NAME_CLASS_DIGIT && cls != NAME_CLASS_SPACE)
                cls = NAME_CLASS_OTHER;
        } else if (!(NameSequenceMask(mode, cls, callFlags) & prevClass)) {
            dst[n] = u'#';
            cls |= NAME_CLASS_BAD_SEQUENCE;
        }
        const unsigned width = wide ? wideWidth : 1;
        // Stops at 0, as an unsigned subtraction would wrap. With a maximum of 16, three
        // characters of width 2 leave 10.
        vacant = vacant > width ? vacant - width : 0;
        length += width;
        allClasses |= cls;
        // An English digit is marked, and the character after it is checked
        // as if it followed any other character.
        prevClass =
            mode == NAME_MODE_ENGLISH && cls == NAME_CLASS_DIGIT ? NAME_CLASS_OTHER : cls & NAME_CLASS_ALL;
    }

    if (n < maxDstChars) {
        // Measured in widths: where the minimum is 4, two characters of width 2 are enough.
        if (length < minChars)
            failed |= NAME_RULE_FLAG_MINIMUM_CHARS;
        // An empty name is also told what it lacks most, by mode. The early return matters, since
        // the checks below write to dst[n - 1].
        if (!n) {
            failed |= mode == NAME_MODE_ENGLISH ? NAME_RULE_FLAG_TWO_WORDS : NAME_RULE_FLAG_NATIVE_CHAR;
            *failedRuleFlags = failed;
            *vacantEnglishCount = vacant;
            return;
        }
        if (length > maxChars)
            failed |= NAME_RULE_FLAG_MAXIMUM_CHARS;
        if (allClasses & (NAME_CLASS_OTHER | NAME_CLASS_BAD_SEQUENCE))
            failed |= NAME_RULE_FLAG_NO_FOREIGN_CHARS;
        // Only NAME_MODE_KOR can take digits, and only while its rules do not forbid them.
        if ((allClasses & NAME_CLASS_DIGIT) && (mode != NAME_MODE_KOR || (rules & NAME_RULE_FLAG_NO_DIGITS)))
            failed |= NAME_RULE_FLAG_NO_DIGITS;
        const bool spacesAllowed =
            (mode == NAME_MODE_ENGLISH || mode == NAME_MODE_KOR) && !(rules & NAME_RULE_FLAG_NO_SPACES);
        if ((allClasses & NAME_CLASS_SPACE) && !spacesAllowed)
            failed |= NAME_RULE_FLAG_NO_SPACES;
        if (spacesAllowed) {
            // The walk compares a character with the one before it, so it catches leading and
            // double spaces but cannot see that a space is the last character.
            if (prevClass == NAME_CLASS_SPACE) {
                dst[n - 1] = u'#';
                failed |= NAME_RULE_FLAG_NO_FOREIGN_CHARS;
            }
            // A space anywhere is taken as the sign of two words, so "John " fails for its last
            // space and not for missing a word. Where spaces are forbidden, two words are not
            // asked for.
            if (mode == NAME_MODE_ENGLISH && !(allClasses & NAME_CLASS_SPACE) &&
                !(callFlags & NAME_CALL_ONE_WORD))
                failed |= NAME_RULE_FLAG_TWO_WORDS;
        }
        // A final middle dot joins nothing and is marked; a final prolonged mark is accepted.
        if (mode == NAME_MODE_JPN && (prevClass == NAME_CLASS_SPACE || prevClass == NAME_CLASS_MIDDLE_DOT)) {
            dst[n - 1] = u'#';
            failed |= NAME_RULE_FLAG_NO_FOREIGN_CHARS;
        }
        // Letters alone do not satisfy the script rule. English has no script classes, so without
        // the mode test it would fail here each time.
        if ((rules & NAME_RULE_FLAG_NATIVE_CHAR) && mode != NAME_MODE_ENGLISH &&
            !(allClasses & classes.script))
            failed |= NAME_RULE_FLAG_NATIVE_CHAR;
    } else {
        // The name fills the whole buffer without its terminator.
        failed |= NAME_RULE_FLAG_MAXIMUM_CHARS;
    }

    if (failed & NAME_RULE_FLAG_MAXIMUM_CHARS) {
        // Keep what fits the maximum, counted as the limit counts, and mark
        // the rest.
        unsigned keep = n < maxDstChars - 1 ? n : maxDstChars - 1;
        dst[keep] = 0;
        unsigned kept = 0;
        // Classified from src, because dst may already hold "#" where a wide character stood, and
        // that would count as 1.
        for (unsigned i = 0; i < keep; ++i)
            kept += classes.wide & NameClassify(src[i], mode) ? wideWidth : 1;
        // Marks from the end without shortening the text. Nine characters of width 2 make 18
        // against a maximum of 16, so the ninth becomes "#" and eight stay.
        while (kept > maxChars && keep) {
            --keep;
            kept -= classes.wide & NameClassify(src[keep], mode) ? wideWidth : 1;
            dst[keep] = u'#';
        }
    }

    // With no flag set, the name must consist of the mode's clean classes and hold at least one.
    // This ties the tables to the rule checks above: a class that slips past them stops here.
    if (!failed) {
        ASSERT(!(allClasses & ~classes.clean));
        ASSERT(allClasses & classes.clean);
    }
    *failedRuleFlags = failed;
    *vacantEnglishCount = vacant;
}

// Unlike NameCheck, this accepts a mode out of range and answers 0 for both limits. The kind is
// not checked and must be 0 to 2.
void NameLimits(unsigned kind, unsigned mode, unsigned* cchMin, unsigned* cchMax) {
    ASSERTMSG(cchMin, "cchMin");
    ASSERTMSG(cchMax, "cchMax");
    *cchMin = mode < NAME_MODES ? s_kinds[kind].minChars[mode] : 0;
    *cchMax = mode < NAME_MODES ? s_kinds[kind].maxChars[mode] : 0;
}

// The modes offered per territory: kinds 0 and 1, and kind 2.
const unsigned s_modesEnglish[] = {NAME_MODE_ENGLISH};
// The territory's own script has to come first, because a short name list is cut to its first
// entry.
const unsigned s_modesKor[] = {NAME_MODE_KOR, NAME_MODE_ENGLISH};
const unsigned s_modesCht[] = {NAME_MODE_CHT, NAME_MODE_ENGLISH};
const unsigned s_modesJpn[] = {NAME_MODE_JPN, NAME_MODE_ENGLISH};
const unsigned s_modesChs[] = {NAME_MODE_CHS, NAME_MODE_ENGLISH};

struct NameModeList {
    const unsigned* modes;
    unsigned count;
};

// Territories from 7 upwards share entry 0, which offers English only.
constexpr unsigned NAME_TERRITORIES = 7;
const NameModeList s_territoryModes[NAME_TERRITORIES] = {
    {s_modesEnglish, 1}, {s_modesKor, 2}, {s_modesEnglish, 1}, {s_modesCht, 2},
    {s_modesJpn, 2},     {s_modesChs, 2}, {s_modesChs, 2},
};

// The returned array is static: the caller must not free it and may read only nameModeCount
// entries, as the short list is the same array with a smaller count.
const unsigned* NameModes(unsigned territory, unsigned* nameModeCount, bool shortNames) {
    ASSERTMSG(nameModeCount, "nameModeCount");
    const NameModeList& list = s_territoryModes[territory < NAME_TERRITORIES ? territory : 0];
    // A short name is offered only in the territory's own script.
    *nameModeCount = shortNames ? 1 : list.count;
    return list.modes;
}

}  // namespace

void NameValidate(char16_t dst[], const char16_t src[], unsigned maxDstChars, unsigned nameMode,
                  uint32_t* failedRuleFlags, unsigned* vacantEnglishCount) {
    NameCheck(dst, src, maxDstChars, nameMode, 0, failedRuleFlags, vacantEnglishCount);
}

void NameValidateLong(char16_t dst[], const char16_t src[], unsigned maxDstChars, unsigned nameMode,
                      uint32_t* failedRuleFlags, unsigned* vacantEnglishCount) {
    NameCheck(dst, src, maxDstChars, nameMode, 1, failedRuleFlags, vacantEnglishCount);
}

// Short names take 2 to 4 characters, with wide ones counted once and capitals and small letters
// mixed freely.
void NameValidateShort(char16_t dst[], const char16_t src[], unsigned maxDstChars, unsigned nameMode,
                       uint32_t* failedRuleFlags, unsigned* vacantEnglishCount) {
    NameCheck(dst, src, maxDstChars, nameMode, 2, failedRuleFlags, vacantEnglishCount);
}

void NameGetLimits(unsigned nameMode, unsigned* cchMin, unsigned* cchMax) {
    NameLimits(0, nameMode, cchMin, cchMax);
}

void NameGetLongLimits(unsigned nameMode, unsigned* cchMin, unsigned* cchMax) {
    NameLimits(1, nameMode, cchMin, cchMax);
}

void NameGetShortLimits(unsigned nameMode, unsigned* cchMin, unsigned* cchMax) {
    NameLimits(2, nameMode, cchMin, cchMax);
}

// Reads the row of kind 0, which also holds for long names because both rows carry the same rules.
// An unknown mode gives 0.
uint32_t NameGetRules(unsigned nameMode) {
    return nameMode < NAME_MODES ? s_kinds[0].rules[nameMode] : 0;
}

// Needs no mode, since the short kind has the same rules in each column.
uint32_t NameGetShortRules() {
    return s_kinds[2].rules[0];
}

const unsigned* NameGetModes(unsigned territory, unsigned* nameModeCount) {
    return NameModes(territory, nameModeCount, false);
}

const unsigned* NameGetShortModes(unsigned territory, unsigned* nameModeCount) {
    return NameModes(territory, nameModeCount, true);
}

// Rewrites the name in place, dropping white space at both ends and reducing inner runs to one
// space: "  jOHN   smith " becomes "John Smith". The case change covers ASCII letters only. The
// name is rewritten even when the result says it is too short.
unsigned NameCapitalize(char16_t name[]) {
    ASSERTMSG(name, "name");
    auto isWhite = [](char16_t ch) { return ch == u' ' || (ch >= u'\t' && ch <= u'\r'); };
    unsigned out = 0;
    unsigned letters = 0;
    bool wordStart = true;
    for (unsigned in = 0; name[in]; ++in) {
        const char16_t ch = name[in];
        if (isWhite(ch)) {
            wordStart = true;
            continue;
        }
        // The added space replaces at least one skipped white character, so out does not overtake
        // in and unread text is not overwritten. While out is 0, leading white space adds nothing.
        if (wordStart && out)
            name[out++] = u' ';
        name[out++] = wordStart ? CharToUpperAscii(ch) : CharToLowerAscii(ch);
        wordStart = false;
        ++letters;
    }
    name[out] = 0;
    // Counts all characters that are not white space, digits included, so "a" is too short and "a
    // b" is not.
    return letters < 2 ? NAME_CAPITALIZE_TOO_SHORT : 0;
}
