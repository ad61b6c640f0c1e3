// Dependency-list records: reading checks every name against the record's
// end; writing refuses names a reader would refuse.
#include "Engine/Map/Services/MapPath.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

namespace {

// Converts between the in-memory name list and the stored record, and formats names for messages.
// The record starts with these 5 bytes, a signature and a version, and carries no name count, so
// the reader goes on until the bytes run out. On a bad name the reader returns false, while the
// writer asserts.
constexpr uint32_t HEADER_BYTES = 5;

// Logs a refused name; the name may lack a terminator, so at most `chars`
// units of it are shown.
void LogInvalidName(const char16_t* name, unsigned chars) {
    char16_t shown[MAP_PATH_MAX_CHARS + 1];
    const unsigned n = chars < MAP_PATH_MAX_CHARS ? chars : MAP_PATH_MAX_CHARS;
    for (unsigned i = 0; i < n; ++i)
        shown[i] = name[i];
    shown[n] = 0;
    LogWrite(LOG_ERROR, u"MapPath: Invalid filename '%s'", shown);
}

}  // namespace

bool MapPathRead(uint32_t bytes, const uint8_t data[], TArray<char16_t>* list) {
    ASSERT(bytes);
    ASSERT(data);
    ASSERT(list);
    // Exactly 5 bytes is enough: such a record adds no names.
    if (bytes < HEADER_BYTES) {
        LogWrite(LOG_ERROR, "MapPath: Invalid size");
        return false;
    }
    const uint32_t signature = ByteGetLe32(data);
    if (signature != MAP_PATH_SIGNATURE && signature != MAP_PATH_SIGNATURE_OLD) {
        LogWrite(LOG_ERROR, "MapPath: Invalid signature (expected %x, found %x)", MAP_PATH_SIGNATURE, signature);
        return false;
    }
    if (data[4] != MAP_PATH_VERSION) {
        LogWrite(LOG_ERROR, "MapPath: Invalid version (found %u, expected %u)", unsigned(data[4]),
                 unsigned(MAP_PATH_VERSION));
        return false;
    }
    // Names are appended as they are read, so a later failure has to cut the list back to this
    // length.
    const unsigned before = list->Count();
    const uint32_t units = (bytes - HEADER_BYTES) / 2;
    const uint8_t* names = data + HEADER_BYTES;
    char16_t name[MAP_PATH_MAX_CHARS + 1];
    unsigned at = 0;
    // A lone byte after the last whole unit cannot end a name.
    const bool oddTail = (bytes - HEADER_BYTES) % 2 != 0;
    // The second condition is for a 6-byte record: it has no whole unit, and the loop would
    // otherwise be skipped and the stray byte accepted.
    while (at < units || (oddTail && at == units)) {
        unsigned chars = 0;
        bool terminated = false;
        while (at < units) {
            const char16_t unit = ByteGetLe16(names + 2 * at++);
            if (!unit) {
                terminated = true;
                break;
            }
            // Units past the buffer are counted but not stored, so an overlong name is still
            // measured and refused.
            if (chars < MAP_PATH_MAX_CHARS + 1)
                name[chars] = unit;
            ++chars;
        }
        if (!terminated || chars == 0 || chars > MAP_PATH_MAX_CHARS) {
            LogInvalidName(name, chars);
            list->ShrinkCount(before);
            return false;
        }
        list->Add(name, chars);
        list->Add(char16_t(0));
        // A one-character name, its terminator and a stray fifth byte end up here, with at and
        // units both 2.
        if (oddTail && at == units) {
            LogInvalidName(u"", 0);
            list->ShrinkCount(before);
            return false;
        }
    }
    return true;
}

void MapPathWrite(const char16_t list[], TArray<uint8_t>* buffer) {
    ASSERT(list);
    ASSERT(buffer);
    uint8_t header[HEADER_BYTES];
    BytePutLe32(header, MAP_PATH_SIGNATURE);
    header[4] = MAP_PATH_VERSION;
    buffer->Add(header, HEADER_BYTES);
    // An empty name ends the list, so an empty list writes just the header.
    for (const char16_t* name = list; *name; name += StrLen(name) + 1) {
        const unsigned chars = StrLen(name);
        const bool pathValid = chars <= MAP_PATH_MAX_CHARS;
        if (!pathValid)
            LogInvalidName(name, chars);
        ASSERT(pathValid);
        const unsigned at = buffer->Count();
        // Three characters take 2 * (3 + 1) = 8 bytes, terminator included.
        buffer->SetCount(at + 2 * (chars + 1));
        for (unsigned i = 0; i <= chars; ++i)
            BytePutLe16(buffer->Ptr() + at + 2 * i, name[i]);
    }
}

void MapPathPrintable(const char16_t name[], char16_t out[], unsigned chars) {
    // A 32-bit id prints as at most 0x and 8 digits, 10 units, plus the terminator.
    ASSERT(chars >= 12);
    if (const uint32_t id = FileIdFromPath(name)) {
        StrPrintf(out, chars, u"%#08x", id);
        return;
    }
    StrCopy(out, name, chars);
}
