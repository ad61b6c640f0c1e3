// The parameter store and its option table. The command-line parser does
// the reading; this unit gives it the table once and copies the results.
#include "Game/Param/Param.h"

#include "Base/Os/OsPath.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/CmdParser.h"
#include "Base/Rtl/Str.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr uint32_t kSwitch = CMD_TYPE_FLAG;
constexpr uint32_t kString = CMD_TYPE_STRING;
constexpr uint32_t kNumber = CMD_TYPE_UNSIGNED;

const ParamOption s_options[PARAM_OPTIONS] = {
    {kString, u"authsrv", PARAM_STRING_AUTHSRV},
    {kSwitch, u"autologin", PARAM_FLAG_AUTOLOGIN},
    {kSwitch, u"bmp", PARAM_FLAG_BMP},
    {kString, u"character", PARAM_STRING_CHARACTER},
    {kSwitch, u"diag", PARAM_FLAG_DIAG},
    {kSwitch, u"dsound", PARAM_FLAG_DSOUND},
    {kString, u"email", PARAM_STRING_EMAIL},
    {kSwitch, u"exit", PARAM_FLAG_EXIT},
    {kNumber, u"fps", PARAM_VALUE_FPS},
    {kSwitch, u"fqdn", PARAM_FLAG_FQDN},
    {kSwitch, u"lodfull", PARAM_FLAG_LODFULL},
    {kSwitch, u"image", PARAM_FLAG_IMAGE},
    {kSwitch, u"install", PARAM_FLAG_INSTALL},
    {kSwitch, u"log", PARAM_FLAG_LOG},
    {kString, u"map", PARAM_STRING_MAP},
    {kSwitch, u"mce", PARAM_FLAG_MCE},
    {kSwitch, u"mute", PARAM_FLAG_MUTE},
    {kSwitch, u"nofqdn", PARAM_FLAG_NOFQDN},
    {kSwitch, u"nopatchui", PARAM_FLAG_NOPATCHUI},
    {kSwitch, u"noshaders", PARAM_FLAG_NOSHADERS},
    {kSwitch, u"nosound", PARAM_FLAG_NOSOUND},
    {kSwitch, u"noui", PARAM_FLAG_NOUI},
    {kSwitch, u"oldfov", PARAM_FLAG_OLDFOV},
    {kSwitch, u"fmod", PARAM_FLAG_FMOD},
    {kString, u"password", PARAM_STRING_PASSWORD},
    {kSwitch, u"perf", PARAM_FLAG_PERF},
    {kNumber, u"port", PARAM_VALUE_PORT},
    {kString, u"portal", PARAM_STRING_PORTAL},
    {kString, u"portaldll", PARAM_STRING_PORTALDLL},
    {kSwitch, u"prefresetlocal", PARAM_FLAG_PREFRESETLOCAL},
    {kSwitch, u"repair", PARAM_FLAG_REPAIR},
    {kSwitch, u"resetmap", PARAM_FLAG_RESETMAP},
    {kSwitch, u"sndasio", PARAM_FLAG_SNDASIO},
    {kSwitch, u"sndfastbuf", PARAM_FLAG_SNDFASTBUF},
    {kSwitch, u"sndwinmm", PARAM_FLAG_SNDWINMM},
    {kNumber, u"sai", PARAM_VALUE_SAI},
    {kNumber, u"stress", PARAM_VALUE_STRESS},
    {kSwitch, u"uisizenormal", PARAM_FLAG_UISIZENORMAL},
    {kSwitch, u"uninstall", PARAM_FLAG_UNINSTALL},
    {kSwitch, u"update", PARAM_FLAG_UPDATE},
    {kSwitch, u"windowed", PARAM_FLAG_WINDOWED},
};

bool s_parsed;
uint32_t s_flags[PARAM_FLAGS];
char16_t s_strings[PARAM_STRINGS][PARAM_STRING_CHARS];
uint32_t s_values[PARAM_VALUES];

#define arrsize(a) (sizeof(a) / sizeof((a)[0]))

void ParseOnce(const char16_t text[]) {
    if (s_parsed)
        return;
    s_parsed = true;

    CmdDef defs[PARAM_OPTIONS];
    for (unsigned i = 0; i < PARAM_OPTIONS; ++i)
        defs[i] = CmdDef{s_options[i].flags, s_options[i].word, s_options[i].id};
    HCmdParser parser = CmdParserCreate(defs, PARAM_OPTIONS);
    ASSERTMSG(parser, "parser");
    // Unknown option words and unusable values are not reported, and the
    // words after them are still read: a launcher may pass options meant
    // for another build.
    CmdParse(
        parser, [](const char16_t[], void*) { return 1u; }, nullptr, text, nullptr);

    for (const ParamOption& row : s_options) {
        switch (row.flags & CMD_TYPE_MASK) {
            case CMD_TYPE_FLAG:
                ASSERTMSG(row.id - PARAM_FLAG_FIRST < arrsize(s_flags),
                          "ptr->id - PARAM_FLAG_FIRST < arrsize(s_flags)");
                s_flags[row.id - PARAM_FLAG_FIRST] = CmdGetValue(parser, row.id);
                break;
            case CMD_TYPE_STRING: {
                ASSERTMSG(row.id - PARAM_STRING_FIRST < arrsize(s_strings),
                          "ptr->id - PARAM_STRING_FIRST < arrsize(s_strings)");
                const char16_t* value = CmdGetString(parser, row.id);
                StrCopy(s_strings[row.id - PARAM_STRING_FIRST], value, PARAM_STRING_CHARS);
                // The parser's copy of a secret goes before the parser does.
                if (row.id == PARAM_STRING_PASSWORD && value[0])
                    OsWipeMemory(const_cast<char16_t*>(value), StrLen(value) * sizeof(char16_t));
                break;
            }
            case CMD_TYPE_UNSIGNED:
                ASSERTMSG(row.id - PARAM_VALUE_FIRST < arrsize(s_values),
                          "ptr->id - PARAM_VALUE_FIRST < arrsize(s_values)");
                s_values[row.id - PARAM_VALUE_FIRST] = CmdGetValue(parser, row.id);
                break;
            default:
                FATAL("No valid case for switch variable 'ptr->flags & CMD_TYPE_MASK'");
        }
    }
    CmdParserClose(parser);
}

}  // namespace

const ParamOption* ParamGetOptionTable() {
    return s_options;
}

void ParamParse() {
    ParseOnce(nullptr);
}

void ParamParseText(const char16_t text[]) {
    ParseOnce(text ? text : u"");
}

uint32_t ParamGetFlag(uint32_t id) {
    ASSERTMSG(id - PARAM_FLAG_FIRST < arrsize(s_flags),
              "flag - PARAM_FLAG_FIRST < (sizeof(s_flags) / sizeof((s_flags)[0]))");
    return s_flags[id - PARAM_FLAG_FIRST];
}

const char16_t* ParamGetString(uint32_t id) {
    ASSERTMSG(id - PARAM_STRING_FIRST < arrsize(s_strings),
              "string - PARAM_STRING_FIRST < (sizeof(s_strings) / sizeof((s_strings)[0]))");
    return s_strings[id - PARAM_STRING_FIRST];
}

uint32_t ParamGetValue(uint32_t id) {
    ASSERTMSG(id - PARAM_VALUE_FIRST < arrsize(s_values),
              "value - PARAM_VALUE_FIRST < (sizeof(s_values) / sizeof((s_values)[0]))");
    return s_values[id - PARAM_VALUE_FIRST];
}

bool ParamSetFlag(uint32_t id, uint32_t value) {
    ASSERTMSG(id - PARAM_FLAG_FIRST < arrsize(s_flags),
              "flag - PARAM_FLAG_FIRST < (sizeof(s_flags) / sizeof((s_flags)[0]))");
    s_flags[id - PARAM_FLAG_FIRST] = value;
    return true;
}

bool ParamSetString(uint32_t id, const char16_t text[]) {
    ASSERTMSG(id - PARAM_STRING_FIRST < arrsize(s_strings),
              "string - PARAM_STRING_FIRST < (sizeof(s_strings) / sizeof((s_strings)[0]))");
    StrCopy(s_strings[id - PARAM_STRING_FIRST], text ? text : u"", PARAM_STRING_CHARS);
    return true;
}

void ParamWipeString(uint32_t id) {
    ASSERTMSG(id - PARAM_STRING_FIRST < arrsize(s_strings),
              "string - PARAM_STRING_FIRST < (sizeof(s_strings) / sizeof((s_strings)[0]))");
    OsWipeMemory(s_strings[id - PARAM_STRING_FIRST], sizeof(s_strings[0]));
}

bool ParamIsHelpRequested(const char16_t text[]) {
    const char16_t* line = text ? text : OsGetCommandLine();
    for (const char16_t* word : {u"--help", u"-?"}) {
        unsigned length = StrLen(word);
        for (const char16_t* at = line; *at; ++at) {
            // The comparison first: only a match guarantees length characters at at.
            if (StrCmp(at, word, length) || (at != line && *(at - 1) != u' '))
                continue;
            if (at[length] == 0 || at[length] == u' ')
                return true;
        }
    }
    return false;
}

void ParamPrintUsage() {
    printf(
        "Usage: Hm [-option] [-option=value] [@response-file]\n"
        "Options (a switch may end in + or -; numbers may be written 0x..):\n");
    for (const ParamOption& row : s_options) {
        char word[64];
        StrToUtf8(word, row.word, sizeof(word));
        const char* kind = (row.flags & CMD_TYPE_MASK) == CMD_TYPE_STRING     ? "=text"
                           : (row.flags & CMD_TYPE_MASK) == CMD_TYPE_UNSIGNED ? "=number"
                                                                              : "";
        printf("  -%s%s\n", word, kind);
    }
    printf("A password is better given in a response file only you can read than on the command line.\n");
}

void ParamResetForTest() {
    s_parsed = false;
    memset(s_flags, 0, sizeof(s_flags));
    memset(s_strings, 0, sizeof(s_strings));
    memset(s_values, 0, sizeof(s_values));
}
