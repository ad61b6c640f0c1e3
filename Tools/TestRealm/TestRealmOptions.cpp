// The test realm program's options, read through the shared command-line
// parser; its numbers are taken as strings and read here as strict decimal.
#include "Tools/TestRealm/TestRealmOptions.h"

#include <cstdint>
#include <cstdio>

#include "Base/Rtl/CmdParser.h"
#include "Base/Rtl/Str.h"

namespace {

enum : uint32_t { OPTION_PORT = 1, OPTION_SECONDS = 2, OPTION_HELP = 3 };

const CmdDef s_options[] = {
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"port", OPTION_PORT},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"seconds", OPTION_SECONDS},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"help", OPTION_HELP},
};

struct ParseState {
    char* reason;
    size_t reasonChars;
    bool failed;
};

void NoteError(const char16_t message[], unsigned, const char16_t[], const char16_t[], void* user) {
    ParseState* state = static_cast<ParseState*>(user);
    if (!state->failed)
        StrToUtf8(state->reason, message, unsigned(state->reasonChars));
    state->failed = true;
}

// Digits only, at most `limit`.
bool ReadDecimal(const char16_t text[], unsigned limit, unsigned* value) {
    if (!text[0])
        return false;
    uint64_t number = 0;
    for (const char16_t* c = text; *c; ++c) {
        if (*c < u'0' || *c > u'9')
            return false;
        number = number * 10 + unsigned(*c - u'0');
        if (number > limit)
            return false;
    }
    *value = unsigned(number);
    return true;
}

bool ReadNumberOption(HCmdParser parser, uint32_t id, const char name[], unsigned limit, unsigned* value,
                      ParseState* state) {
    if (!CmdIsGiven(parser, id))
        return true;
    const char16_t* text = CmdGetString(parser, id);
    if (ReadDecimal(text, limit, value))
        return true;
    char shown[64];
    StrToUtf8(shown, text, sizeof(shown));
    snprintf(state->reason, state->reasonChars, "-%s needs a decimal number from 0 to %u, not \"%s\"", name,
             limit, shown);
    state->failed = true;
    return false;
}

}  // namespace

bool TestRealmParseOptions(const char16_t text[], TestRealmOptions* options, char reason[], size_t reasonChars) {
    *options = {TEST_REALM_DEFAULT_PORT, 0, false};
    reason[0] = 0;
    ParseState state = {reason, reasonChars, false};
    HCmdParser parser = CmdParserCreate(s_options, sizeof(s_options) / sizeof(s_options[0]));
    if (!CmdParse(parser, nullptr, NoteError, text, &state))
        state.failed = true;
    if (!state.failed) {
        options->help = CmdGetValue(parser, OPTION_HELP) != 0;
        ReadNumberOption(parser, OPTION_PORT, "port", 0xFFFF, &options->port, &state) &&
            ReadNumberOption(parser, OPTION_SECONDS, "seconds", 0x7FFFFFFF, &options->seconds, &state);
    }
    CmdParserClose(parser);
    if (state.failed && !reason[0])
        snprintf(reason, reasonChars, "bad command line");
    return !state.failed;
}
