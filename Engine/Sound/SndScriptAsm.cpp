// The sound script assembler (see SndScriptAsm.h).
#include "Engine/Sound/SndScriptAsm.h"

#include "Base/Rtl/FileId.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "Base/Services/Riff.h"
#include "Engine/Sound/SndScript.h"

namespace {

// Reads the text once, line by line, into two byte vectors: string and file statements fill the
// string table, instructions and raw bytes fill the code. A label is stored as the code offset
// reached so far. A jump to a label first gets a zero operand and a Fixup, patched after the last
// line, so a label may stand after its jump. Both vectors then go into a container, whose saved
// bytes replace the caller's vector. This table is indexed by opcode, so its order must match
// SndScriptOp.
const char* const kNames[SND_CMD_COUNT] = {
    "pushvar",   "storevar",     "push",          "pop",          "add",          "sub",          "less",
    "jz",        "jnz",          "jmp",           "end",          "wait",         "random",       "play",
    "setpan",    "setvolume",    "setpitch",      "set3d",        "drop",         "setduration",  "volenv",
    "panenv",    "pitchenv",     "setvolumemb",   "setcategory",  "getmusicstate", "playmusic",   "waitchildren",
    "equal",     "signal",       "musicplaying",  "stopmusic",    "setmusicstate", "isimportant", "getmusicflags",
    "testmusicflag", "setfilter", "callback",     "fademusic",    "randomother",  "notequal",     "fadetype",
    "fadeocclusion", "setrange", "setlocal",      "getlocal",     "setglobal",    "getglobal",
};

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, so a char above 0x7F has to pass
    // through uint8_t first.
    for (char& c : s)
        c = char(tolower(uint8_t(c)));
    return s;
}

// Base 0 accepts decimal, 0x hex and octal with a leading 0, so 010 is 8. The range spans signed
// and unsigned 32-bit values: -1 and 0xFFFFFFFF both pass and give the same low four bytes. On
// overflow strtoll returns its limit, which the range check rejects.
bool ParseNumber(const std::string& word, int64_t* value) {
    if (word.empty())
        return false;
    char* end = nullptr;
    *value = strtoll(word.c_str(), &end, 0);
    return *end == 0 && *value >= INT32_MIN && *value <= int64_t(UINT32_MAX);
}

struct Fixup {
    // Position of the operand's low byte, one past the opcode.
    size_t offset;
    std::string label;
    unsigned line;
};

void PutChunk(HRiff riff, uint32_t id, const std::vector<uint8_t>& bytes) {
    TArray<uint8_t>* chunk = RiffLockChunkWrite(riff, id);
    chunk->Add(bytes.data(), uint32_t(bytes.size()));
    RiffUnlockChunkWrite(riff, id);
}

}  // namespace

bool SndScriptAssemble(const std::string& text, std::vector<uint8_t>* container, std::string* error) {
    std::vector<uint8_t> code, strings;
    std::map<std::string, uint32_t> labels;
    std::vector<Fixup> fixups;
    std::istringstream in(text);
    std::string line;
    unsigned number = 0;
    auto fail = [&](const std::string& what) {
        *error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        const size_t quote = line.find('"');
        // The search starts at the closing quote, so a ";" inside a quoted name doesn't cut the
        // line.
        const size_t comment = line.find(';', quote == std::string::npos ? 0 : line.find('"', quote + 1));
        if (comment != std::string::npos)
            line.resize(comment);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        if (word.back() == ':') {
            // Labels keep their case, unlike instruction names, and a repeated label takes the
            // later offset.
            labels[word.substr(0, word.size() - 1)] = uint32_t(code.size());
            if (!(words >> word))
                continue;
        }
        const std::string op = Lower(word);
        if (op == "string") {
            const size_t open = line.find('"');
            const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close == std::string::npos)
                return fail("string needs a quoted name");
            // Each byte becomes a 16-bit unit, low byte first, and two zero bytes end the string:
            // "Hi" is stored as 48 00 69 00 00 00.
            for (size_t i = open + 1; i < close; ++i) {
                strings.push_back(uint8_t(line[i]));
                strings.push_back(0);
            }
            strings.push_back(0);
            strings.push_back(0);
            continue;
        }
        if (op == "file") {
            // A string naming a stored file by its id (a file-id path).
            std::string id;
            int64_t value = 0;
            if (!(words >> id) || !ParseNumber(id, &value) || value <= 0 || value > int64_t(FILE_ID_MAX))
                return fail("file needs a file id");
            char16_t path[FILE_ID_MAX_PATH] = {};
            FileIdToPath(uint32_t(value), path);
            for (unsigned i = 0; path[i]; ++i) {
                strings.push_back(uint8_t(path[i]));
                strings.push_back(uint8_t(path[i] >> 8));
            }
            strings.push_back(0);
            strings.push_back(0);
            continue;
        }
        uint32_t opcode = SND_CMD_COUNT;
        for (uint32_t i = 0; i < SND_CMD_COUNT; ++i)
            if (op == kNames[i])
                opcode = i;
        if (opcode == SND_CMD_COUNT) {
            int64_t raw;
            if (op == "byte" && words >> word && ParseNumber(word, &raw)) {
                // Keeps the low eight bits: 300 becomes 44.
                code.push_back(uint8_t(raw));
                continue;
            }
            return fail("unknown instruction '" + word + "'");
        }
        code.push_back(uint8_t(opcode));
        const uint32_t bytes = SndScriptInstructionBytes(uint8_t(opcode));
        if (bytes == 1)
            continue;
        std::string operand;
        if (!(words >> operand))
            return fail(word + " needs an operand");
        int64_t value = 0;
        const bool isNumber = ParseNumber(operand, &value);
        // Only three-byte instructions may name a label. The operand is tried as a number first,
        // so a label spelled like a number can't be reached by name.
        if (bytes == 3 && !isNumber) {
            fixups.push_back({code.size(), operand, number});
            value = 0;
        } else if (!isNumber) {
            return fail("bad number '" + operand + "'");
        }
        // Little-endian, cut to the operand's width: jmp 60000 (0xEA60) stores 60 EA.
        for (uint32_t i = 1; i < bytes; ++i)
            code.push_back(uint8_t(uint64_t(value) >> (8 * (i - 1))));
    }
    for (const Fixup& fixup : fixups) {
        const auto it = labels.find(fixup.label);
        if (it == labels.end()) {
            // The loop has moved on to the last line; fail must report the line of the jump.
            number = fixup.line;
            return fail("unknown label '" + fixup.label + "'");
        }
        code[fixup.offset] = uint8_t(it->second);
        code[fixup.offset + 1] = uint8_t(it->second >> 8);
    }
    HRiff riff = RiffCreate(SND_SCRIPT_CONTAINER_TYPE);
    // An empty vector adds no chunk at all.
    if (!strings.empty())
        PutChunk(riff, SND_SCRIPT_CHUNK_STRINGS, strings);
    if (!code.empty())
        PutChunk(riff, SND_SCRIPT_CHUNK_CODE, code);
    TArray<uint8_t> saved;
    RiffSave(riff, &saved);
    RiffClose(riff);
    container->assign(saved.Ptr(), saved.Ptr() + saved.Count());
    return true;
}
