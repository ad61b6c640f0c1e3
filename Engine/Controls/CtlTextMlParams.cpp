// The markup's name tables and the parsers of a tag's parameter series:
// unsigned numbers, colours, coordinates, alignments and texts.
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlTextMl.h"
#include "Engine/Controls/CtlTextMlParse.h"
#include "Engine/Frame/FrameText.h"

#include <cstdarg>

namespace CtlTextMl {
namespace {

// One row of a name table. The id is a tag, parameter or alignment number, or in the colour table
// the colour itself.
struct Keyword {
    const char16_t* name;
    uint32_t id;
};

// Open forms carry TAG_FLAG_OPEN, close forms both flags.
constexpr uint32_t OPEN = TAG_FLAG_OPEN;
constexpr uint32_t CLOSE = TAG_FLAG_OPEN | TAG_FLAG_CLOSE;
// The names begin with "<" but leave out ">", so a match ends where the tag's parameters begin: in
// "<c=#ff0000>" it covers two units and leaves "=#ff0000>" for ConvertParamSeries().
const Keyword kTags[] = {
    {u"<br", TAG_BR},
    {u"<brx", TAG_BRX},
    {u"<img", TAG_IMG},
    {u"<p", TAG_P},
    {u"<quote", TAG_QUOTE},
    {u"<a", TAG_A | OPEN},
    {u"</a", TAG_A | CLOSE},
    {u"<b", TAG_B | OPEN},
    {u"</b", TAG_B | CLOSE},
    {u"<c", TAG_C | OPEN},
    {u"</c", TAG_C | CLOSE},
    {u"<font", TAG_FONT | OPEN},
    {u"</font", TAG_FONT | CLOSE},
    {u"<indent", TAG_INDENT | OPEN},
    {u"</indent", TAG_INDENT | CLOSE},
    {u"<li", TAG_LI | OPEN},
    {u"</li", TAG_LI | CLOSE},
    {u"<u", TAG_U | OPEN},
    {u"</u", TAG_U | CLOSE},
    {u"<s", TAG_S | OPEN},
    {u"</s", TAG_S | CLOSE},
};

// The names include their "=", so a match ends on the first unit of the value. The bare "=" is a
// parameter with no name, which takes the 7 in "<a=7>".
const Keyword kParams[] = {
    {u"halign=", TAG_PARAM_HALIGN},         {u"artSize=", TAG_PARAM_ART_SIZE},
    {u"consumeV=", TAG_PARAM_CONSUME_V},    {u"fileId=", TAG_PARAM_FILE_ID},
    {u"color=", TAG_PARAM_COLOR},           {u"size=", TAG_PARAM_SIZE},
    {u"hoverColor=", TAG_PARAM_HOVER_COLOR}, {u"textFlow=", TAG_PARAM_TEXT_FLOW},
    {u"viewPos=", TAG_PARAM_VIEW_POS},      {u"viewSize=", TAG_PARAM_VIEW_SIZE},
    {u"=", TAG_PARAM_VALUE},                {u"text=", TAG_PARAM_TEXT},
};

// The ids must differ from 0, which MatchAlign() returns for no match.
const Keyword kAligns[] = {
    {u"center", HALIGN_CENTER},
    {u"left", HALIGN_LEFT},
    {u"right", HALIGN_RIGHT},
};

// Colours for the "@" form, alpha in the top byte. They are compared as whole names, so
// "ItemUnique" and "ItemUniquePvp" cannot be mistaken for one another.
const Keyword kColors[] = {
    {u"CinName", 0xffffd373},      {u"ItemBonus", 0xffa0f5f8},    {u"ItemCommon", 0xffffffff},
    {u"ItemAssign", 0xff6cc16d},   {u"ItemEnhance", 0xffa0f5f8},  {u"ItemCustom", 0xffa0a0a0},
    {u"ItemUncommon", 0xffb38aec}, {u"ItemRestrict", 0xfff67d4d}, {u"ItemRare", 0xffffd24f},
    {u"ItemSell", 0xffffff00},     {u"ItemUnique", 0xff00ff00},   {u"Label", 0xffffeab8},
    {u"ItemUniquePvp", 0xffed1c24}, {u"Quest", 0xff00ff00},       {u"ItemDull", 0xffa0a0a0},
    {u"SkillDull", 0xffa0a0a0},    {u"ItemBasic", 0xffffffff},    {u"Warning", 0xffed0002},
};

char16_t Fold(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

// Units of name when it is a case-insensitive prefix of text, else 0.
uint32_t PrefixLength(const char16_t* name, const char16_t* text) {
    uint32_t i = 0;
    for (; name[i]; ++i) {
        if (Fold(name[i]) != Fold(text[i]))  // stops at text's terminator too
            return 0;
    }
    return i;
}

// Takes the longest match, not the first: "<brx>" begins with "<b", "<br" and "<brx", of 2, 3 and
// 4 units, and the last one wins wherever it stands in the table. Without a match *length is 0 and
// the result is none. What follows the name is not checked, so "<bold>" matches "<b" and leaves
// "old>" to the parameter parser.
template <size_t N>
uint32_t MatchLongest(const Keyword (&table)[N], const char16_t* text, uint32_t* length, uint32_t none) {
    uint32_t best = none, bestLength = 0;
    for (const Keyword& keyword : table) {
        const uint32_t n = PrefixLength(keyword.name, text);
        if (n > bestLength) {
            best = keyword.id;
            bestLength = n;
        }
    }
    *length = bestLength;
    return best;
}

bool IsSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The terminator gives -1 as well, so a loop that stops at the first negative digit stays inside
// the text.
int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

constexpr uint32_t NAME_CHARS = 80;  // a named colour or text style, terminator included

// The name of the "@" and "$" forms: leading spaces skipped, then up to the
// next space, ">" or terminator. Returns the position after the name; a
// longer name than fits gives an empty one, which matches nothing. A ">"
// before the name ends the tag as everywhere else, so that an empty name
// cannot take the text after the tag for a name.
const char16_t* ReadName(const char16_t* p, char16_t name[NAME_CHARS]) {
    while (*p == u' ')
        ++p;
    uint32_t n = 0;
    bool tooLong = false;
    for (; *p && *p != u' ' && *p != u'>'; ++p) {
        if (n + 1 < NAME_CHARS)
            name[n++] = *p;
        else
            tooLong = true;
    }
    name[tooLong ? 0 : n] = 0;
    return p;
}

bool IsCoordinateEnd(char16_t c) {
    return c == u')' || c == u'>' || c == 0;
}

// The position after a coordinate's closing character; the terminator
// itself when it ended the coordinate.
const char16_t* AfterCoordinateEnd(const char16_t* p) {
    return *p ? p + 1 : p;
}

}  // namespace

uint32_t MatchTag(const char16_t* text, uint32_t* length) {
    return MatchLongest(kTags, text, length, TAGS);
}

uint32_t MatchParam(const char16_t* text, uint32_t* length) {
    return MatchLongest(kParams, text, length, TAG_PARAMS);
}

uint32_t MatchAlign(const char16_t* text, uint32_t* length) {
    return MatchLongest(kAligns, text, length, 0);
}

void MarkupLog(bool log, const char16_t format[], ...) {
    if (!log)
        return;
    char16_t line[LOG_TEXT_CHARS];
    va_list args;
    va_start(args, format);
    StrPrintfV(line, LOG_TEXT_CHARS, format, args);
    va_end(args);
    // The context is the rest of the markup from the fault on. Cutting after the first ">" keeps
    // it to one tag and also drops the closing quote of the message. Without a ">" the line stays
    // whole.
    for (char16_t* p = line; *p; ++p) {
        if (*p == u'>') {
            p[1] = 0;
            break;
        }
    }
    // The line goes through "%s" because it holds markup text, in which a "%" must not act as a
    // format.
    LogWrite(LOG_ERROR, u"%s", line);
}

// Reads one number, whose first units choose the form: "#" six hex digits with alpha ff, "@" a
// colour name, "$" a text style name, "0x" hex, otherwise decimal. Returns the position after it,
// or null. Failure must be read from the null: *value is then 0xffffffff, but the colour
// ItemCommon gives the same number.
const char16_t* ConvertParamUnsigned(const char16_t* text, uint32_t* value, bool separatorWarning, bool log) {
    ASSERT(text);
    ASSERT(value);
    const char16_t* p = text;
    if (*p == u'#') {
        uint32_t rgb = 0;
        for (int i = 1; i <= 6; ++i) {
            const int digit = HexDigit(p[i]);
            if (digit < 0) {
                MarkupLog(log,
                          u"CtlTextMl::ConvertParamUnsigned() ERROR: A non-hex character was found in some text "
                          u"that should be a set of six hex digits. Both upper and lower case letters are "
                          u"accepted. Example of a correct number: \"#32F00d\". Context: \"%s\".",
                          text);
                *value = 0xffffffff;
                return nullptr;
            }
            rgb = (rgb << 4) | uint32_t(digit);
        }
        *value = 0xff000000 | rgb;
        // Exactly seven units are used: of "#ff0000ff" the last "ff" stays behind, and
        // ConvertParamSeries() reports it as a parameter name.
        return p + 7;
    }
    if (*p == u'@' || *p == u'$') {
        char16_t name[NAME_CHARS];
        const char16_t* end = ReadName(p + 1, name);
        if (*p == u'@') {
            for (const Keyword& color : kColors) {
                if (name[0] && StrCmpI(name, color.name) == 0) {
                    *value = color.id;
                    return end;
                }
            }
        } else if (name[0]) {
            const int32_t style = FrameTextStyleFromTag(name);
            if (style >= 0) {
                *value = uint32_t(style);
                return end;
            }
        }
        *value = 0xffffffff;
        return nullptr;
    }
    if (p[0] == u'0' && (p[1] == u'x' || p[1] == u'X')) {
        p += 2;
        uint32_t number = 0;
        // Eight digits fill the 32 bits, so a ninth is left in the text: "0x123456789" gives
        // 0x12345678 and stops at the "9".
        for (int i = 0; i < 8 && HexDigit(*p) >= 0; ++i, ++p)
            number = (number << 4) | uint32_t(HexDigit(*p));
        *value = number;
        return p;
    }
    if (*p >= u'0' && *p <= u'9') {
        uint32_t number = 0;
        for (; *p >= u'0' && *p <= u'9'; ++p)
            number = number * 10 + uint32_t(*p - u'0');  // modulo 2^32
        // The number ends at the separator either way. For "12,5" the value is 12, and
        // ConvertParamSeries() then reports the ",5" left over. Coordinates pass false, since a
        // comma is their delimiter.
        if (separatorWarning && (*p == u',' || *p == u'.')) {
            MarkupLog(log,
                      u"CtlTextMl::ConvertParamUnsigned() WARNING: An unexpected digit separator was found "
                      u"inside of text for an unsigned integer. If this is because of a numerical substitution "
                      u"being made during text decoding, please use \"[nosep]\" to remove these digit "
                      u"serperators. Context: \"%s\".",
                      text);
        }
        *value = number;
        return p;
    }
    *value = 0xffffffff;
    return nullptr;
}

// Reads exactly count numbers between parentheses into consecutive floats. Returns the position
// after the ")", or null; values may then be partly written, so a caller must not rely on them.
const char16_t* ConvertParamCoordinateFloat(const char16_t* text, uint32_t count, float* values, bool log) {
    ASSERT(text);
    ASSERT(values);
    const char16_t* p = text;
    if (*p != u'(') {
        MarkupLog(log,
                  u"CtlTextMl::ConvertParamCoordinateFloat() ERROR: Coordinates must begin with a left "
                  u"parenthesis. Example: \"(200, 100)\" Context: \"%s\".",
                  text);
        return nullptr;
    }
    ++p;
    for (uint32_t i = 0; i < count; ++i) {
        while (IsSpace(*p))
            ++p;
        // Reached for "()" and after a trailing comma as in "(32,)": the numbers not given become
        // 0, and i is how many were read.
        if (IsCoordinateEnd(*p)) {
            for (uint32_t j = i; j < count; ++j)
                values[j] = 0;
            MarkupLog(log,
                      u"CtlTextMl::ConvertParamCoordinateFloat() ERROR: %u dimensions were expected, but only %u "
                      u"dimension(s) could be parsed out. Context: \"%s\".",
                      count, i, text);
            return nullptr;
        }
        uint32_t number;
        // The numbers may take the other forms too, so "(12,0x10)" gives 12 and 16. A sign is not
        // accepted.
        p = ConvertParamUnsigned(p, &number, false, log);
        if (!p)
            return nullptr;
        values[i] = float(number);
        while (IsSpace(*p))
            ++p;
        if (i + 1 < count) {
            if (*p == u',') {
                ++p;
                continue;
            }
            if (IsCoordinateEnd(*p)) {
                for (uint32_t j = i + 1; j < count; ++j)
                    values[j] = 0;
                MarkupLog(log,
                          u"CtlTextMl::ConvertParamCoordinateFloat() ERROR: %u dimensions were expected, but only "
                          u"%u dimension(s) could be parsed out. Context: \"%s\".",
                          count, i + 1, text);
                return nullptr;
            }
            // Logs from the failing unit, not from the coordinate's start: "(32;32)" shows ";32)".
            MarkupLog(log,
                      u"CtlTextMl::ConvertParamCoordinateFloat() ERROR: A dimension delimeter was expected, but "
                      u"could not be found. Context: \"%s\".",
                      p);
            return nullptr;
        }
    }
    if (*p != u')') {
        // A ">" or the terminator before the ")" ends the tag, not the
        // coordinate: the ">" is left for the tag so that the text after it
        // is not read as parameters.
        MarkupLog(log,
                  u"CtlTextMl::ConvertParamCoordinateFloat() ERROR: %u dimensions were expected, but the "
                  u"coordinate's end was not found after %u dimensions were parsed out. Context: \"%s\".",
                  count, count, text);
        return nullptr;
    }
    return AfterCoordinateEnd(p);
}

namespace {

// Parses one value of the given parameter; null on failure.
const char16_t* ConvertParamValue(uint32_t param, const char16_t* p, TagParams* params, bool log) {
    switch (param) {
    case TAG_PARAM_HALIGN: {
        uint32_t length;
        const uint32_t align = MatchAlign(p, &length);
        if (!align)
            return nullptr;
        params->halign = align;
        return p + length;
    }
    // The coordinate cases pass the address of x and have two floats written, so y must directly
    // follow x in the vector type.
    case TAG_PARAM_ART_SIZE:
        return ConvertParamCoordinateFloat(p, 2, &params->artSize.x, log);
    case TAG_PARAM_SIZE:
        return ConvertParamCoordinateFloat(p, 2, &params->size.x, log);
    case TAG_PARAM_VIEW_POS:
        return ConvertParamCoordinateFloat(p, 2, &params->viewPos.x, log);
    case TAG_PARAM_VIEW_SIZE:
        return ConvertParamCoordinateFloat(p, 2, &params->viewSize.x, log);
    case TAG_PARAM_CONSUME_V:
        return ConvertParamUnsigned(p, &params->consumeV, true, log);
    case TAG_PARAM_FILE_ID:
        return ConvertParamUnsigned(p, &params->fileId, true, log);
    case TAG_PARAM_TEXT_FLOW:
        return ConvertParamUnsigned(p, &params->textFlow, true, log);
    case TAG_PARAM_VALUE:
        return ConvertParamUnsigned(p, &params->value, true, log);
    case TAG_PARAM_COLOR:
        return ConvertParamUnsigned(p, &params->color, true, log);
    case TAG_PARAM_HOVER_COLOR:
        return ConvertParamUnsigned(p, &params->hoverColor, true, log);
    // Takes the rest of the tag, spaces included, so a parameter behind text= becomes part of the
    // text. What does not fit is cut to TEXT_CHARS - 1 units, yet p still moves on to the ">". An
    // empty text before ">" is accepted; one at the terminator fails.
    case TAG_PARAM_TEXT: {
        if (*p == 0)
            return nullptr;
        uint32_t n = 0;
        for (; *p && *p != u'>'; ++p) {
            if (n + 1 < TEXT_CHARS)
                params->text[n++] = *p;
        }
        params->text[n] = 0;
        return p;
    }
    default:
        ASSERT(param < TAG_PARAMS);
        return nullptr;
    }
}

// The default covers the plain numbers and also the bare "=", so a bad colour in "<c=@>" is
// reported as an invalid unsigned integer.
const char16_t* FailureMessage(uint32_t param) {
    switch (param) {
    case TAG_PARAM_HALIGN:
        return u"CtlTextMl::ConvertParamSeries() ERROR: Unknown alignment name detected. Context: \"%s\".";
    case TAG_PARAM_COLOR:
    case TAG_PARAM_HOVER_COLOR:
        return u"CtlTextMl::ConvertParamSeries() ERROR: Invalid color detected. Context: \"%s\".";
    case TAG_PARAM_ART_SIZE:
    case TAG_PARAM_SIZE:
    case TAG_PARAM_VIEW_POS:
    case TAG_PARAM_VIEW_SIZE:
        return u"CtlTextMl::ConvertParamSeries() ERROR: Invalid coordinate format detected. Context: \"%s\".";
    case TAG_PARAM_TEXT:
        return u"CtlTextMl::ConvertParamSeries() ERROR: Invalid text param. Context: \"%s\".";
    default:
        return u"CtlTextMl::ConvertParamSeries() ERROR: Invalid unsigned integer detected. Context: \"%s\".";
    }
}

const char16_t* SkipToSeparator(const char16_t* p) {
    while (*p && *p != u'>' && !IsSpace(*p))
        ++p;
    return p;
}

}  // namespace

// Reads parameters until the ">" or terminator and returns that position without stepping over it.
// Faults are logged and skipped, so the good parameters beside them still count. Of *params only
// specifiedParams is reset here; a field whose bit is clear was not given by this text.
const char16_t* ConvertParamSeries(const char16_t* text, TagParams* params, bool log) {
    ASSERT(text);
    ASSERT(params);
    params->specifiedParams = 0;
    const char16_t* p = text;
    while (*p && *p != u'>') {
        while (IsSpace(*p))
            ++p;
        if (!*p || *p == u'>')
            break;
        uint32_t length;
        const uint32_t param = MatchParam(p, &length);
        if (param == TAG_PARAMS) {
            MarkupLog(log, u"CtlTextMl::ConvertParamSeries() ERROR: Invalid parameter name detected. Context: \"%s\".",
                      p);
            // p is on a unit that is neither a space nor the end, so the skip moves on by at least
            // one and the loop cannot stall.
            p = SkipToSeparator(p);
            continue;
        }
        if (params->Has(param)) {
            MarkupLog(log,
                      u"CtlTextMl::ConvertParamSeries() WARNING: Redundant tag parameter found and ignored. Full "
                      u"Context: \"%s\".",
                      text);
            // Steps over the name alone. The value is then read as a parameter name: "=1 =2" logs
            // the repeated "=" and after it the "2".
            p += length;
            continue;
        }
        const char16_t* end = ConvertParamValue(param, p + length, params, log);
        if (!end) {
            MarkupLog(log, FailureMessage(param), p);
            // Skips from the value's start, so a failed "(3,4>xy" stops at the ">" and "xy"
            // remains text.
            p = SkipToSeparator(p + length);
            continue;
        }
        // Marks the parameter once its value was read, so a failed one stays unmarked. The shift
        // needs ids below 32.
        params->specifiedParams |= 1u << param;
        p = end;
    }
    ASSERT(*p == 0 || *p == u'>');
    return p;
}

}  // namespace CtlTextMl
