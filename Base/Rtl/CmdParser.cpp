// The command-line parser: definitions, word and part splitting, name
// matching with combined flags, values and response files.
#include "Base/Rtl/CmdParser.h"

#include "Base/Os/OsPath.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/TArray.h"
#include "Base/Rtl/TextFile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t CMD_WORD_SEPARATORS[] = u" \"\t\r\n\x1A";
constexpr char16_t CMD_PART_SEPARATORS[] = u" \"\t\r\n\x1A-/=:+";
constexpr uint32_t CMD_NO_ENTRY = 0xFFFFFFFF;

struct CmdEntry {
    uint32_t flags;
    const char16_t* name;
    uint32_t id;
    uint32_t value;
    char16_t* string;  // owned copy of a string value, or null
    uint32_t nameLength;
    uint32_t given;
};

class CCmdParser : public CHandleObject {
public:
    ~CCmdParser() override {
        for (CmdEntry& entry : m_entries)
            MemFree(entry.string);
    }

    TArray<CmdEntry> m_entries;
    TArray<uint32_t> m_idLookup;
    unsigned m_requiredCount = 0;
    TArray<uint32_t> m_positionalOrder;
};

struct CmdContext {
    CCmdParser* parser;
    CmdExtraArgFunc extraArg;
    CmdErrorFunc error;
    void* user;
    uint32_t pending;
    unsigned positionalCount;
    unsigned depth;
};

uint32_t CmdType(const CmdEntry& entry) {
    return entry.flags & CMD_TYPE_MASK;
}

bool CmdIsNamed(const CmdEntry& entry) {
    return (entry.flags & CMD_ARG_MASK) == CMD_ARG_NAMED;
}

CCmdParser* CmdLookup(HCmdParser parser) {
    ASSERTMSG(parser, "ptr");
    CCmdParser* object = dynamic_cast<CCmdParser*>(HandleLookup(HandleRecOf(parser), HandleKey("cmd")));
    ASSERTMSG(object, "ptr");
    return object;
}

void CmdReport(CmdContext& ctx, unsigned code, const char16_t argument[], const char16_t value[]) {
    if (!ctx.error)
        return;
    static const char16_t* const kFormats[] = {
        u"Invalid argument: %s", u"Invalid file: %s",       u"Argument %s invalid value: %s",
        u"Too few arguments",    u"Too many arguments: %s",
    };
    TArray<char16_t> message;
    message.SetCount(StrLen(argument) + StrLen(value) + 64);
    if (code == CMD_ERROR_INVALID_VALUE)
        StrPrintf(message.Ptr(), message.Count(), kFormats[code], argument, value);
    else
        StrPrintf(message.Ptr(), message.Count(), kFormats[code], argument);
    ctx.error(message.Ptr(), code, argument, value, ctx.user);
}

void CmdSetValue(CmdContext& ctx, CmdEntry& entry, const char16_t text[]) {
    entry.given = 1;
    const char16_t* end = text;
    const char16_t* argName = entry.name ? entry.name : u"";
    switch (CmdType(entry)) {
        case CMD_TYPE_FLAG:
            if (!StrCmp(text, u"+"))
                entry.value = 1;
            else if (!StrCmp(text, u"-"))
                entry.value = 0;
            else if (!text[0])
                entry.value = (entry.flags & CMD_FLAG_DEFAULT_ON) ? 0 : 1;
            else
                CmdReport(ctx, CMD_ERROR_INVALID_VALUE, argName, text);
            return;
        case CMD_TYPE_FLOAT: {
            const float number = StrToFloat(text, &end);
            memcpy(&entry.value, &number, sizeof(number));
            break;
        }
        case CMD_TYPE_INT:
            entry.value = uint32_t(StrToInt(text, &end, 0));
            break;
        case CMD_TYPE_UNSIGNED:
            entry.value = StrToUnsigned(text, &end, 0);
            break;
        case CMD_TYPE_STRING:
            MemFree(entry.string);
            entry.string = StrDup(text);
            return;
    }
    if (*end)
        CmdReport(ctx, CMD_ERROR_INVALID_VALUE, argName, text);
}

int CmdCompareName(const CmdEntry& entry, const char16_t a[], const char16_t b[], unsigned chars) {
    return (entry.flags & CMD_FLAG_CASE_SENSITIVE) ? StrCmp(a, b, chars) : StrCmpI(a, b, chars);
}

// The named entry whose name, less its first `skip` characters, begins the
// part: the longest wins, a later one among equals, and a match of the whole
// part at once. With skip > 0 only names longer than skip whose first skip
// characters equal the flag's are candidates. CMD_NO_ENTRY when none.
uint32_t CmdMatch(const CCmdParser& parser, const char16_t part[], unsigned partChars, unsigned skip,
                  const CmdEntry* flag, unsigned* matched) {
    uint32_t best = CMD_NO_ENTRY;
    unsigned bestChars = 0;
    for (unsigned index = 0; index < parser.m_entries.Count(); ++index) {
        const CmdEntry& entry = parser.m_entries[index];
        if (!CmdIsNamed(entry) || entry.nameLength <= skip)
            continue;
        if (skip && CmdCompareName(entry, entry.name, flag->name, skip))
            continue;
        const unsigned chars = entry.nameLength - skip;
        if (chars > partChars || CmdCompareName(entry, part, entry.name + skip, chars))
            continue;
        if (chars == partChars) {
            *matched = chars;
            return index;
        }
        if (chars >= bestChars) {
            best = index;
            bestChars = chars;
        }
    }
    *matched = bestChars;
    return best;
}

bool CmdParseText(CmdContext& ctx, const char16_t text[]);

bool CmdIsWordSeparator(char16_t ch) {
    return ch && StrChr(CMD_WORD_SEPARATORS, ch) != nullptr;
}

// The next word of a command line into out (room for the whole text), the
// inverse of OsJoinArguments. A word is a run of characters up to a
// separator, or a quoted run: inside quotes, backslashes followed by a quote
// stand for half as many backslashes, and an odd one out makes that quote a
// character of the word instead of its end; other backslashes are plain.
// Returns false when no word is left.
bool CmdNextWord(const char16_t** cursor, char16_t out[]) {
    const char16_t* p = *cursor;
    while (CmdIsWordSeparator(*p) && *p != u'"')
        ++p;
    if (!*p) {
        *cursor = p;
        return false;
    }
    unsigned length = 0;
    if (*p != u'"') {
        while (*p && !CmdIsWordSeparator(*p))
            out[length++] = *p++;
    } else {
        ++p;
        while (*p) {
            unsigned backslashes = 0;
            while (p[backslashes] == u'\\')
                ++backslashes;
            if (p[backslashes] != u'"') {
                for (; backslashes; --backslashes)
                    out[length++] = *p++;
                if (*p)
                    out[length++] = *p++;
                continue;
            }
            for (unsigned i = 0; i < backslashes / 2; ++i)
                out[length++] = u'\\';
            p += backslashes + 1;
            if (!(backslashes & 1))
                break;
            out[length++] = u'"';
        }
    }
    out[length] = 0;
    *cursor = p;
    return true;
}

// A word that is neither a pending value nor an option.
bool CmdPositional(CmdContext& ctx, const char16_t word[]) {
    CCmdParser& parser = *ctx.parser;
    if (ctx.positionalCount < parser.m_positionalOrder.Count()) {
        CmdSetValue(ctx, parser.m_entries[parser.m_positionalOrder[ctx.positionalCount++]], word);
        return true;
    }
    if (ctx.extraArg && ctx.extraArg(word, ctx.user))
        return true;
    CmdReport(ctx, CMD_ERROR_TOO_MANY, word, u"");
    return false;
}

bool CmdResponseFile(CmdContext& ctx, const char16_t path[]) {
    if (ctx.depth >= CMD_MAX_RESPONSE_DEPTH) {
        LogWrite(LOG_ERROR, "CmdParse: response files nested too deeply");
        CmdReport(ctx, CMD_ERROR_INVALID_FILE, path, u"");
        return false;
    }
    TArray<char16_t> text;
    if (!TextFileRead(path, &text)) {
        CmdReport(ctx, CMD_ERROR_INVALID_FILE, path, u"");
        return false;
    }
    ASSERTMSG(text.Count() && text[0] == UNICODE_BOM, "*data == UNICODE_BOM");
    text.Add(0);
    ++ctx.depth;
    const bool result = CmdParseText(ctx, text.Ptr() + 1);
    --ctx.depth;
    OsWipeMemory(text.Ptr(), text.Count() * sizeof(char16_t));
    return result;
}

bool CmdOption(CmdContext& ctx, const char16_t word[], char16_t part[], unsigned partCapacity) {
    CCmdParser& parser = *ctx.parser;
    const char16_t* cursor = word;
    while (StrTokenize(&cursor, part, partCapacity, CMD_PART_SEPARATORS)) {
        const unsigned partChars = StrLen(part);
        unsigned matched = 0;
        uint32_t index = CmdMatch(parser, part, partChars, 0, nullptr, &matched);
        const char16_t* rest = part + matched;
        // Flags written together: each further name may leave out what it
        // shares with the flag before it.
        while (index != CMD_NO_ENTRY && CmdType(parser.m_entries[index]) == CMD_TYPE_FLAG && *rest) {
            CmdEntry& flag = parser.m_entries[index];
            CmdSetValue(ctx, flag, u"");
            const unsigned restChars = StrLen(rest);
            index = CMD_NO_ENTRY;
            for (unsigned skip = flag.nameLength + 1; skip-- > 0 && index == CMD_NO_ENTRY;)
                index = CmdMatch(parser, rest, restChars, skip, &flag, &matched);
            if (index != CMD_NO_ENTRY)
                rest += matched;
        }
        if (index == CMD_NO_ENTRY) {
            CmdReport(ctx, CMD_ERROR_INVALID_ARGUMENT, rest, u"");
            return CmdPositional(ctx, word);
        }

        CmdEntry& entry = parser.m_entries[index];
        if (*cursor == u'=' || *cursor == u':') {
            CmdSetValue(ctx, entry, cursor + 1);
            return true;
        }
        if (CmdType(entry) != CMD_TYPE_FLAG) {
            if (!*rest) {
                ctx.pending = index;
                return true;
            }
            CmdSetValue(ctx, entry, rest);
            continue;
        }
        if (*cursor == u'+') {
            CmdSetValue(ctx, entry, u"+");
            ++cursor;
        } else if (*cursor == u'-') {
            CmdSetValue(ctx, entry, u"-");
            ++cursor;
        } else {
            CmdSetValue(ctx, entry, u"");
        }
    }
    return true;
}

bool CmdParseText(CmdContext& ctx, const char16_t text[]) {
    // No word or part is longer than the text.
    const unsigned capacity = StrLen(text) + 1;
    TArray<char16_t> word;
    word.SetCount(capacity);
    TArray<char16_t> part;
    part.SetCount(capacity);
    const char16_t* cursor = text;
    bool result = true;
    while (CmdNextWord(&cursor, word.Ptr())) {
        if (ctx.pending != CMD_NO_ENTRY) {
            CmdEntry& entry = ctx.parser->m_entries[ctx.pending];
            ctx.pending = CMD_NO_ENTRY;
            CmdSetValue(ctx, entry, word.Ptr());
            continue;
        }
        bool ok;
        if (word[0] == u'-' || word[0] == u'/')
            ok = CmdOption(ctx, word.Ptr(), part.Ptr(), capacity);
        else if (word[0] == u'@')
            ok = CmdResponseFile(ctx, word.Ptr() + 1);
        else
            ok = CmdPositional(ctx, word.Ptr());
        if (!ok) {
            result = false;
            break;
        }
    }
    // A word may have been a password: no copy stays in freed memory.
    OsWipeMemory(word.Ptr(), word.Count() * sizeof(char16_t));
    OsWipeMemory(part.Ptr(), part.Count() * sizeof(char16_t));
    return result;
}

uint32_t CmdFindEntry(const CCmdParser& parser, uint32_t id) {
    uint32_t index = CMD_NO_ENTRY;
    if (id < parser.m_idLookup.Count()) {
        index = parser.m_idLookup[id];
    } else {
        for (unsigned i = 0; i < parser.m_entries.Count() && index == CMD_NO_ENTRY; ++i) {
            if (parser.m_entries[i].id == id)
                index = i;
        }
    }
    ASSERTMSG(index < parser.m_entries.Count() && parser.m_entries[index].id == id, "arg");
    return index;
}

}  // namespace

HCmdParser CmdParserCreate(const CmdDef defs[], unsigned count) {
    ASSERT(defs || !count);
    CCmdParser* parser = new CCmdParser;
    uint64_t largestId = 0;
    for (unsigned i = 0; i < count; ++i) {
        const CmdDef& def = defs[i];
        const bool named = (def.flags & CMD_ARG_MASK) == CMD_ARG_NAMED;
        ASSERTMSG(named == (def.name != nullptr), "flagged || !def[loop].name");
        ASSERTMSG(!named || def.name[0], "def[loop].name[0]");
        const uint32_t type = def.flags & CMD_TYPE_MASK;
        ASSERTMSG(type == CMD_TYPE_FLAG || type == CMD_TYPE_FLOAT || type == CMD_TYPE_INT ||
                      type == CMD_TYPE_STRING || type == CMD_TYPE_UNSIGNED,
                  "No valid case for switch variable 'argType'");
        CmdEntry entry = {};
        entry.flags = def.flags;
        entry.name = def.name;
        entry.id = def.id;
        entry.nameLength = named ? StrLen(def.name) : 0;
        if (type == CMD_TYPE_FLAG)
            entry.value = (def.flags & CMD_FLAG_DEFAULT_ON) ? 1 : 0;
        parser->m_entries.Add(entry);
        if (def.id > largestId)
            largestId = def.id;
    }

    const uint64_t lookupCount = count ? std::min<uint64_t>(largestId + 1, 2ull * count) : 0;
    parser->m_idLookup.SetCount(unsigned(lookupCount));
    for (uint32_t& slot : parser->m_idLookup)
        slot = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (defs[i].id < lookupCount)
            parser->m_idLookup[defs[i].id] = i;
    }

    for (unsigned i = 0; i < count; ++i) {
        if ((defs[i].flags & CMD_ARG_MASK) == CMD_ARG_REQUIRED) {
            parser->m_positionalOrder.Add(i);
            ++parser->m_requiredCount;
        }
    }
    for (unsigned i = 0; i < count; ++i) {
        const uint32_t kind = defs[i].flags & CMD_ARG_MASK;
        if (kind != CMD_ARG_NAMED && kind != CMD_ARG_REQUIRED)
            parser->m_positionalOrder.Add(i);
    }
    return HandleFromRec<HCmdParser>(HandleCreate(parser, "HCmdParser", HandleKey("cmd")));
}

void CmdParserClose(HCmdParser parser) {
    CmdLookup(parser);
    HandleClose(HandleRecOf(parser));
}

unsigned CmdParse(HCmdParser handle, CmdExtraArgFunc extraArg, CmdErrorFunc error, const char16_t text[],
                  void* user) {
    CmdContext ctx = {CmdLookup(handle), extraArg, error, user, CMD_NO_ENTRY, 0, 0};
    if (!text) {
        text = OsGetCommandLine();
        TArray<char16_t> program;
        program.SetCount(StrLen(text) + 1);
        CmdNextWord(&text, program.Ptr());
    }
    if (!CmdParseText(ctx, text))
        return 0;
    // An option still waiting for its value keeps its default; the caller
    // hears of it, as of any other value it could not use.
    if (ctx.pending != CMD_NO_ENTRY) {
        const CmdEntry& entry = ctx.parser->m_entries[ctx.pending];
        CmdReport(ctx, CMD_ERROR_INVALID_VALUE, entry.name, u"");
    }
    if (ctx.positionalCount < ctx.parser->m_requiredCount) {
        CmdReport(ctx, CMD_ERROR_TOO_FEW, u"", u"");
        return 0;
    }
    return 1;
}

uint32_t CmdGetValue(HCmdParser handle, uint32_t id) {
    CCmdParser* parser = CmdLookup(handle);
    const CmdEntry& entry = parser->m_entries[CmdFindEntry(*parser, id)];
    ASSERTMSG(CmdType(entry) != CMD_TYPE_STRING, "argType != CMD_TYPE_STRING");
    return entry.value;
}

int32_t CmdGetInt(HCmdParser parser, uint32_t id) {
    return int32_t(CmdGetValue(parser, id));
}

float CmdGetFloat(HCmdParser parser, uint32_t id) {
    const uint32_t bits = CmdGetValue(parser, id);
    float value;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

const char16_t* CmdGetString(HCmdParser handle, uint32_t id) {
    CCmdParser* parser = CmdLookup(handle);
    const CmdEntry& entry = parser->m_entries[CmdFindEntry(*parser, id)];
    ASSERTMSG(CmdType(entry) == CMD_TYPE_STRING, "argType == CMD_TYPE_STRING");
    return entry.string ? entry.string : u"";
}

bool CmdIsGiven(HCmdParser handle, uint32_t id) {
    CCmdParser* parser = CmdLookup(handle);
    return parser->m_entries[CmdFindEntry(*parser, id)].given != 0;
}
