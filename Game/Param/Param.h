// Command-line parameters: one run's settings, read by id from any module.
// The option table maps each option word to a flag (ids 0..43), a string
// of at most 259 characters (ids 44..55) or an unsigned number (ids
// 56..61); the command-line parser reads the words.
#pragma once

#include <cstdint>
#include <cstdio>

enum : uint32_t {
    PARAM_FLAG_FIRST = 0,
    PARAM_FLAGS = 44,
    PARAM_STRING_FIRST = 44,
    PARAM_STRINGS = 12,
    PARAM_VALUE_FIRST = 56,
    PARAM_VALUES = 6,
    PARAM_STRING_CHARS = 260,  // terminator included
};

// Parameter ids. Flags that no option sets keep 0 unless code sets them.
enum ParamId : uint32_t {
    PARAM_FLAG_AUTOLOGIN = 1,
    PARAM_FLAG_BMP = 2,
    PARAM_FLAG_DIAG = 4,
    PARAM_FLAG_DSOUND = 5,
    PARAM_FLAG_IMAGE = 6,
    PARAM_FLAG_NET_CANCEL_DIALOG = 7,
    PARAM_FLAG_NOFQDN = 9,
    PARAM_FLAG_FQDN = 10,
    PARAM_FLAG_GLES3 = 11,
    PARAM_FLAG_LOCAL_SERVERS = 13,
    PARAM_FLAG_LODFULL = 14,
    PARAM_FLAG_LOG = 15,
    PARAM_FLAG_NO_SINGLE_INSTANCE = 17,
    PARAM_FLAG_MUTE = 18,
    PARAM_FLAG_START_BIT0 = 19,
    PARAM_FLAG_NO_DOWNLOADS = 20,
    PARAM_FLAG_NOPATCHUI = 21,
    PARAM_FLAG_NOSHADERS = 22,
    PARAM_FLAG_NOSOUND = 23,
    PARAM_FLAG_NOUI = 24,
    PARAM_FLAG_OLDFOV = 25,
    PARAM_FLAG_FMOD = 26,
    PARAM_FLAG_PERF = 27,
    PARAM_FLAG_START_BIT1 = 28,
    PARAM_FLAG_MCE = 29,
    PARAM_FLAG_REPAIR = 30,
    PARAM_FLAG_RESETMAP = 31,
    PARAM_FLAG_SNDASIO = 32,
    PARAM_FLAG_SNDFASTBUF = 33,
    PARAM_FLAG_SNDWINMM = 34,
    PARAM_FLAG_INSTALL = 36,  // installs this program for the user, then ends
    PARAM_FLAG_UNINSTALL = 37,
    PARAM_FLAG_UPDATE = 38,
    PARAM_FLAG_WAIT_DEBUGGER = 39,
    PARAM_FLAG_WINDOWED = 40,
    PARAM_FLAG_PREFRESETLOCAL = 41,
    PARAM_FLAG_EXIT = 42,
    PARAM_FLAG_UISIZENORMAL = 43,

    PARAM_STRING_AUTHSRV = 45,
    PARAM_STRING_CHARACTER = 46,
    PARAM_STRING_EMAIL = 47,
    PARAM_STRING_MAP = 48,
    PARAM_STRING_PASSWORD = 50,
    PARAM_STRING_PLAYBACK_FILE = 51,
    PARAM_STRING_STOP_BEFORE_GAME = 52,
    PARAM_STRING_PORTALDLL = 53,
    PARAM_STRING_PORTAL = 54,
    PARAM_STRING_RECORD_FILE = 55,

    PARAM_VALUE_PORT = 56,
    PARAM_VALUE_PORTAL_PORT = 57,
    PARAM_VALUE_FPS = 58,
    PARAM_VALUE_PREGAME_STATE = 59,
    PARAM_VALUE_STRESS = 60,
    PARAM_VALUE_SAI = 61,
};

// One row of the option table.
struct ParamOption {
    uint32_t flags;  // the parser's kind: switch, string or unsigned number
    const char16_t* word;
    uint32_t id;
    const char* help;  // one line for the usage text
};
constexpr unsigned PARAM_OPTIONS = 41;
const ParamOption* ParamGetOptionTable();

// Parses the process's command line once; later calls do nothing.
void ParamParse();
// The same over a given text (words as on a command line), for tests and
// for a launcher that hands its options over. Once only, like ParamParse.
void ParamParseText(const char16_t text[]);
// A response file named on the command line could not be read (told on the
// report line): its options and every one after it were left unread, so the
// program ends instead of running on without them.
bool ParamResponseFileUnreadable();

uint32_t ParamGetFlag(uint32_t id);
const char16_t* ParamGetString(uint32_t id);
uint32_t ParamGetValue(uint32_t id);
bool ParamSetFlag(uint32_t id, uint32_t value);
bool ParamSetString(uint32_t id, const char16_t text[]);

// Overwrites a string parameter with zeros: the password once it has been
// handed to the login, so it does not stay in memory for the run.
void ParamWipeString(uint32_t id);

// Where a problem with the command line is told, one line each ("Hm:
// unknown option -bogus"). Null puts the lines back on standard error.
using ParamReportFunc = void (*)(const char line[]);
void ParamSetReportFunc(ParamReportFunc report);

// True when the command line (null: the process's) holds one of the words
// "--help", "-help", "-h", "-?" or "/?"; the usage text lists every option
// with a line on what it does.
bool ParamIsHelpRequested(const char16_t text[]);
void ParamPrintUsage(FILE* out);
// The usage text's first line alone, for a command line that was refused.
void ParamPrintUsageLine(FILE* out);
// How many problems the parse told (unknown options, unusable values,
// unreadable response files; not a word that is no option, such as the link
// the desktop hands over). The program does not run with any: it prints the
// usage line and ends with exit code 2.
unsigned ParamGetProblemCount();
// True when the command line holds "--version" or "-version"; the version
// line names the program and its build number.
bool ParamIsVersionRequested(const char16_t text[]);
void ParamPrintVersion(FILE* out);

// For tests: forgets everything parsed, so another text can be parsed.
void ParamResetForTest();
