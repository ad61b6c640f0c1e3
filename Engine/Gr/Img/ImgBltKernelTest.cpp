/*
 * Checks the blit kernel registry and the results of the kernels it hands out. One part compares
 * the registered keys with a hand-written list and probes lookups that must fail, including two
 * keys with the same hash. Another runs single pixels through the partial-write kernels. The
 * largest test runs each eligible direct kernel beside a two-pass route through A8R8G8B8, starting
 * from identical destinations, and picks exact equality, a channel tolerance or a PSNR limit
 * according to how the formats lose data.
 */
#include "Engine/Gr/Img/ImgBltKernel.h"

#include "Engine/Gr/Img/ImgBltTestUtil.h"
#include "Engine/Gr/Img/ImgDxtLevel.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPal.h"
#include "Engine/Gr/Img/ImgTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

using Key = std::tuple<uint32_t, uint32_t, uint32_t>;  // destination, source, flags

// Short names keep the key tables below readable. The fixed uint32_t type matches the fields of
// Key and ImgBltKey.
enum : uint32_t {
    ARGB = GR_FORMAT_A8R8G8B8,
    XRGB = GR_FORMAT_X8R8G8B8,
    ARGB4 = GR_FORMAT_A4R4G4B4,
    ARGB1555 = GR_FORMAT_A1R5G5B5,
    RGB = GR_FORMAT_R8G8B8,
    RGB565 = GR_FORMAT_R5G6B5,
    RGB555 = GR_FORMAT_X1R5G5B5,
    R32F = GR_FORMAT_R32F,
    AL8 = GR_FORMAT_A8L8,
    AL4 = GR_FORMAT_A4L4,
    I8 = GR_FORMAT_I8,
    L8 = GR_FORMAT_L8,
    A8 = GR_FORMAT_A8,
    P8 = GR_FORMAT_P8,
    VU = GR_FORMAT_V8U8,
    DXT1 = GR_FORMAT_DXT1,
    DXT2 = GR_FORMAT_DXT2,
    DXT3 = GR_FORMAT_DXT3,
    DXT4 = GR_FORMAT_DXT4,
    DXT5 = GR_FORMAT_DXT5,
    DXTA = GR_FORMAT_DXTA,
    DXTL = GR_FORMAT_DXTL,
    DXTN = GR_FORMAT_DXTN,
    ABGR = GR_FORMAT_A8B8G8R8,
    BGR = GR_FORMAT_B8G8R8,
    UV = GR_FORMAT_G8R8_SIGNED,
};

// The registered keys, written out group by group.
std::set<Key> ExpectedKeys() {
    // A set drops repeated keys silently, so the size check in RegistryHoldsExactlyTheKeys is what
    // reveals a key listed twice.
    std::set<Key> keys;
    // Plain copies of a format onto itself. ABGR, BGR and UV are absent, so those three have no
    // copy kernel.
    const uint32_t copies[] = {ARGB, XRGB, ARGB4, ARGB1555, RGB,  RGB565, RGB555, R32F, AL8,  AL4,  I8,  L8,
                               A8,   P8,   VU,    DXT1,     DXT2, DXT3,   DXT4,   DXT5, DXTA, DXTL, DXTN};
    for (uint32_t f : copies)
        keys.insert({f, f, 0});
    // Conversions to A8R8G8B8, the first pass of a two-pass blit.
    for (uint32_t f : {XRGB, ARGB4, ARGB1555, RGB,  RGB565, RGB555, R32F, AL8,  AL4,  I8,   L8,  A8,
                       P8,   VU,    ABGR,     DXT1, DXT2,   DXT3,   DXT4, DXT5, DXTA, DXTL, DXTN})
        keys.insert({ARGB, f, 0});
    // Conversions from A8R8G8B8, the second pass. R32F appears in the list above but not here: it
    // can be read but not produced from A8R8G8B8.
    for (uint32_t f : {XRGB, ARGB4, ARGB1555, RGB,  RGB565, RGB555, AL8,  AL4,  I8,   L8,   A8,  P8,
                       VU,   ABGR,  BGR,      DXT1, DXT2,   DXT3,   DXT4, DXT5, DXTA, DXTL, DXTN})
        keys.insert({f, ARGB, 0});
    // Direct conversions that bypass A8R8G8B8, each written as destination, then source.
    const std::pair<uint32_t, uint32_t> pairs[] = {
        {RGB, P8},     {ARGB4, A8},   {RGB565, L8},   {ABGR, P8},    {ABGR, ARGB4}, {BGR, RGB},
        {UV, VU},      {DXT5, ARGB4}, {RGB565, DXT1}, {L8, DXT1},    {A8, DXT1},    {ARGB1555, DXT1},
        {ARGB4, DXT2}, {ARGB4, DXT3}, {ARGB4, DXT4},  {ARGB4, DXT5}, {ARGB4, DXTA}, {RGB565, DXTL},
        {ABGR, DXT1},  {ABGR, DXT2},  {ABGR, DXT3},   {ABGR, DXT4},  {ABGR, DXT5},  {ABGR, DXTA},
        {ABGR, DXTL},  {ABGR, DXTN},  {BGR, DXT1},    {BGR, DXT2},   {DXT3, DXT1},  {DXT5, DXT1},
        {DXT1, DXT3},  {DXT3, DXT5},  {DXT1, DXTL},   {DXT5, DXTA}};
    for (auto [d, s] : pairs)
        keys.insert({d, s, 0});
    // Flag 1 is GR_BLT_BLEND; this group blends a format onto itself.
    for (uint32_t f : {ARGB,   XRGB, ARGB4, ARGB1555, AL8,  AL4,  I8,   A8,   P8,   RGB, RGB565,
                       RGB555, L8,   VU,    DXTA,     DXTL, DXT1, DXT2, DXT3, DXT4, DXT5})
        keys.insert({f, f, 1});
    for (uint32_t f : {XRGB, ARGB4, ARGB1555, RGB, RGB565, RGB555, AL8, AL4, I8, L8, A8, P8, DXT1, DXT2, DXT3,
                       DXT4, DXT5, DXTA, DXTL})
        keys.insert({f, ARGB, 1});
    for (auto [d, s] : {std::pair{DXT3, DXT2}, {DXT1, DXT2}, {DXT1, DXT3}, {DXT5, ARGB4}})
        keys.insert({d, s, 1});
    // Flags 3 are GR_BLT_BLEND with GR_BLT_PRESERVE_DEST_ALPHA, 1 + 2: colours are blended and the
    // destination's alpha stays.
    for (uint32_t f : {DXT1, DXT2, DXT3, DXT4, DXT5})
        keys.insert({f, f, 3});
    for (uint32_t f : {DXT1, DXT2, DXT3, DXT4, DXT5, DXTA, DXTL})
        keys.insert({f, ARGB, 3});
    keys.insert({DXT3, DXT2, 3});
    keys.insert({DXT1, DXT5, 3});
    // Flags 5 are GR_BLT_BLEND with GR_BLT_PRESERVE_DEST_RGB, 1 + 4.
    keys.insert({DXT5, DXT5, 5});
    keys.insert({DXT1, ARGB, 2});
    for (uint32_t flags : {2u, 3u, 5u})
        keys.insert({ARGB, ARGB, flags});
    // Flag 4 alone writes alpha and keeps the colour.
    for (auto [d, s] : {std::pair{ARGB, ARGB},
                        {DXT1, ARGB},
                        {DXT3, ARGB},
                        {DXT5, ARGB},
                        {DXT1, DXT1},
                        {DXT3, DXT3},
                        {DXT5, DXT5},
                        {DXT3, DXTA},
                        {DXT5, DXTA}})
        keys.insert({d, s, 4});
    return keys;
}

// A8R8G8B8 onto itself writing one part of each pixel: the alpha alone, the
// colours alone, the colours blended by the source's alpha (the alpha
// kept), and the larger alpha (the colours kept).
TEST(ImgBltKernel, PartialWritesOntoArgbKeepTheOtherPart) {
    struct Case {
        uint32_t flags, source, dest, expected;
    };
    // With flags 3, source alpha 0 leaves colour 405060 and alpha 255 replaces it with 112233,
    // while the destination alpha 0x80 survives both. With flags 5 the result alpha is the larger
    // one: 0x40 against 0x20 gives 0x40, and 0x10 against 0x20 gives 0x20.
    const Case cases[] = {
        {4, 0x40112233, 0xFF405060, 0x40405060},
        {2, 0x40112233, 0xFF405060, 0xFF112233},
        {3, 0x00112233, 0x80405060, 0x80405060},
        {3, 0xFF112233, 0x80405060, 0x80112233},
        {5, 0x40112233, 0x20405060, 0x40405060},
        {5, 0x10112233, 0x20405060, 0x20405060},
    };
    for (const Case& c : cases) {
        const ImgBltKernel* k = ImgBltFindKernel({ARGB, ARGB, c.flags});
        ASSERT_TRUE(k) << c.flags;
        // The kernel writes in place, so it gets a copy and the table entry stays constant.
        uint32_t dest = c.dest;
        const uint32_t source = c.source;
        // One pixel of 4 bytes, hence a pitch of 4. The palette arguments are null because neither
        // side is paletted.
        k->Blt(reinterpret_cast<uint8_t*>(&dest), nullptr, nullptr, 4, reinterpret_cast<const uint8_t*>(&source),
               nullptr, 4, Coord2u{1, 1});
        EXPECT_EQ(dest, c.expected) << c.flags << " " << std::hex << c.source;
    }
}

TEST(ImgBltKernel, RegistryHoldsExactlyTheKeys) {
    const std::set<Key> expected = ExpectedKeys();
    // The groups add up to 23 + 23 + 23 + 34 keys without flags and 72 with flags. Adding or
    // removing a kernel means changing both the list and this number.
    ASSERT_EQ(expected.size(), 175u);
    uint32_t count;
    const ImgBltKernel* kernels = ImgBltGetKernels(&count);
    std::set<Key> registered;
    for (uint32_t i = 0; i < count; ++i) {
        const ImgBltKernel& k = kernels[i];
        // The insertion reports false for a key already seen, which catches duplicates among the
        // registered kernels themselves.
        EXPECT_TRUE(registered.insert({k.destFormat, k.sourceFormat, k.bltFlags}).second);
        // Compares addresses: the lookup must return this very array element, not another one with
        // an equal key.
        EXPECT_EQ(ImgBltFindKernel(k), &k);
    }
    EXPECT_EQ(registered, expected);
    // Nothing else is found, whatever the flags.
    for (uint32_t d = 0; d <= GR_FORMATS; ++d) {
        // The bounds are inclusive, so the value GR_FORMATS itself is also tried on both sides.
        for (uint32_t s = 0; s <= GR_FORMATS; ++s) {
            // Sixteen values cover all combinations of the three defined flag bits and the
            // undefined bit 8.
            for (uint32_t flags = 0; flags < 16; ++flags) {
                const bool known = expected.count({d, s, flags}) != 0;
                EXPECT_EQ(ImgBltFindKernel({d, s, flags}) != nullptr, known) << d << " " << s << " " << flags;
            }
        }
    }
}

TEST(ImgBltKernel, FindComparesFieldsNotOnlyTheHash) {
    // Both keys pack to 8 << 3 = 64. In the first the 8 is the destination format under source 0;
    // in the second it is source 1 shifted left by 3 over destination 0. A lookup that trusted the
    // hash alone would confuse them.
    const ImgBltKey a{AL8, ARGB, 0}, b{ARGB, XRGB, 0};
    EXPECT_EQ(a.GetHash(), 64u);
    EXPECT_EQ(b.GetHash(), 64u);
    const ImgBltKernel* ka = ImgBltFindKernel(a);
    const ImgBltKernel* kb = ImgBltFindKernel(b);
    ASSERT_TRUE(ka && kb);
    EXPECT_NE(ka, kb);
    EXPECT_EQ(ka->destFormat, AL8);
    EXPECT_EQ(kb->sourceFormat, XRGB);
    EXPECT_EQ(ImgBltFindKernel(a), ka);  // the same object each time

    EXPECT_TRUE(ImgBltFindKernel({ARGB, R32F, 0}));
    EXPECT_FALSE(ImgBltFindKernel({R32F, ARGB, 0}));
    EXPECT_FALSE(ImgBltFindKernel({DXTN, DXTN, 1}));
    // Flags 6 would preserve both alpha and colour, leaving nothing to write, and no such key
    // exists.
    EXPECT_FALSE(ImgBltFindKernel({ARGB, ARGB, 6}));
    EXPECT_FALSE(ImgBltFindKernel({ARGB, ARGB, 8}));
    // RGB565 has no alpha, so its source is opaque and blending equals copying. Both keys share
    // one function.
    EXPECT_EQ(ImgBltFindKernel({RGB565, RGB565, 1})->Blt, ImgBltFindKernel({RGB565, RGB565, 0})->Blt);
}

// Pixels compared after decoding both sides to A8R8G8B8.
int MaxChannelDiff(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // The result is the largest difference over all four channels, alpha included, and 0 for empty
    // input. The second vector must be at least as long as the first. Channels are converted to
    // int before subtracting, since unsigned values would wrap.
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (uint32_t shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    }
    return worst;
}

// Colours of fully transparent pixels carry no meaning; they compare as 0.
std::vector<uint32_t> Visible(std::vector<uint32_t> pixels) {
    // The vector is taken by value, so the caller's pixels stay intact. 0x00123456 becomes 0,
    // while 0x01123456 is kept because its alpha is not zero.
    for (uint32_t& p : pixels)
        p = p >> 24 ? p : 0;
    return pixels;
}

// Transcoders that move halves instead of re-encoding are lossless where the
// route through A8R8G8B8 re-encodes: they are held to the decoded source
// (DXT3 <- DXT5 up to its 4-bit alpha). -1: held to the route.
int TranscodeTolerance(const ImgBltKernel& k) {
    if (k.bltFlags)
        return -1;
    if ((k.destFormat == DXT3 || k.destFormat == DXT5) && (k.sourceFormat == DXT1 || k.sourceFormat == DXTA))
        return 0;
    // Neighbouring 4-bit alphas lie 17 apart, so rounding to the nearest is off by at most 8:
    // alpha 8 becomes 0 and alpha 9 becomes 17.
    if (k.destFormat == DXT3 && k.sourceFormat == DXT5)
        return 8;
    return -1;
}

// Block content as images hold it: smooth colours and alphas (with some
// fully opaque and fully clear blocks) encoded by the format's encoder.
void FillEncoded(ImgTestSurface* surface, std::mt19937& rng) {
    const Coord2u dims = surface->dims;
    std::vector<uint32_t> argb(size_t(dims.x) * dims.y);
    // The random base shifts the gradients; kind selects opaque, half opaque and half clear, or
    // varying alpha.
    const uint32_t base = rng(), kind = rng() % 3;
    for (uint32_t y = 0; y < dims.y; ++y) {
        for (uint32_t x = 0; x < dims.x; ++x) {
            const uint32_t r = ((base >> 0) + 9 * x + 3 * y) & 0xFF, g = ((base >> 8) + 5 * y) & 0xFF;
            const uint32_t b = ((base >> 16) + 7 * x) & 0xFF;
            // The split at x = 4 falls on a block boundary, so an 8-pixel row gets one fully
            // opaque and one fully clear block. That exercises the shortcuts for uniform alpha.
            // The varying alpha wraps: at (7, 7) it is 280 & 255 = 24.
            const uint32_t a = kind == 0 ? 255 : kind == 1 ? (x < 4 ? 255 : 0) : (16 * x + 24 * y) & 0xFF;
            argb[size_t(y) * dims.x + x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    // The format must have a kernel from A8R8G8B8. If it has none, the assertion fails and leaves
    // this helper with the surface unfilled.
    const ImgBltKernel* encoder = ImgBltFindKernel({surface->format, ARGB, 0});
    ASSERT_TRUE(encoder);
    encoder->Blt(surface->bytes.data(), nullptr, nullptr, surface->pitch,
                 reinterpret_cast<uint8_t*>(argb.data()), nullptr, ptrdiff_t(dims.x) * 4, dims);
}

TEST(ImgBltKernel, DirectKernelsMatchTheRouteThroughArgb) {
    // The fixed seed makes the random content repeatable from run to run.
    std::mt19937 rng(7);
    const std::vector<uint32_t> sourcePalette = ImgTestRandomPalette(rng);
    const std::vector<uint32_t> destPalette = ImgTestRandomPalette(rng);
    uint8_t* lookup = ImgPalCreateInverse(destPalette.data());
    uint32_t count;
    const ImgBltKernel* kernels = ImgBltGetKernels(&count);
    uint32_t checked = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const ImgBltKernel& k = kernels[i];
        // A kernel from A8R8G8B8, or a plain one to it, would be compared with itself.
        if (k.sourceFormat == ARGB || (k.destFormat == ARGB && k.bltFlags == 0))
            continue;  // these are the two passes themselves
        // Palette indices copy as they are, and a paletted source blends onto
        // a paletted destination by choosing one entry or the other.
        if (k.destFormat == P8 && k.sourceFormat == P8)
            continue;
        // The same-format X8R8G8B8 blend takes the top byte as alpha, which
        // the decoder of the format reads as opaque.
        if (k.destFormat == XRGB && k.sourceFormat == XRGB)
            continue;
        // The texture upload reads DXTN through the DXT5 decoder.
        const uint32_t routeSource = k.destFormat == ABGR && k.sourceFormat == DXTN ? DXT5 : k.sourceFormat;
        const ImgBltKernel* one = ImgBltFindKernel({ARGB, routeSource, 0});
        // The flags belong to the second pass: the first only decodes the source, and blending or
        // preserving happens when the destination is written.
        const ImgBltKernel* two = ImgBltFindKernel({k.destFormat, ARGB, k.bltFlags});
        if (!one || !two)
            continue;  // no route through A8R8G8B8 (G8R8_SIGNED from V8U8)
        // The sizes are whole blocks, a rectangle cut off at both edges, and one smaller than a
        // block.
        for (Coord2u dims : {Coord2u{8, 8}, Coord2u{6, 3}, Coord2u{2, 2}}) {
            SCOPED_TRACE(testing::Message() << "key " << k.destFormat << " <- " << k.sourceFormat << " flags "
                                            << k.bltFlags << " size " << dims.x << "x" << dims.y);
            const bool blockToBlock = (ImgFmtClassify(k.destFormat) & IMG_FMT_COMPRESSED) &&
                                      (ImgFmtClassify(k.sourceFormat) & IMG_FMT_COMPRESSED);
            // Of the three widths only 8 is a multiple of 4, so pairs of block formats are
            // compared at 8 x 8 alone.
            if (blockToBlock && dims.x % 4)
                continue;  // block kernels write whole blocks
            ImgTestSurface source(k.sourceFormat, dims);
            ImgTestSurface direct(k.destFormat, dims);
            if (blockToBlock) {
                FillEncoded(&source, rng);
                FillEncoded(&direct, rng);
            } else {
                source.Fill(rng);
                direct.Fill(rng);
            }
            // Copied before either run, so both routes start from the same destination. Blends and
            // partial writes read the old content, and a different start would make the results
            // differ.
            ImgTestSurface routed = direct;
            const uint32_t* dp = k.destFormat == P8 ? destPalette.data() : nullptr;
            const uint8_t* dl = k.destFormat == P8 ? lookup : nullptr;
            const uint32_t* sp = k.sourceFormat == P8 ? sourcePalette.data() : nullptr;
            // The direct kernel writes one surface; the two passes below write the other by way of
            // the A8R8G8B8 buffer.
            ImgTestRunKernel(&k, &direct, dp, dl, source, sp);
            ImgTestSurface buffer(ARGB, dims, 0);
            ImgTestRunKernel(one, &buffer, nullptr, nullptr, source, sp);
            ImgTestRunKernel(two, &routed, dp, dl, buffer, nullptr);

            if (!blockToBlock) {
                // Compared as colours: bits a format leaves unused (the top
                // byte of X8R8G8B8, bit 15 of X1R5G5B5) may differ.
                const bool hasDecoder = ImgBltFindKernel({ARGB, k.destFormat, 0}) || k.destFormat == ARGB;
                if (hasDecoder)
                    EXPECT_EQ(direct.ToArgb(dp), routed.ToArgb(dp));
                else
                    EXPECT_EQ(direct.Payload(), routed.Payload());
            } else if (k.destFormat == k.sourceFormat && !k.bltFlags) {
                // A plain copy within one block format must reproduce the source bytes exactly.
                EXPECT_EQ(direct.Payload(), source.Payload());
            } else if (TranscodeTolerance(k) >= 0) {
                // Compared with the decoded source, not with the route, whose second pass encodes
                // again and would add its own error.
                EXPECT_LE(MaxChannelDiff(direct.ToArgb(nullptr), source.ToArgb(nullptr)),
                          TranscodeTolerance(k));
            } else {
                // Copies and skipped blocks keep bits the route re-encodes.
                EXPECT_GE(ImgTestPsnr(Visible(direct.ToArgb(nullptr)), Visible(routed.ToArgb(nullptr)), true),
                          36.0);
            }
            ++checked;
        }
    }
    // The loop skips many keys; without this check the test would pass even if it compared
    // nothing.
    EXPECT_GT(checked, 100u);
    ImgPalFreeInverse(lookup);
}

}  // namespace
