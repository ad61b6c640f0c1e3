// The parameter store and its option table. The command-line parser does
// the reading; this unit gives it the table once and copies the results.
#include "Game/Param/Param.h"

#include "Base/Os/OsCommandLine.h"
#include "Base/Os/OsPath.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/CmdParser.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// Short names for the parser's value types, which keep the table below readable. The type also
// decides which of the three stores an option's value goes to.
constexpr uint32_t kSwitch = CMD_TYPE_FLAG;
constexpr uint32_t kString = CMD_TYPE_STRING;
constexpr uint32_t kNumber = CMD_TYPE_UNSIGNED;

// Each row holds the value type, the word without its dash, the id and the help text. Parsing,
// error messages and the help all read this one table, so a new option needs a row here and a
// larger PARAM_OPTIONS. The type and the id must agree: a switch needs an id in the PARAM_FLAG
// range, a text one in the PARAM_STRING range and a number one in the PARAM_VALUE range, or
// ParseOnce asserts. The help lists the rows in this order.
const ParamOption s_options[PARAM_OPTIONS] = {
    {kString, u"authsrv", PARAM_STRING_AUTHSRV,
     "host[:port] of the authentication server (default port 6112)"},
    {kSwitch, u"autologin", PARAM_FLAG_AUTOLOGIN,
     "log in by itself when the password is remembered"},
    {kSwitch, u"bmp", PARAM_FLAG_BMP,
     "write screenshots as BMP instead of JPEG"},
    {kString, u"character", PARAM_STRING_CHARACTER,
     "name of the character to play"},
    {kSwitch, u"diag", PARAM_FLAG_DIAG,
     "run the network diagnostic, write NetworkDiag.log and quit"},
    {kSwitch, u"dsound", PARAM_FLAG_DSOUND,
     "sound through DirectSound (not on this system: the default device)"},
    {kString, u"email", PARAM_STRING_EMAIL,
     "account e-mail for the login"},
    {kSwitch, u"exit", PARAM_FLAG_EXIT,
     "quit right after the log is set up"},
    {kNumber, u"fps", PARAM_VALUE_FPS,
     "fixed frame rate instead of the computed one"},
    {kSwitch, u"fqdn", PARAM_FLAG_FQDN,
     "use fully qualified server host names"},
    {kSwitch, u"lodfull", PARAM_FLAG_LODFULL,
     "draw every model at full detail"},
    {kSwitch, u"image", PARAM_FLAG_IMAGE,
     "this run was started from a downloaded image of the program"},
    {kSwitch, u"install", PARAM_FLAG_INSTALL,
     "install this program for the user, then quit"},
    {kSwitch, u"log", PARAM_FLAG_LOG,
     "write the log file Hm.log beside the program"},
    {kString, u"map", PARAM_STRING_MAP,
     "accepted and ignored"},
    {kSwitch, u"mce", PARAM_FLAG_MCE,
     "accepted and ignored (starts a media shell at exit on other systems)"},
    {kSwitch, u"mute", PARAM_FLAG_MUTE,
     "silent sound device"},
    {kSwitch, u"nofqdn", PARAM_FLAG_NOFQDN,
     "use short server host names"},
    {kSwitch, u"nopatchui", PARAM_FLAG_NOPATCHUI,
     "update without the update window"},
    {kSwitch, u"noshaders", PARAM_FLAG_NOSHADERS,
     "create the graphics device without shaders"},
    {kSwitch, u"nosound", PARAM_FLAG_NOSOUND,
     "no sound device"},
    {kSwitch, u"noui", PARAM_FLAG_NOUI,
     "do not start the game's interface"},
    {kSwitch, u"oldfov", PARAM_FLAG_OLDFOV,
     "the camera's older field of view"},
    {kSwitch, u"fmod", PARAM_FLAG_FMOD,
     "sound through FMOD (not on this system: no OpenAL, the default device)"},
    {kString, u"password", PARAM_STRING_PASSWORD,
     "account password (better in a response file only you can read)"},
    {kSwitch, u"perf", PARAM_FLAG_PERF,
     "show the performance frame in the game view"},
    {kNumber, u"port", PARAM_VALUE_PORT,
     "accepted and ignored"},
    {kString, u"portal", PARAM_STRING_PORTAL,
     "host of the web portal (plain HTTP gate on port 6601)"},
    {kString, u"portaldll", PARAM_STRING_PORTALDLL,
     "accepted and ignored"},
    {kSwitch, u"prefresetlocal", PARAM_FLAG_PREFRESETLOCAL,
     "do not load the stored local preferences"},
    {kSwitch, u"repair", PARAM_FLAG_REPAIR,
     "the update step checks every file"},
    {kSwitch, u"resetmap", PARAM_FLAG_RESETMAP,
     "reset the map view at the pre-game start"},
    {kSwitch, u"sndasio", PARAM_FLAG_SNDASIO,
     "FMOD output through ASIO (not on this system)"},
    {kSwitch, u"sndfastbuf", PARAM_FLAG_SNDFASTBUF,
     "short FMOD mixing buffer (not on this system)"},
    {kSwitch, u"sndwinmm", PARAM_FLAG_SNDWINMM,
     "FMOD output through WinMM (not on this system)"},
    {kNumber, u"sai", PARAM_VALUE_SAI,
     "accepted and ignored"},
    {kNumber, u"stress", PARAM_VALUE_STRESS,
     "stress-test value read when the interface starts"},
    {kSwitch, u"uisizenormal", PARAM_FLAG_UISIZENORMAL,
     "reset the interface scale preferences"},
    {kSwitch, u"uninstall", PARAM_FLAG_UNINSTALL,
     "remove what installing made for this user, then quit"},
    {kSwitch, u"update", PARAM_FLAG_UPDATE,
     "the update step checks every file"},
    {kSwitch, u"windowed", PARAM_FLAG_WINDOWED,
     "start in a window instead of full screen"},
};

// Set by the first parse and cleared only by ParamResetForTest, so later parse calls do nothing.
bool s_parsed;
bool s_unreadableFile;  // the options from it on were not read
// The three stores are indexed by an option's id minus the first id of its range. All are zero
// before the parse, so an early read gives 0 or an empty string.
uint32_t s_flags[PARAM_FLAGS];
char16_t s_strings[PARAM_STRINGS][PARAM_STRING_CHARS];
uint32_t s_values[PARAM_VALUES];

// The number of elements of an array. It must be given the array itself, because a pointer would
// give a wrong number without an error.
#define arrsize(a) (sizeof(a) / sizeof((a)[0]))

void ReportToStderr(const char line[]) {
    fprintf(stderr, "%s\n", line);
}

// Where the messages go; never null, since ParamSetReportFunc turns null back into this default.
ParamReportFunc s_report = ReportToStderr;
// How many mistakes the parse found: the program refuses to run with any.
unsigned s_problems;

// One UTF-16 unit needs at most three bytes in UTF-8, hence the factor 3 in the buffers; 128 more
// bytes are for the wording around the two words. Formats with a single %s leave the second word
// unused, which printf allows. Longer text is cut by the sizes passed along.
void Report(const char* format, const char16_t first[], const char16_t second[]) {
    char a[PARAM_STRING_CHARS * 3];
    char b[PARAM_STRING_CHARS * 3];
    StrToUtf8(a, first, sizeof(a));
    StrToUtf8(b, second ? second : u"", sizeof(b));
    char line[sizeof(a) + sizeof(b) + 128];
    snprintf(line, sizeof(line), format, a, b);
    s_report(line);
}

// Ignores case and returns null for a word the table lacks. The word is expected without its dash,
// as the table stores it.
const ParamOption* FindOption(const char16_t word[]) {
    for (const ParamOption& row : s_options)
        if (!StrCmpI(row.word, word))
            return &row;
    return nullptr;
}

// A word that is not an option's value. Option words the table lacks reach
// here too, after the parser has found no row for them. A word that is no
// option at all (the link the desktop hands over) is told and left out; an
// unknown option refuses the command line.
unsigned ReportStrayWord(const char16_t word[], void*) {
    // Either sign marks an option. For example -fsp counts as a problem and stops the program
    // later, while a plain link is only mentioned.
    if (word[0] == u'-' || word[0] == u'/') {
        ++s_problems;
        Report("Hm: unknown option %s (Hm --help lists the options)", word, nullptr);
    } else {
        Report("Hm: ignoring \"%s\": options begin with - (Hm --help lists them)", word, nullptr);
    }
    // The answer is the same for both kinds of word, as neither of them ends the parse.
    return 1;
}

void ReportParseError(const char16_t[], unsigned code, const char16_t argument[], const char16_t value[], void*) {
    // Only these two codes are counted here. An unknown option is counted in ReportStrayWord, and
    // counting it here as well would make one mistake into two.
    if (code == CMD_ERROR_INVALID_VALUE || code == CMD_ERROR_INVALID_FILE)
        ++s_problems;
    switch (code) {
        case CMD_ERROR_INVALID_VALUE: {
            const ParamOption* row = FindOption(argument);
            // An argument without a row is treated as a text option, which gives the general
            // wording below instead of reading through a null row.
            const uint32_t kind = row ? row->flags & CMD_TYPE_MASK : CMD_TYPE_STRING;
            if (kind == CMD_TYPE_UNSIGNED)
                Report("Hm: option -%s needs a number, not \"%s\"; it is left out", argument, value);
            else if (kind == CMD_TYPE_FLAG)
                Report("Hm: option -%s takes no value but + or -, not \"%s\"; it is left out", argument, value);
            else
                Report("Hm: option -%s: bad value \"%s\"", argument, value);
            break;
        }
        case CMD_ERROR_INVALID_FILE:
            Report("Hm: cannot read the response file %s", argument, nullptr);
            // Kept apart from the problem count, so that a caller can ask about this case through
            // ParamResponseFileUnreadable.
            s_unreadableFile = true;
            break;
        default:
            // Unknown words are told by ReportStrayWord, with the word whole.
            break;
    }
}

// Fills all three stores from one parse. A null text stands for the process's own command line;
// any other text, even an empty one, is parsed instead of it. Only the first call has an effect,
// whichever text it was given.
void ParseOnce(const char16_t text[]) {
    if (s_parsed)
        return;
    s_parsed = true;

    // The parser wants only the type, word and id of each row, so the help text is left behind.
    CmdDef defs[PARAM_OPTIONS];
    for (unsigned i = 0; i < PARAM_OPTIONS; ++i)
        defs[i] = CmdDef{s_options[i].flags, s_options[i].word, s_options[i].id};
    HCmdParser parser = CmdParserCreate(defs, PARAM_OPTIONS);
    ASSERTMSG(parser, "parser");
    // An unknown option word or an unusable value is told on one line and
    // left out; the words after it are still read, so one typing mistake
    // does not cost the rest of the command line.
    CmdParse(parser, ReportStrayWord, ReportParseError, text, nullptr);

    // Each row is copied, whether its option was given or not. Values set with ParamSetFlag or
    // ParamSetString before the parse are therefore overwritten by it.
    for (const ParamOption& row : s_options) {
        switch (row.flags & CMD_TYPE_MASK) {
            case CMD_TYPE_FLAG:
                // The difference is unsigned, so an id below the range wraps to a huge number and
                // fails the same comparison that catches one above it.
                ASSERTMSG(row.id - PARAM_FLAG_FIRST < arrsize(s_flags),
                          "ptr->id - PARAM_FLAG_FIRST < arrsize(s_flags)");
                s_flags[row.id - PARAM_FLAG_FIRST] = CmdGetValue(parser, row.id);
                break;
            case CMD_TYPE_STRING: {
                ASSERTMSG(row.id - PARAM_STRING_FIRST < arrsize(s_strings),
                          "ptr->id - PARAM_STRING_FIRST < arrsize(s_strings)");
                // The text belongs to the parser, so it is copied before CmdParserClose, and a
                // value too long for its slot is cut to PARAM_STRING_CHARS.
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
                // Reached only when a row in the table has a type without a store.
                FATAL("No valid case for switch variable 'ptr->flags & CMD_TYPE_MASK'");
        }
    }
    CmdParserClose(parser);
    // A password given on the process's command line leaves no readable
    // copy there (ps, /proc) once it was read.
    if (!text && ParamGetString(PARAM_STRING_PASSWORD)[0])
        OsWipeOptionValue("password");
}

}  // namespace

// The table has PARAM_OPTIONS rows and no end marker, so a caller must count.
const ParamOption* ParamGetOptionTable() {
    return s_options;
}

// Reads the process's own command line, which a null text stands for.
void ParamParse() {
    ParseOnce(nullptr);
}

bool ParamResponseFileUnreadable() {
    return s_unreadableFile;
}

// Null becomes an empty text here, because ParseOnce would take null to mean the process's command
// line.
void ParamParseText(const char16_t text[]) {
    ParseOnce(text ? text : u"");
}

// Returns the switch as the parser or ParamSetFlag left it; an id outside the range of switches
// asserts.
uint32_t ParamGetFlag(uint32_t id) {
    ASSERTMSG(id - PARAM_FLAG_FIRST < arrsize(s_flags),
              "flag - PARAM_FLAG_FIRST < (sizeof(s_flags) / sizeof((s_flags)[0]))");
    return s_flags[id - PARAM_FLAG_FIRST];
}

// The pointer leads into the store itself. It is never null and stays valid, but a later
// ParamSetString or ParamWipeString for the same id changes the text behind it.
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

// Replaces what the command line gave. It belongs after the parse, which writes every switch
// again.
bool ParamSetFlag(uint32_t id, uint32_t value) {
    ASSERTMSG(id - PARAM_FLAG_FIRST < arrsize(s_flags),
              "flag - PARAM_FLAG_FIRST < (sizeof(s_flags) / sizeof((s_flags)[0]))");
    s_flags[id - PARAM_FLAG_FIRST] = value;
    return true;
}

bool ParamSetString(uint32_t id, const char16_t text[]) {
    ASSERTMSG(id - PARAM_STRING_FIRST < arrsize(s_strings),
              "string - PARAM_STRING_FIRST < (sizeof(s_strings) / sizeof((s_strings)[0]))");
    // Null clears the string, and a longer text is cut to the slot's size.
    StrCopy(s_strings[id - PARAM_STRING_FIRST], text ? text : u"", PARAM_STRING_CHARS);
    return true;
}

// Clears the store's own copy, such as the password once it has been used; ParseOnce has dealt
// only with the copies in the parser and on the command line.
void ParamWipeString(uint32_t id) {
    ASSERTMSG(id - PARAM_STRING_FIRST < arrsize(s_strings),
              "string - PARAM_STRING_FIRST < (sizeof(s_strings) / sizeof((s_strings)[0]))");
    // The whole slot is wiped and not just the text up to its end, so the tail of a longer earlier
    // value goes too.
    OsWipeMemory(s_strings[id - PARAM_STRING_FIRST], sizeof(s_strings[0]));
}

namespace {

// Looks for a word in the raw line without the parser, so it works before any parse and leaves
// s_parsed alone. A null text means the process's command line. A match must begin at the start of
// the line or after a space, and end at a space or the end of the line: "-h" is found in "Hm -h"
// but not in "Hm -height", where an e follows. Quotation marks have no special meaning here.
bool HasWord(const char16_t text[], std::initializer_list<const char16_t*> words) {
    const char16_t* line = text ? text : OsGetCommandLine();
    for (const char16_t* word : words) {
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

}  // namespace

// Null goes back to standard error. Mistakes are told during the parse, so another function must
// be set before it to receive them.
void ParamSetReportFunc(ParamReportFunc report) {
    s_report = report ? report : ReportToStderr;
}

// These words are not in the option table, so the parser would report them as unknown; a caller
// has to ask here before it parses.
bool ParamIsHelpRequested(const char16_t text[]) {
    return HasWord(text, {u"--help", u"-help", u"-h", u"-?", u"/?"});
}

// Counts unknown options, unusable values and unreadable response files. Ignored plain words are
// not included.
unsigned ParamGetProblemCount() {
    return s_problems;
}

void ParamPrintUsageLine(FILE* out) {
    fprintf(out, "Usage: Hm [-option] [-option=value] [@response-file]\n");
}

void ParamPrintUsage(FILE* out) {
    ParamPrintUsageLine(out);
    fprintf(out, "The Hollowmere client. Options (a switch may end in + or -; numbers may be written 0x..):\n");
    for (const ParamOption& row : s_options) {
        // Large enough for any word in the table, as all of them are short.
        char word[64];
        StrToUtf8(word, row.word, sizeof(word));
        // A switch gets no suffix, a text option "=text" and a number "=number", so the line shows
        // how to write the option.
        const char* kind = (row.flags & CMD_TYPE_MASK) == CMD_TYPE_STRING     ? "=text"
                           : (row.flags & CMD_TYPE_MASK) == CMD_TYPE_UNSIGNED ? "=number"
                                                                              : "";
        // Word and suffix are joined first, so that the padding applies to both: "-authsrv=text"
        // has 13 characters and gets five spaces to fill the column of 18.
        char left[80];
        snprintf(left, sizeof(left), "-%s%s", word, kind);
        fprintf(out, "  %-18s %s\n", left, row.help);
    }
    // These three are not rows of the table: the response file is a form of its own, and the other
    // two are found by HasWord. They are therefore added by hand, in the same columns.
    fprintf(out,
            "  %-18s %s\n  %-18s %s\n  %-18s %s\n", "@file", "read further options from a file (UTF-16 or UTF-8)",
            "--help", "show this text and quit", "--version", "show the program's build and quit");
    fprintf(out, "A password is better given in a response file only you can read than on the command line.\n");
}

// Like the help request, this is answered from the raw line and needs no parse.
bool ParamIsVersionRequested(const char16_t text[]) {
    return HasWord(text, {u"--version", u"-version"});
}

void ParamPrintVersion(FILE* out) {
    // The program's name is UTF-16 and is converted for the byte stream; a name that does not fit
    // is cut.
    char name[64];
    StrToUtf8(name, ProgramGetName(), sizeof(name));
    fprintf(out, "%s client, build %u\n", name, unsigned(ProgramGetBuild()));
}

// Makes the next parse count as the first one again, with all stores empty. The report function is
// left as it is, so a test that replaced it must set it back with ParamSetReportFunc(nullptr).
void ParamResetForTest() {
    s_parsed = false;
    s_unreadableFile = false;
    s_problems = 0;
    memset(s_flags, 0, sizeof(s_flags));
    memset(s_strings, 0, sizeof(s_strings));
    memset(s_values, 0, sizeof(s_values));
}
