// The sample walker: field forms written out from the wire-format rules.
#include "Game/Net/Cli/GcProtoSample.h"

#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Net/Msg/MsgDef.h"

namespace {

struct Writer {
    std::vector<uint8_t>* msg;
    std::vector<uint8_t>* wire;
    uint32_t state;

    uint32_t Next() {
        state = state * 1103515245u + 12345u;
        return state >> 1;
    }
    static void Put(std::vector<uint8_t>* out, uint64_t value, unsigned bytes) {
        for (unsigned i = 0; i < bytes; ++i)
            out->push_back(uint8_t(value >> (8 * i)));
    }
};

// Bytes of the fields def[first..last) in memory.
unsigned MemBytes(const uint32_t def[], unsigned first, unsigned last) {
    unsigned bytes = 0;
    for (unsigned i = first; i < last; ++i) {
        const uint32_t code = def[i];
        if (MSG_FIELD_TYPE_GET(code) == MSG_FIELD_STRUCT_ARRAY)
            return bytes + 4 + MSG_FIELD_COUNT_GET(code) * MemBytes(def, i + 1, last);
        if (MSG_FIELD_TYPE_GET(code) == MSG_FIELD_COUNT) {
            bytes += 4 + (MSG_FIELD_COUNT_GET(code) << MSG_FIELD_INDEX_GET(code));
            ++i;
            continue;
        }
        bytes += MsgFieldMemBytes(def, i);
    }
    return bytes;
}

// Writes the fields def[first..last) once; kind decides lengths.
void WriteFields(Writer& w, const uint32_t def[], unsigned first, unsigned last, GcSampleKind kind) {
    for (unsigned i = first; i < last; ++i) {
        const uint32_t code = def[i];
        const unsigned n = MSG_FIELD_COUNT_GET(code);
        switch (MSG_FIELD_TYPE_GET(code)) {
            case MSG_FIELD_DWORD:
            case MSG_FIELD_VEC1:
            case MSG_FIELD_VEC2:
            case MSG_FIELD_VEC3: {
                const unsigned words = MSG_FIELD_TYPE_GET(code) == MSG_FIELD_VEC2   ? 2
                                       : MSG_FIELD_TYPE_GET(code) == MSG_FIELD_VEC3 ? 3
                                                                                    : 1;
                for (unsigned k = 0; k < words; ++k) {
                    const uint32_t v = w.Next();
                    Writer::Put(w.msg, v, 4);
                    Writer::Put(w.wire, v, 4);
                }
                break;
            }
            case MSG_FIELD_INT:
            case MSG_FIELD_INT_ALT: {
                const uint32_t v = n == 4 ? w.Next() : w.Next() & ((1u << (8 * n)) - 1);
                Writer::Put(w.msg, v, 4);
                Writer::Put(w.wire, v, n);
                break;
            }
            case MSG_FIELD_BLOB:
            case MSG_FIELD_BLOB_ALT:
                for (unsigned k = 0; k < n; ++k) {
                    const uint8_t b = uint8_t(w.Next());
                    w.msg->push_back(b);
                    w.wire->push_back(b);
                }
                break;
            case MSG_FIELD_STRING: {
                const unsigned length = kind == GC_SAMPLE_FULL ? n - 1 : 0;
                Writer::Put(w.wire, length, 2);
                for (unsigned k = 0; k < n; ++k) {
                    // Units from 0x20 up, never the terminator.
                    const char16_t c = k < length ? char16_t(0x20 + w.Next() % 0xD000) : 0;
                    Writer::Put(w.msg, c, 2);
                    if (k < length)
                        Writer::Put(w.wire, c, 2);
                }
                break;
            }
            case MSG_FIELD_COUNT: {
                ASSERT(i + 1 < last);
                const unsigned shift = MSG_FIELD_INDEX_GET(code);
                const unsigned elements = kind == GC_SAMPLE_FULL ? n : 0;
                Writer::Put(w.msg, elements, 4);
                Writer::Put(w.wire, elements, 2);
                for (unsigned k = 0; k < (n << shift); ++k) {
                    const uint8_t b = k < (elements << shift) ? uint8_t(w.Next()) : 0;
                    w.msg->push_back(b);
                    if (k < (elements << shift))
                        w.wire->push_back(b);
                }
                ++i;  // the array field
                break;
            }
            case MSG_FIELD_STRUCT_ARRAY: {
                const unsigned elements = kind == GC_SAMPLE_FULL ? n : 1;
                Writer::Put(w.msg, elements, 4);
                Writer::Put(w.wire, elements, 1);
                for (unsigned e = 0; e < elements; ++e)
                    WriteFields(w, def, i + 1, last, kind);
                // The rest of the room, zero.
                w.msg->insert(w.msg->end(), (n - elements) * MemBytes(def, i + 1, last), 0);
                return;
            }
            default:
                FATAL("No valid case for switch variable 'code'");
        }
    }
}

std::string Compare(const uint32_t def[], unsigned first, unsigned last, const uint8_t*& a, const uint8_t*& b) {
    for (unsigned i = first; i < last; ++i) {
        const uint32_t code = def[i];
        const unsigned n = MSG_FIELD_COUNT_GET(code);
        const std::string where = "field " + std::to_string(i);
        switch (MSG_FIELD_TYPE_GET(code)) {
            case MSG_FIELD_STRING: {
                for (unsigned k = 0; k < n; ++k) {
                    char16_t ca, cb;
                    memcpy(&ca, a + 2 * k, 2);
                    memcpy(&cb, b + 2 * k, 2);
                    if (ca != cb)
                        return where + " (string) unit " + std::to_string(k);
                    if (!ca)
                        break;
                }
                a += 2 * n;
                b += 2 * n;
                break;
            }
            case MSG_FIELD_COUNT: {
                uint32_t ca, cb;
                memcpy(&ca, a, 4);
                memcpy(&cb, b, 4);
                if (ca != cb)
                    return where + " (count)";
                const unsigned shift = MSG_FIELD_INDEX_GET(code);
                if (ca > n || memcmp(a + 4, b + 4, ca << shift))
                    return where + " (array)";
                a += 4 + (n << shift);
                b += 4 + (n << shift);
                ++i;
                break;
            }
            case MSG_FIELD_STRUCT_ARRAY: {
                uint32_t ca, cb;
                memcpy(&ca, a, 4);
                memcpy(&cb, b, 4);
                if (ca != cb || ca > n)
                    return where + " (list count)";
                a += 4;
                b += 4;
                for (uint32_t e = 0; e < ca; ++e) {
                    std::string diff = Compare(def, i + 1, last, a, b);
                    if (!diff.empty())
                        return "element " + std::to_string(e) + ": " + diff;
                }
                return "";
            }
            default: {
                const unsigned bytes = MsgFieldMemBytes(def, i);
                if (memcmp(a, b, bytes))
                    return where;
                a += bytes;
                b += bytes;
                break;
            }
        }
    }
    return "";
}

}  // namespace

void GcProtoSample(const uint32_t def[], unsigned count, GcSampleKind kind, uint32_t seed, bool clientMark,
                   std::vector<uint8_t>* msg, std::vector<uint8_t>* wire) {
    msg->clear();
    wire->clear();
    Writer w{msg, wire, seed * 2654435761u + def[0]};
    Writer::Put(msg, def[0], 4);
    Writer::Put(wire, def[0] | (clientMark ? 0x8000u : 0u), 2);
    WriteFields(w, def, 1, count, kind);
    ASSERT(msg->size() == 4 + MemBytes(def, 1, count));
}

std::string GcProtoCompare(const uint32_t def[], unsigned count, const uint8_t* a, const uint8_t* b) {
    uint32_t ida, idb;
    memcpy(&ida, a, 4);
    memcpy(&idb, b, 4);
    if ((ida & 0x7fff) != (idb & 0x7fff))
        return "id";
    a += 4;
    b += 4;
    return Compare(def, 1, count, a, b);
}
