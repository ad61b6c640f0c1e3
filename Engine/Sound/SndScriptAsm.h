// The sound script assembler: a readable text to a script container (type 8,
// strings in chunk 1, byte code in chunk 2). The content kit writes scripts
// with it and the tests build their scripts from it.
//
// One statement a line; ";" starts a comment. `string "name"` adds string n
// (counted from 0 in order of appearance), `file <id>` a string naming that
// stored file; `label:` names the next
// instruction's offset; an instruction is its name without the SND_CMD_
// prefix, in any case, followed by its operand: a number for PUSH, PUSHVAR
// and STOREVAR, a label or number for JZ, JNZ and JMP.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The container's bytes; false with a message naming the line on an error.
bool SndScriptAssemble(const std::string& text, std::vector<uint8_t>* container, std::string* error);
