// The cinematic script parser, driven by the statement definition table.
#include "Game/Cinematic/CiScript.h"

#include <cstring>

#include "Base/Rtl/Log.h"
#include "Game/Cinematic/CiCommand.h"

namespace {

// Parsing walks the bytes with a single Reader cursor: each statement id selects a field list from
// the definition table, Reader decodes each field and Store puts its value into a CineEvent. Point
// statements end up in the points map, all others in the event list, and FillTracks then indexes
// the events by track. Strings are kept as offsets into one pool, since pointers would dangle when
// the vector grows. CineScriptAddActor appends to that same pool, so it must run after the parse,
// which resets the whole script.
constexpr uint32_t STATEMENT_POINT = 8;
constexpr uint32_t STATEMENT_GROUND_POINT = 9;

uint32_t FloatBits(float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}

// Keeps at <= size at all times, so that size - at cannot wrap; the caller must start it within
// the bytes.
struct Reader {
    const uint8_t* bytes;
    size_t size;
    size_t at;

    bool Read(uint32_t type, uint32_t* value, std::vector<char16_t>* strings) {
        switch (type) {
            case CINE_TYPE_BYTE:
                return Fixed(1, value);
            case CINE_TYPE_U16:
                return Fixed(2, value);
            case CINE_TYPE_U32:
            case CINE_TYPE_FILE_ID:
                return Fixed(4, value);
            case CINE_TYPE_STRING:
                return String(value, strings);
            default:
                return false;
        }
    }

    // Reads little-endian, so F4 01 gives 500. A field that does not fit leaves both the cursor
    // and the value as they were.
    bool Fixed(size_t width, uint32_t* value) {
        if (size - at < width)
            return false;
        uint32_t v = 0;
        for (size_t i = 0; i < width; ++i)
            v |= uint32_t(bytes[at + i]) << (8 * i);
        at += width;
        *value = v;
        return true;
    }

    // The string must end with its terminator before the end of the bytes.
    bool String(uint32_t* offset, std::vector<char16_t>* strings) {
        // Looks for the terminator before copying anything, so an unterminated string adds nothing
        // to the pool. It steps in whole two-byte units, so a zero high byte followed by a zero
        // low byte is not taken for the end.
        size_t end = at;
        for (;;) {
            if (size - end < 2)
                return false;
            if (!bytes[end] && !bytes[end + 1])
                break;
            end += 2;
        }
        *offset = uint32_t(strings->size());
        for (size_t p = at; p < end; p += 2)
            strings->push_back(char16_t(bytes[p] | bytes[p + 1] << 8));
        strings->push_back(0);
        at = end + 2;
        return true;
    }
};

// Puts one field's value where its target says.
void Store(CineEvent* event, uint32_t target, uint32_t value) {
    // Several targets share a slot and differ only in conversion. The casts restore the sign that
    // Reader's zero-extension loses: the byte 0xD3 arrives as 211 and becomes -45 degrees.
    switch (target) {
        case CINE_TARGET_STATEMENT: event->statement = value; break;
        case CINE_TARGET_TRACK: event->track = value; break;
        case CINE_TARGET_TIME: event->time = float(value) / 1000.0f; break;
        case CINE_TARGET_LOOP_GROUP: event->loopGroup = value; break;
        case CINE_TARGET_A: case CINE_TARGET_A_ALT: event->slots[0] = value; break;
        case CINE_TARGET_B: case CINE_TARGET_B_ALT: case CINE_TARGET_B_ALT2: event->slots[1] = value; break;
        case CINE_TARGET_C: case CINE_TARGET_C_ALT: event->slots[2] = value; break;
        case CINE_TARGET_D: event->slots[3] = value; break;
        case CINE_TARGET_A_FLOAT: event->slots[0] = FloatBits(float(int32_t(value))); break;
        case CINE_TARGET_B_FLOAT: event->slots[1] = FloatBits(float(int32_t(value))); break;
        case CINE_TARGET_C_FLOAT: event->slots[2] = FloatBits(float(int32_t(value))); break;
        case CINE_TARGET_D_FLOAT: event->slots[3] = FloatBits(float(int32_t(value))); break;
        case CINE_TARGET_A_DEGREES: event->slots[0] = FloatBits(CineDegreesToRadians(int8_t(value))); break;
        case CINE_TARGET_B_DEGREES: event->slots[1] = FloatBits(CineDegreesToRadians(int16_t(value))); break;
        case CINE_TARGET_C_DEGREES: event->slots[2] = FloatBits(CineDegreesToRadians(int8_t(value))); break;
        default: break;
    }
}

void FillTracks(CineScript* script) {
    // Each unbroken run of one track becomes its entry, and a later run overwrites an earlier one:
    // tracks 3,3,4,3,3,3 leave track 3 at first event 3, count 3. The parser must have sized the
    // track list beforehand.
    const std::vector<CineEvent>& events = script->events;
    for (size_t i = 0; i < events.size();) {
        size_t j = i;
        while (j < events.size() && events[j].track == events[i].track)
            ++j;
        script->tracks[events[i].track] = CineTrack{uint32_t(i), uint32_t(j - i)};
        i = j;
    }
}

}  // namespace

// Undoes FloatBits; memcpy reinterprets the bits without breaking the aliasing rules.
float CineSlotFloat(uint32_t slot) {
    float f;
    memcpy(&f, &slot, 4);
    return f;
}

void CineScriptParse(const uint8_t* bytes, size_t size, const CineGroundHeight& ground, CineScript* script) {
    *script = CineScript{};
    if (size < 1) {
        LogWrite(LOG_ERROR, "%s", "Invalid cinematic script received");
        return;
    }
    const bool loopGroups = bytes[0] != 0;
    Reader reader{bytes, size, 1};
    bool valid = true;
    while (reader.at < size) {
        // Only peeks at the id: the cursor stays on it because the definition's first field reads
        // it again as the statement.
        const CineFieldDef* def = CineStatementGetDef(bytes[reader.at]);
        if (!def) {
            valid = false;
            break;
        }
        CineEvent event{};
        const size_t stringsBefore = script->strings.size();
        for (; def->target != CINE_TARGET_END; ++def) {
            // Without the format flag the byte is absent from the stream, so nothing is read and
            // loopGroup stays 0.
            if (def->target == CINE_TARGET_LOOP_GROUP && !loopGroups)
                continue;
            uint32_t value = 0;
            if (!reader.Read(def->type, &value, &script->strings)) {
                valid = false;
                break;
            }
            Store(&event, def->target, value);
        }
        if (!valid) {
            script->strings.resize(stringsBefore);  // nothing of the cut statement stays
            break;
        }
        if (event.statement == STATEMENT_POINT || event.statement == STATEMENT_GROUND_POINT) {
            // Slot A is the token and B, C, D are x, y, z as float bits.
            CinePoint point{CineSlotFloat(event.slots[1]), CineSlotFloat(event.slots[2]),
                            CineSlotFloat(event.slots[3])};
            if (event.statement == STATEMENT_GROUND_POINT)
                point.z = ground ? ground(point.x, point.y) : 0.0f;
            script->points[event.slots[0]] = point;
            // Points skip the code below, so they add neither an event nor a track.
            continue;
        }
        script->events.push_back(event);
        // Grows to one above the highest track; skipped tracks get a count of 0. A first event on
        // track 2 makes three entries.
        if (event.track >= script->tracks.size())
            script->tracks.resize(event.track + 1, CineTrack{0, 0});
    }
    if (!valid)
        LogWrite(LOG_ERROR, "%s", "Invalid cinematic script received");
    script->valid = valid;
    // Runs for an invalid script too, so the events kept before the cut are still indexed.
    FillTracks(script);
}

void CineScriptAddActor(CineScript* script, uint32_t token, uint32_t agentId, const char16_t name[]) {
    size_t units = 0;
    while (name[units])
        ++units;
    // The extra unit is the terminator. A refused name leaves an actor already stored under the
    // token unchanged, while an accepted replacement leaves the old name's units in the pool.
    if (script->strings.size() + units + 1 > CINE_MAX_STRING_UNITS) {
        LogWrite(LOG_ERROR, "Cinematic: the string pool passes %zu units; actor %u dropped", CINE_MAX_STRING_UNITS,
                 token);
        return;
    }
    const uint32_t offset = uint32_t(script->strings.size());
    for (const char16_t* p = name; *p; ++p)
        script->strings.push_back(*p);
    script->strings.push_back(0);
    // Must come before the assignment below, which creates the key; otherwise no token would ever
    // be listed.
    if (!script->actors.count(token))
        script->actorTokens.push_back(token);
    script->actors[token] = CineActor{agentId, offset};
}
