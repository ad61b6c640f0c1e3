// The table-driven command-line parser. The caller describes its options in a
// table of definitions; the parser reads the command line (or any text),
// matches options by name, converts their values by type, fills positional
// arguments, accepts several flags in one word and reads response files
// ("@file", UTF-16 in either byte order or 8-bit text). Problems are reported
// through an optional callback and never stop the program.
//
// Option words begin with "-" or "/"; a value follows "=" or ":", or comes
// directly after the name ("-port6112"), or is the next word; a flag may end
// in "+" (on) or "-" (off). Names match in any ASCII case unless
// CMD_FLAG_CASE_SENSITIVE is set.
#pragma once

#include "Base/Rtl/Handle.h"

#include <cstdint>

HANDLE_DECLARE(HCmdParser);

enum : uint32_t {
    // Kind, bits 0-7.
    CMD_ARG_NAMED = 0,
    CMD_ARG_OPTIONAL = 1,  // optional positional argument
    CMD_ARG_REQUIRED = 2,  // required positional argument
    CMD_ARG_MASK = 0xFF,
    // Value type, bits 8-15.
    CMD_TYPE_FLAG = 0x000,
    CMD_TYPE_FLOAT = 0x100,
    CMD_TYPE_INT = 0x200,
    CMD_TYPE_STRING = 0x300,
    CMD_TYPE_UNSIGNED = 0x400,
    CMD_TYPE_MASK = 0xFF00,
    CMD_FLAG_DEFAULT_ON = 1u << 17,      // a flag that is 1 unless given
    CMD_FLAG_CASE_SENSITIVE = 1u << 24,  // the name matches in its own case only
};

struct CmdDef {
    uint32_t flags;
    const char16_t* name;  // without its leading "-"; null for a positional argument
    uint32_t id;           // the caller's number for the option
};

// Error codes handed to the error callback.
enum : unsigned {
    CMD_ERROR_INVALID_ARGUMENT = 0,  // "Invalid argument: %s"
    CMD_ERROR_INVALID_FILE = 1,      // "Invalid file: %s"
    CMD_ERROR_INVALID_VALUE = 2,     // "Argument %s invalid value: %s"
    CMD_ERROR_TOO_FEW = 3,           // "Too few arguments"
    CMD_ERROR_TOO_MANY = 4,          // "Too many arguments: %s"
};

// Called for a word no positional definition takes: non-zero accepts it.
using CmdExtraArgFunc = unsigned (*)(const char16_t word[], void* user);
// The message lives only for the call.
using CmdErrorFunc = void (*)(const char16_t message[], unsigned code, const char16_t argument[],
                              const char16_t value[], void* user);

// Response files may name further response files up to this depth.
constexpr unsigned CMD_MAX_RESPONSE_DEPTH = 16;

HCmdParser CmdParserCreate(const CmdDef defs[], unsigned count);
void CmdParserClose(HCmdParser parser);

// Parses text, or the process's command line (program name skipped) when
// text is null. 1 on success, 0 on failure.
unsigned CmdParse(HCmdParser parser, CmdExtraArgFunc extraArg, CmdErrorFunc error, const char16_t text[],
                  void* user);

// The value word of a flag (0 or 1), signed or unsigned integer (its bits) or
// float (the bits of a 32-bit float).
uint32_t CmdGetValue(HCmdParser parser, uint32_t id);
int32_t CmdGetInt(HCmdParser parser, uint32_t id);
float CmdGetFloat(HCmdParser parser, uint32_t id);
// A string option's value, empty by default; valid until the next parse or
// the parser's close.
const char16_t* CmdGetString(HCmdParser parser, uint32_t id);
// True once the option was given a value.
bool CmdIsGiven(HCmdParser parser, uint32_t id);
