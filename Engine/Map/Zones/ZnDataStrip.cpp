// Writing the stripped Zones payload (the form ZnDataBloat reads).
#include "Engine/Map/Zones/ZnDataStrip.h"

#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnBytes.h"

namespace {

// Letter case is ignored for A to Z alone, so "Tuft" matches "tuft", while any other character
// must match exactly. Unequal lengths fail at once, which lets the loop index both strings with
// one counter.
bool SameName(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y - u'A' + u'a');
        if (x != y)
            return false;
    }
    return true;
}

// Appends one definition by columns rather than entry by entry: id, zero-terminated name, entry
// count n, variant count m, then one column per field. A reader finds a column from n and m alone,
// so the order of these loops is the format. Each entry costs 25 bytes and each variant 8: two
// entries with 1 and 2 variants give n = 2, m = 3 and 50 + 24 = 74 bytes of columns.
void Definition(const ZnStripDef& d, TArray<uint8_t>* out) {
    PrAppendU32(out, d.id);
    for (char16_t c : d.name)
        PrAppendU16(out, uint16_t(c));
    PrAppendU16(out, 0);
    uint32_t m = 0;
    for (const ZnStripEntry& e : d.entries)
        m += uint32_t(e.variants.size());
    PrAppendU32(out, uint32_t(d.entries.size()));
    PrAppendU32(out, m);
    for (const ZnStripEntry& e : d.entries)
        PrAppendU32(out, e.fadeClass);
    for (const ZnStripEntry& e : d.entries)
        PrAppendF32(out, e.size);
    for (const ZnStripEntry& e : d.entries)
        PrAppendF32(out, e.exclusionRadius);
    for (const ZnStripEntry& e : d.entries)
        PrAppendF32(out, e.density);
    for (const ZnStripEntry& e : d.entries)
        PrAppendF32(out, e.scaleVariation);
    for (const ZnStripEntry& e : d.entries)
        out->Add(e.pattern);
    for (const ZnStripEntry& e : d.entries)
        PrAppendU32(out, uint32_t(e.variants.size()));
    for (const ZnStripEntry& e : d.entries)
        for (const ZnStripVariant& v : e.variants)
            PrAppendF32(out, v.threshold);
    for (const ZnStripEntry& e : d.entries)
        for (const ZnStripVariant& v : e.variants)
            PrAppendU32(out, v.flags);
}

}  // namespace

bool ZnDataWriteStripped(const ZnStripPayload& p, TArray<uint8_t>* out, std::u16string* names, std::string* error) {
    // One element per variant, repeats included, in the order in which Definition writes the
    // variants. A texture refers to its model by index into this list, so the two walks must stay
    // in step.
    std::vector<std::u16string> list;
    for (const ZnStripDef& d : p.defs)
        for (const ZnStripEntry& e : d.entries)
            for (const ZnStripVariant& v : e.variants)
                list.push_back(v.model);
    // The count is stored in one byte. This check and the two below run before anything is
    // appended, so a refusal leaves out and names as they were.
    if (p.textures.size() > 255) {
        *error = "more than 255 ground-cover textures";
        return false;
    }
    std::vector<uint32_t> textureNames;
    for (const ZnStripTexture& t : p.textures) {
        // The first match wins: when several variants share a model, the texture gets the lowest
        // index.
        size_t i = 0;
        while (i < list.size() && !SameName(list[i], t.model))
            ++i;
        if (i == list.size()) {
            *error = "no variant uses the ground-cover model of a texture";
            return false;
        }
        textureNames.push_back(uint32_t(i));
    }
    // The client skips a zone whose definition is missing; in the kit's own
    // data that is a typing mistake, so it is refused here.
    for (const ZnStripZone& z : p.zones) {
        bool known = false;
        for (const ZnStripDef& d : p.defs)
            known = known || d.id == z.defId;
        if (!known) {
            *error = "a zone names no definition";
            return false;
        }
    }

    // The bytes are appended to whatever out already holds; out is not cleared here.
    PrAppendU32(out, ZN_MAGIC);
    out->Add(uint8_t(ZN_VERSION));
    out->Add(uint8_t(ZN_TAG_DEFS));
    PrAppendU32(out, 0);
    PrAppendU32(out, uint32_t(p.defs.size()));
    for (const ZnStripDef& d : p.defs)
        Definition(d, out);

    // Built apart from out because the section's byte count is written ahead of its contents.
    TArray<uint8_t> textures;
    textures.Add(uint8_t(p.textures.size()));
    for (uint32_t i : textureNames)
        PrAppendU32(&textures, i);
    // Two size codes share a byte, the even index in the low nibble. Codes 2, 15, 1 become 0xF2,
    // 0x01; an odd count leaves the last high nibble 0. Only the low four bits of a code are kept.
    for (size_t i = 0; i < p.textures.size(); i += 2) {
        const uint8_t lo = p.textures[i].sizeCode & 0xF;
        const uint8_t hi = i + 1 < p.textures.size() ? p.textures[i + 1].sizeCode & 0xF : 0;
        textures.Add(uint8_t(lo | hi << 4));
    }
    out->Add(uint8_t(ZN_TAG_TEXTURES));
    PrAppendU32(out, textures.Count());
    out->Add(textures.Ptr(), textures.Count());

    out->Add(uint8_t(ZN_TAG_ZONES));
    PrAppendU32(out, 0);
    PrAppendU32(out, uint32_t(p.zones.size()));
    // A zone takes 11 bytes plus 8 per vertex, so a four-cornered one takes 43. No cells or masks
    // are stored in this form.
    for (const ZnStripZone& z : p.zones) {
        PrAppendU32(out, z.defId);
        out->Add(z.seed);
        PrAppendU16(out, z.heightCode);
        PrAppendU32(out, uint32_t(z.vertices.size()));
        for (const MathVec2& v : z.vertices) {
            PrAppendF32(out, v.x);
            PrAppendF32(out, v.y);
        }
    }
    out->Add(uint8_t(0xFF));
    PrAppendU32(out, 0);

    // Unlike out, names is replaced. Models a and b give a, 0, b, 0, 0; a payload without variants
    // gives a single 0.
    names->clear();
    for (const std::u16string& name : list)
        *names += name + u'\0';
    *names += u'\0';
    return true;
}
