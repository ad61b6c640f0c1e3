// The model effects file (see Omet.h).
#include "Engine/Model/Omet/Omet.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Log.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlMaterial.h"

#include <cstring>
#include <vector>

namespace {

// Checks an effects file held in memory, reads its per-effect layer arrays and rewrites their
// codes in place. OmetValidate goes through Follow, which tests each offset against the file size;
// the getters go through Resolve, which tests nothing, so they may run only on bytes that passed
// validation. ModelEffectsLoad ties the steps together: read, validate, convert, validate again.
constexpr uint32_t kMagic = 0x54454D4F;  // "OMET"
// Reaches to the end of the reference at 24, the last word read from an effect record.
constexpr uint32_t kEffectHeaderBytes = 28;
constexpr uint32_t kHeaderBytes = 68;

// The target of the self-relative offset at 'at', or false when it leaves
// the file or a block of 'need' bytes there would.
bool Follow(const uint8_t* data, uint32_t bytes, uint32_t at, uint64_t need, uint32_t* target) {
    // Added in 64 bits, so a position near the top of the 32-bit range cannot wrap to a small one
    // and pass.
    if (uint64_t(at) + 4 > bytes)
        return false;
    // The offset is signed and counts from its own field, so a target may lie before its
    // reference: a field at 100 holding -40 leads to 60.
    const int64_t t = int64_t(at) + int32_t(ByteGetLe32(data + at));
    if (t < 0 || uint64_t(t) + need > bytes)
        return false;
    *target = uint32_t(t);
    return true;
}

// Follow without the checks, for references that OmetValidate has already accepted.
uint32_t Resolve(const uint8_t* data, uint32_t at) {
    return uint32_t(int64_t(at) + int32_t(ByteGetLe32(data + at)));
}

// Two hops: the header's reference at 28 leads to the table, and entry 'index' of the table leads
// to the record. The index must be below the effect count.
uint32_t EffectAt(const uint8_t* data, uint32_t index) {
    const uint32_t table = Resolve(data, 28);
    return Resolve(data, table + 4 * index);
}

}  // namespace

bool OmetValidate(const uint8_t* data, uint32_t bytes) {
    // The length test comes first because the reads after it, and the flag byte at 12, need at
    // least 13 bytes.
    if (bytes <= 12 || ByteGetLe32(data) != kMagic || ByteGetLe32(data + 4) != OMET_VERSION ||
        ByteGetLe32(data + 8) >= bytes)
        return false;
    // With this bit set the texture entries are not followed as names; only the extent of their
    // table is checked.
    const bool fileIds = data[12] & 1;
    auto word = [&](uint32_t at, uint32_t* v) {
        if (uint64_t(at) + 4 > bytes)
            return false;
        *v = ByteGetLe32(data + at);
        return true;
    };
    // Readers take the counts and references of the whole 68-byte header, so
    // a file too short to hold it is refused.
    uint32_t effects = 0, textures = 0, colours = 0, table = 0, target;
    if (bytes < kHeaderBytes || !word(16, &effects) || !word(52, &textures) || !word(60, &colours))
        return false;
    // Widening the count before the multiplication matters: 0x40000000 entries times 4 would be 0
    // in 32 bits and pass for an empty table.
    if (effects && !Follow(data, bytes, 28, uint64_t(effects) * 4, &table))
        return false;
    for (uint32_t e = 0; e < effects; ++e) {
        uint32_t record;
        if (!Follow(data, bytes, table + 4 * e, kEffectHeaderBytes, &record))
            return false;
        // Readable without a further check, since Follow has just proved that the record's 28
        // bytes are inside the file.
        const uint32_t layers = ByteGetLe32(data + record + 4);
        // The operations, flags and coordinate sources each need one word per layer. An effect
        // without layers may hold anything in these references, so readers must not follow them.
        for (const uint32_t field : {8u, 20u, 24u})
            if (layers && !Follow(data, bytes, record + field, uint64_t(layers) * 4, &target))
                return false;
        if (layers) {
            Follow(data, bytes, record + 24, uint64_t(layers) * 4, &target);
            for (uint32_t l = 0; l < layers; ++l)
                if (int32_t(ByteGetLe32(data + target + 4 * l)) < -3)
                    return false;
        }
    }
    uint32_t texTable;
    if (textures && !Follow(data, bytes, 56, uint64_t(textures) * 4, &texTable))
        return false;
    if (!fileIds)
        for (uint32_t t = 0; t < textures; ++t) {
            uint32_t name;
            // Two bytes are the least a name can take: the terminator of an empty one.
            if (!Follow(data, bytes, texTable + 4 * t, 2, &name))
                return false;
            // The name must end inside the file.
            uint32_t at = name;
            while (at + 2 <= bytes && ByteGetLe16(data + at))
                at += 2;
            // Stopping at a terminator leaves at + 2 within the file; running out of bytes does
            // not, and that tells the two endings apart.
            if (at + 2 > bytes)
                return false;
        }
    if (colours && !Follow(data, bytes, 64, uint64_t(colours) * 4, &target))
        return false;
    return true;
}

int OmetLoad(const char16_t filename[], TArray<uint8_t>* dataBuffer, const uint8_t** data) {
    if (!filename || !dataBuffer || !data)
        return 0;
    *data = nullptr;
    HFile file = FileOpen(filename, FILE_OPEN_READ | FILE_OPEN_READONLY, nullptr);
    if (!file)
        return 0;
    uint32_t bytes = 0;
    // When the content cannot be locked the buffer stays empty, and OmetValidate then refuses it
    // on its length before reading a byte.
    const void* content = FileLockData(file, &bytes);
    if (content) {
        dataBuffer->Add(static_cast<const uint8_t*>(content), bytes);
        FileUnlockData(file, content);
    }
    HandleClose(HandleRecOf(file));
    if (!OmetValidate(dataBuffer->Ptr(), dataBuffer->Count()))
        return 0;
    *data = dataBuffer->Ptr();
    return 1;
}

uint32_t OmetGetEffectCount(const uint8_t* data) {
    return ByteGetLe32(data + 16);
}

// The view points into data and copies nothing, so it lasts only as long as that memory stays in
// place.
OmetEffectView OmetGetEffect(const uint8_t* data, uint32_t index) {
    const uint32_t record = EffectAt(data, index);
    const uint32_t layers = ByteGetLe32(data + record + 4);
    // The references of an effect without layers were never validated, so they are not resolved.
    if (!layers)
        return {0, nullptr, nullptr, nullptr};
    return {layers, data + Resolve(data, record + 8), data + Resolve(data, record + 20),
            data + Resolve(data, record + 24)};
}

// Must run only once per buffer: a second pass would take converted codes for file codes and map
// them again.
void OmetConvertEffects(uint8_t* data) {
    // Every array is found before any is changed: a file whose arrays lie
    // over its own offsets must not steer the conversion somewhere else.
    std::vector<OmetEffectView> views;
    const uint32_t effects = OmetGetEffectCount(data);
    for (uint32_t e = 0; e < effects; ++e)
        views.push_back(OmetGetEffect(data, e));
    for (const OmetEffectView& view : views)
        for (uint32_t l = 0; l < view.layerCount; ++l) {
            // The view's const pointers lead into the caller's writable data, so the const can be
            // cast away to write the codes back.
            uint8_t* op = const_cast<uint8_t*>(view.ops) + 4 * l;
            uint8_t* flags = const_cast<uint8_t*>(view.texFlags) + 4 * l;
            BytePutLe32(op, MdlConvertTexOp(ByteGetLe32(op)));
            BytePutLe32(flags, MdlConvertTexFlags(ByteGetLe32(flags)));
            // Sources -1 to -3 convert to themselves; below -3 was refused.
        }
}

bool ModelEffectsLoad(const char16_t path[], TArray<uint8_t>* buffer, const uint8_t** data) {
    // OmetLoad expects an empty buffer, so what an earlier load left is dropped first.
    buffer->SetCount(0);
    if (!OmetLoad(path, buffer, data)) {
        const std::u16string printable = MdlPrintableName(path);
        LogWrite(LOG_ERROR, u"ModelEffectsInitialize() failed on file '%s'", printable.c_str());
        buffer->Clear();
        *data = nullptr;
        return false;
    }
    OmetConvertEffects(buffer->Ptr());
    // Converted arrays that overlap the file's own references may have
    // changed them: such a file is refused.
    if (!OmetValidate(buffer->Ptr(), buffer->Count())) {
        const std::u16string printable = MdlPrintableName(path);
        LogWrite(LOG_ERROR, u"ModelEffectsInitialize() failed on file '%s'", printable.c_str());
        // data still points into this buffer after a successful OmetLoad, so the two are reset
        // together.
        buffer->Clear();
        *data = nullptr;
        return false;
    }
    return true;
}
