// The chat text check by Unicode block and, for CJK ideographs, by the
// ideograph class bits each territory allows.
#include "Net/GameLib/ChatText.h"

#include "Base/Rtl/Assert.h"
#include "Base/Services/CharClass.h"

namespace {

// Copies a chat line while replacing refused characters by "#" and gathering the reasons as flags.
// A character's block selects a bit of the territory's block mask, except for CJK ideographs,
// where the class bits decide.
constexpr int CJK_IDEOGRAPH_BLOCK = 11;

struct TerritoryMask {
    uint32_t blocks;
    uint8_t ideographs;
};

const TerritoryMask s_territories[8] = {
    {0x1e, 0},        {0x17c76, 0x3}, {0x1e, 0},        {0x16a76, 0x10},
    {0x1e9fe, 0xc},   {0x16856, 0xc0}, {0x16856, 0xc0}, {0xffffffff, 0xff},
};

}  // namespace

unsigned ChatTextValidate(char16_t dst[], const char16_t src[], unsigned maxDstChars, unsigned territory,
                          bool unrestricted, unsigned* failureFlags) {
    ASSERTMSG(dst, "dst");
    ASSERTMSG(maxDstChars, "maxDstChars");
    ASSERTMSG(src, "src");
    ASSERTMSG(failureFlags, "failureFlags");
    const TerritoryMask& mask = s_territories[territory < 8 ? territory : 0];
    unsigned flags = 0;
    unsigned i = 0;
    for (; i < maxDstChars; ++i) {
        char16_t c = src[i];
        dst[i] = c;
        if (!c)
            break;
        int block = CharBlockIndex(c);
        // Tested before unrestricted, so an unknown block is refused in that mode too.
        if (block <= 0) {
            dst[i] = u'#';
            flags |= CHAT_FAIL_UNKNOWN_BLOCK;
            continue;
        }
        if (unrestricted)
            continue;
        // The test against 32 keeps the shift within the mask's width. A mask of 0x1e has bits 1
        // to 4 set and so allows blocks 1 to 4.
        bool allowed = block == CJK_IDEOGRAPH_BLOCK ? (CharIdeographClass(c) & mask.ideographs) != 0
                                                    : block < 32 && (mask.blocks >> block & 1);
        if (!allowed) {
            dst[i] = u'#';
            flags |= CHAT_FAIL_TERRITORY;
        }
    }
    // No terminator was met, so the last copied character gives way to one.
    if (i == maxDstChars) {
        dst[maxDstChars - 1] = 0;
        flags |= CHAT_FAIL_CUT;
    }
    *failureFlags = flags;
    return flags ? CHAT_TEXT_INVALID : 0;
}
