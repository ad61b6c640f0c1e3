// The cinematic compiler, driven by the statement definition table.
#include "Tools/Content/ContentCinematic.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "Engine/Text/Text.h"
#include "Game/Cinematic/CiCommand.h"

namespace {

// Names for the statements a script writer uses most; any defined statement
// may also be given by its number.
const std::map<std::string, uint32_t> kNames = {
    {"event", 1},        {"fade-in", 10},       {"fade-out", 11},     {"fade-to", 12},
    {"volume", 13},      {"sound", 14},         {"sound-at-actor", 15}, {"sound-at-point", 17},
    {"voice", 19},       {"shake", 21},         {"angle", 23},        {"angle-start", 24},
    {"fov", 25},         {"fov-start", 26},     {"height-of", 27},    {"height-zero", 28},
    {"look-actor", 29},  {"look-point", 30},    {"look-start", 32},   {"follow", 33},
    {"subtitle", 34},    {"actor-fade", 37},    {"say", 40},          {"say-two", 41},
    {"animate", 50},     {"animate-loop", 51},  {"stop-animation", 54}, {"sequence", 55},
    {"title", 76},       {"loop", 90},
};

// Appends to a vector the caller owns, low byte first, so the order of Put calls is the layout of
// the output: Put(1500, 4) adds dc 05 00 00.
struct Writer {
    std::vector<uint8_t>* out;
    void Put(uint64_t value, unsigned bytes) {
        for (unsigned i = 0; i < bytes; ++i)
            out->push_back(uint8_t(value >> (8 * i)));
    }
};

// Base 0 lets a word be decimal, 0x hex or, with a leading zero, octal, so "010" is 8. The whole
// word must be consumed. An empty word would pass the end test, hence its own check, which refuses
// "text:" with nothing after it.
bool Number(const std::string& word, int64_t* value) {
    char* end = nullptr;
    *value = std::strtoll(word.c_str(), &end, 0);
    return !word.empty() && *end == 0;
}

// A field value of the given type; signed values wrap into the field's width.
bool PutField(Writer* w, uint32_t type, const std::string& word, std::string* why) {
    if (type == CINE_TYPE_STRING) {
        if (word.rfind("text:", 0) != 0) {
            *why = "a string field takes text:<id>, not \"" + word + "\"";
            return false;
        }
        int64_t id;
        if (!Number(word.substr(5), &id) || id < 0 || id > 0xFFFFFFFF) {
            *why = "bad text id in \"" + word + "\"";
            return false;
        }
        // The coded id goes out as 16-bit units, and the zero unit put after them ends the string.
        TextCodedString coded = TextEncodeId(uint32_t(id));
        for (unsigned i = 0, n = TextCodedLength(coded); i < n; ++i)
            w->Put(coded[i], 2);
        w->Put(0, 2);
        return true;
    }
    int64_t value;
    if (!Number(word, &value)) {
        *why = "\"" + word + "\" is not a number";
        return false;
    }
    const unsigned bytes = type == CINE_TYPE_BYTE ? 1 : type == CINE_TYPE_U16 ? 2 : 4;
    // One range serves signed and unsigned fields: a byte accepts -128 to 255, so -1 and 255 both
    // give ff, while 300 is refused. strtoll clamps a number too large for 64 bits to its limit,
    // which this test then refuses as well.
    const int64_t low = -(int64_t(1) << (8 * bytes - 1));
    const int64_t high = (int64_t(1) << (8 * bytes)) - 1;
    if (value < low || value > high) {
        *why = word + " does not fit " + std::to_string(bytes) + " byte(s)";
        return false;
    }
    w->Put(uint64_t(value), bytes);
    return true;
}

// Feeds the words of one line to the definition's entries in order, up to CINE_TARGET_END. A
// failure midway leaves the bytes already put in the output, so the caller has to give up on the
// whole script.
bool Statement(Writer* w, uint32_t id, bool loopGroups, std::istringstream& in, std::string* why) {
    const CineFieldDef* def = CineStatementGetDef(id);
    if (!def) {
        *why = "statement " + std::to_string(id) + " has no definition";
        return false;
    }
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    size_t next = 0;
    // Statements 8 and 9 have no track and time in front, so their third word is a coordinate and
    // must not be taken for a group.
    const bool header = id != 8 && id != 9;
    std::string group = "0";
    // Taking the group word out here keeps the rest lined up with the definition: "2 1500 g9 77"
    // becomes 2, 1500, 77 with group "9". Under format 0 the word is accepted too, but nothing is
    // written for it.
    if (header && words.size() >= 3 && words[2].size() > 1 && words[2][0] == 'g') {
        group = words[2].substr(1);
        words.erase(words.begin() + 2);
    }
    for (; def->target != CINE_TARGET_END; ++def) {
        std::string word;
        switch (def->target) {
            // This continue moves the for loop to the next entry and skips PutField, since the
            // number comes from the caller and uses up no word.
            case CINE_TARGET_STATEMENT: w->Put(id, 1); continue;
            case CINE_TARGET_LOOP_GROUP:
                if (!loopGroups)
                    continue;
                word = group;
                break;
            default:
                if (next >= words.size()) {
                    *why = "statement " + std::to_string(id) + " needs more fields";
                    return false;
                }
                word = words[next++];
        }
        if (!PutField(w, def->type, word, why))
            return false;
    }
    if (next != words.size()) {
        *why = "statement " + std::to_string(id) + " has " + std::to_string(words.size() - next) + " field(s) too many";
        return false;
    }
    return true;
}

}  // namespace

// On failure the output still holds what was compiled up to the bad line, so it is usable only
// after a true result. Line numbers count blank and comment lines too, which keeps them in step
// with the source text.
bool ContentCompileCinematic(const std::string& source, std::vector<uint8_t>* bytes, std::string* error) {
    bytes->clear();
    Writer w{bytes};
    std::istringstream lines(source);
    bool loopGroups = false;
    bool haveFormat = false;
    unsigned lineNo = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNo;
        line = line.substr(0, line.find('#'));
        std::istringstream in(line);
        std::string head;
        if (!(in >> head))
            continue;
        std::string why;
        bool ok = true;
        // The format has to come first because loopGroups changes the bytes of the statements
        // after it.
        if (!haveFormat) {
            std::string flag;
            ok = head == "format" && (in >> flag) && (flag == "0" || flag == "1");
            why = "the first statement must be \"format 0\" or \"format 1\"";
            loopGroups = flag == "1";
            haveFormat = true;
            w.Put(loopGroups ? 1 : 0, 1);
        } else if (head == "point" || head == "ground") {
            ok = Statement(&w, head == "point" ? 8 : 9, loopGroups, in, &why);
        } else {
            int64_t id;
            auto named = kNames.find(head);
            if (named != kNames.end())
                id = named->second;
            else if (!Number(head, &id) || id < 0 || id >= CINE_STATEMENTS)
                id = -1;
            if (id < 0) {
                ok = false;
                why = "unknown statement \"" + head + "\"";
            } else {
                ok = Statement(&w, uint32_t(id), loopGroups, in, &why);
            }
        }
        if (!ok) {
            *error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
    }
    if (!haveFormat) {
        *error = "the script is empty";
        return false;
    }
    return true;
}
