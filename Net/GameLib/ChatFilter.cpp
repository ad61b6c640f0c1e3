// The chat filter's normalisation and its walk over the text: a ring of
// cursors, one started at every character that is not a space, each
// following the word tree while the text spells a path of it.
#include "Net/GameLib/ChatFilter.h"

#include <algorithm>
#include <bit>

#include "Base/Rtl/Assert.h"

namespace {

// Half-width katakana U+FF66..U+FF9F as hiragana: the compatibility mapping
// to katakana, then the katakana-to-hiragana shift. The prolonged sound mark
// and the two sound marks become the spacing sound marks, and small tsu
// stands for tsu.
const char16_t s_halfWidthKana[0xFF9F - 0xFF66 + 1] = {
    0x3092, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3083, 0x3085, 0x3087, 0x3063, 0x309C, 0x3042,
    0x3044, 0x3046, 0x3048, 0x304A, 0x304B, 0x304D, 0x304F, 0x3051, 0x3053, 0x3055, 0x3057, 0x3059,
    0x305B, 0x305D, 0x305F, 0x3061, 0x3063, 0x3066, 0x3068, 0x306A, 0x306B, 0x306C, 0x306D, 0x306E,
    0x306F, 0x3072, 0x3075, 0x3078, 0x307B, 0x307E, 0x307F, 0x3080, 0x3081, 0x3082, 0x3084, 0x3086,
    0x3088, 0x3089, 0x308A, 0x308B, 0x308C, 0x308D, 0x308F, 0x3093, 0x309B, 0x309C,
};

static_assert(CHAT_FILTER_MAX_RING <= 64, "one bit per ring slot");

constexpr unsigned NO_MATCH = ~0u;

struct Cursor {
    unsigned start;     // text position of the first character
    unsigned matchEnd;  // text position of the last character of the longest match, or NO_MATCH
    uint16_t first;     // the children the next character is looked up in
    uint16_t count;
    unsigned depth;  // characters matched so far
    bool wordStart;
};

bool IsBreak(char16_t ch) {
    return !ch || ChatFilterNormalize(ch) == u' ';
}

// A word ends where the next character is a space or the terminator.
bool Matches(uint8_t action, const Cursor& cursor, unsigned pos, const char16_t text[]) {
    const bool contiguous = pos - cursor.start + 1 == cursor.depth;
    switch (action) {
        case CHAT_FILTER_CONTIGUOUS:
            return contiguous;
        case CHAT_FILTER_SPACED:
            return true;
        case CHAT_FILTER_WORD_START:
            return contiguous && cursor.wordStart;
        case CHAT_FILTER_WHOLE_WORD:
            return contiguous && cursor.wordStart && IsBreak(text[pos + 1]);
        default:
            return false;
    }
}

// Positions before the walk's current one are the only ones masked, so the
// text still holds the original characters from there on and the normalised
// form of a position can be taken when it is needed instead of from a copy.
void Mask(char16_t text[], const Cursor& cursor) {
    for (unsigned k = cursor.start; k <= cursor.matchEnd; ++k)
        if (ChatFilterNormalize(text[k]) != u' ')
            text[k] = u'-';
}

}  // namespace

char16_t ChatFilterNormalize(char16_t ch) {
    if (ch >= 0xFF01 && ch <= 0xFF5E)
        ch = char16_t(ch - 0xFEE0);
    if (ch <= 0xFF) {
        if (ch >= u'A' && ch <= u'Z')
            return char16_t(ch + 0x20);
        if ((ch >= 0x20 && ch <= 0x2F) || (ch >= 0x3A && ch <= 0x40) || (ch >= 0x5B && ch <= 0x60) ||
            (ch >= 0x7B && ch <= 0xBF))
            return u' ';
        return ch;
    }
    if ((ch >= 0x3000 && ch <= 0x301F) || (ch >= 0x2010 && ch <= 0x2670) || (ch >= 0xFF61 && ch <= 0xFF65))
        return u' ';
    if (ch >= 0x30A1 && ch <= 0x30F6)
        return char16_t(ch - 0x60);
    if (ch >= 0xFF66 && ch <= 0xFF9F)
        return s_halfWidthKana[ch - 0xFF66];
    return ch;
}

void ChatFilterApply(const ChatFilterTree& tree, char16_t text[], unsigned level) {
    ASSERTMSG(text, "text");
    if (level < 1 || level > CHAT_FILTER_LEVELS || !tree.rootCount)
        return;
    const unsigned ringSize = tree.ringSize;
    ASSERT(ringSize >= 1 && ringSize <= CHAT_FILTER_MAX_RING);
    const ChatFilterNode* nodes = tree.nodes.Ptr();
    const unsigned actionIndex = level - 1;

    // Bit k of running is set while the cursor in slot k runs; most cursors
    // end at their first or second character, so only the running ones are
    // visited.
    Cursor ring[CHAT_FILTER_MAX_RING];
    uint64_t running = 0;
    unsigned slot = ringSize - 1;
    bool wordStart = true;

    for (unsigned pos = 0;; ++pos) {
        const char16_t original = text[pos];
        const char16_t ch = ChatFilterNormalize(original);
        if (ch == u' ') {
            wordStart = true;
            continue;
        }
        // A new cursor takes the next slot, ending whatever ran there.
        slot = slot + 1 == ringSize ? 0 : slot + 1;
        ring[slot] = {pos, NO_MATCH, 0, uint16_t(tree.rootCount), 0, wordStart};
        running |= uint64_t(1) << slot;
        wordStart = false;

        for (uint64_t visit = running; visit; visit &= visit - 1) {
            const unsigned k = unsigned(std::countr_zero(visit));
            Cursor& cursor = ring[k];
            const ChatFilterNode* begin = nodes + cursor.first;
            const ChatFilterNode* end = begin + cursor.count;
            const ChatFilterNode* node = std::lower_bound(
                begin, end, ch, [](const ChatFilterNode& n, char16_t c) { return n.ch < c; });
            if (original && node != end && node->ch == ch) {
                ++cursor.depth;
                if (Matches(node->action[actionIndex], cursor, pos, text))
                    cursor.matchEnd = pos;
                cursor.first = node->firstChild;
                cursor.count = node->childCount;
                continue;
            }
            if (cursor.matchEnd != NO_MATCH)
                Mask(text, cursor);
            running &= ~(uint64_t(1) << k);
        }
        if (!original)
            break;
    }
}
