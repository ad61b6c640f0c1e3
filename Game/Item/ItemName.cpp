// The item name builder: reset, preparation lines, the groups of the code
// list, closing lines, emitting a line into its section with its colour and
// condition, and composing the name for a count.
#include "Game/Item/ItemName.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Game/Item/ItemCli.h"

namespace ItemClient {

namespace {

// Colour index -> text id of the colour wrapper; 2 is the bonus colour,
// resolved from the item flags when a line is emitted.
const uint32_t s_colorText[] = {2366, 2363, TEXTSTRS, 2364, 2370, 2368, 2371, 65820, 71727};
// The count comes from the table itself, nine entries for now, so the range check in Emit follows
// when a colour is added.
constexpr unsigned COLORS = sizeof(s_colorText) / sizeof(s_colorText[0]);

bool Has(const TextBuffer& b) {
    return b.words.Count() != 0;
}
void Empty(TextBuffer* b) {
    b->words.ShrinkCount(0);
}
// Hands out a pointer into the buffer rather than a copy, so it must be used before that buffer is
// written again.
TextCodedString Str(const TextBuffer& b) {
    return b.words.Ptr();
}

// Text with an optional count (number 1) and up to three coded parameters.
void EncodeParts(TextBuffer* out, uint32_t text, bool counted, uint32_t count, TextCodedString first,
                 TextCodedString second, TextCodedString third) {
    // The count parameter is built in either case but only listed when counted is set, so an
    // uncounted text never receives a number.
    const TextParam n = TextParam::Num(TEXT_PARAM_NUM1, count);
    const TextParam a = TextParam::Coded(TEXT_PARAM_CODED1, first);
    // A third part implies a second, because Compose fills them in that order; testing the longest
    // form first keeps a given part from being dropped.
    if (third) {
        const TextParam b = TextParam::Coded(TEXT_PARAM_CODED1 + 1, second);
        const TextParam c = TextParam::Coded(TEXT_PARAM_CODED1 + 2, third);
        counted ? TextEncodeTo(out, text, {n, a, b, c}) : TextEncodeTo(out, text, {a, b, c});
    } else if (second) {
        const TextParam b = TextParam::Coded(TEXT_PARAM_CODED1 + 1, second);
        counted ? TextEncodeTo(out, text, {n, a, b}) : TextEncodeTo(out, text, {a, b});
    } else {
        counted ? TextEncodeTo(out, text, {n, a}) : TextEncodeTo(out, text, {a});
    }
}

}  // namespace

// The result lives in scratch[i] until the next call with the same i. Two ids used in one text
// therefore need different indices; Requirement takes 4, AppendLine 5, and Close and Compose 0.
TextCodedString CItemName::Id(unsigned i, uint32_t textId) {
    return TextEncodeIdTo(&scratch[i], textId);
}

void CItemName::Append(uint32_t textId, TextParams params) {
    // Set even when lines are off: Emit looks at this mark, and must still work out the colour of
    // a line whose text is not written.
    m_lineHas = true;
    if (!m_linesOff)
        TextAppendTo(&line, textId, params);
}

void CItemName::AppendLine(uint32_t textId, uint32_t labelId, uint32_t value) {
    if (m_linesOff) {
        m_lineHas = true;
        return;
    }
    Append(textId, {TextParam::Coded(TEXT_PARAM_CODED1, Id(5, labelId)), TextParam::Num(TEXT_PARAM_NUM1, value)});
}

// Zero counts as positive. The value is widened before it is negated, so the lowest int32 becomes
// 2147483648 instead of overflowing; -3 gives text 2430 with the number 3.
void CItemName::AppendSigned(uint32_t labelId, int32_t value) {
    if (value >= 0)
        AppendLine(2436, labelId, uint32_t(value));
    else
        AppendLine(2430, labelId, uint32_t(-int64_t(value)));
}

void CItemName::Condition(uint32_t textId, TextParams params) {
    if (m_linesOff)
        return;
    // Text 2475 goes only between two conditions, so a single condition has no separator before or
    // after it.
    if (Has(condition))
        TextAppendIdTo(&condition, 2475);
    TextAppendTo(&condition, textId, params);
}

bool CItemName::Requirement() {
    // Reset stores 51 for "no requirement", and valid attributes lie below it. On false neither
    // the condition nor the flag has been touched.
    if (attribRestrict >= 51) {
        LogWrite(LOG_ERROR, "ItemCli: a requirement without a requirement attribute; skipped");
        return false;
    }
    Condition(2473, {TextParam::Coded(TEXT_PARAM_CODED1, Id(4, ItemEvalAttribText(attribRestrict))),
                     TextParam::Num(TEXT_PARAM_NUM1, restrictLevel)});
    internal |= NAME_CONDITION;
    return true;
}

// Flag 0x10 alone forbids name parts, but together with 0x10000000 it allows them: 0x10 gives
// false, 0x10000010 and 0 give true.
bool CItemName::NamePartsAllowed() const {
    return !((itemFlags & 0x10) && !(itemFlags & 0x10000000));
}

void CItemName::Emit() {
    // With no piece appended nothing happens at all, so conditions gathered so far stay in their
    // buffer for the next line that is emitted.
    if (!m_lineHas)
        return;
    m_lineHas = false;
    uint32_t color = colorCurr;
    // Colour 2 is a placeholder that has to be replaced before the table is read, as its entry
    // there is no text. The first matching flag wins: an item with 0x400000 and 0x20000 gets 4,
    // not 5. The flag set here is read later by Compose, so it is set before the return for lines
    // that are off.
    if (color == 2) {
        internal |= NAME_BONUS_EMITTED;
        if ((itemFlags & 0x10) && (itemFlags & 0x10000000))
            color = 7;
        else if (itemFlags & 0x10)
            color = 6;
        else if (itemFlags & 0x400000)
            color = 4;
        else if (itemFlags & 0x20000)
            color = 5;
        else
            color = 3;
    }
    ASSERTMSG(color < COLORS, "m_colorCurr < arrsize(s_colorText)");
    ASSERTMSG(s_colorText[color] != TEXTSTRS, "s_colorText[m_colorCurr] != TEXTSTRS");
    if (m_linesOff) {
        // Only the name is wanted: the line's colour counts, its text not.
        internal &= ~NAME_CONDITION;
        return;
    }
    // The section indexes three buffers, so callers of Piece must pass 0 to 2.
    TextBuffer& target = sections[section];
    if (Has(target))
        TextAppendIdTo(&target, ITEM_TEXT_LINE_BREAK);
    // Without wrapping the words go in bare, and the colour worked out above leaves no trace in
    // the text.
    if (internal & NAME_WRAP)
        TextAppendTo(&target, s_colorText[color], {TextParam::Coded(TEXT_PARAM_CODED1, Str(line))});
    else
        TextAppendCodedTo(&target, Str(line));
    if (Has(condition)) {
        TextEncodeTo(&m_wrap, 2472, {TextParam::Coded(TEXT_PARAM_CODED1, Str(condition))});
        if (internal & NAME_WRAP) {
            // Text 2369 needs both the build's choice and a condition that came from Requirement;
            // any other condition is joined with 2366.
            const uint32_t join = (internal & NAME_JOIN_ALT) && (internal & NAME_CONDITION) ? 2369 : 2366;
            TextAppendTo(&target, join, {TextParam::Coded(TEXT_PARAM_CODED1, Str(m_wrap))});
        } else {
            TextAppendCodedTo(&target, Str(m_wrap));
        }
        internal &= ~NAME_CONDITION;
        Empty(&condition);
    }
    Empty(&line);
}

// Adds to whatever the line buffer already holds, so a pending line has to be emitted first or the
// two run together.
void CItemName::EmitText(uint32_t textId, uint32_t section, uint32_t color) {
    Append(textId, {});
    Piece(section, color);
    Emit();
}

// Leaves m_linesOff alone, since Build sets it just before. The wrap flag must be in place before
// Prepare, which already emits lines.
void CItemName::Reset(const ItemNameInput& in) {
    m_baseName = in.baseName;
    itemFlags = in.itemFlags;
    type = in.type;
    level = in.level;
    colorCurr = 1;
    damageType = 14;
    inscription = TEXTSTRS;
    attribRestrict = 51;
    restrictLevel = 0;
    section = 2;
    remembered[0] = remembered[1] = 0;
    rememberedAttrib = 0;
    for (TextBuffer* b : {&condition, &prefix, &line, &suffix, &sections[0], &sections[1], &sections[2]})
        Empty(b);
    internal = 0;
    m_lineHas = false;
    if (in.buildFlags & 0x1)
        internal |= NAME_WRAP;
    if (in.buildFlags & 0x200)
        internal |= NAME_JOIN_ALT;
    if (in.buildFlags & 0x400)
        internal |= NAME_ALWAYS_COUNT;
    if (in.buildFlags & 0x100)
        internal |= NAME_NO_MARKERS;
}

void CItemName::Prepare(const ItemNameInput& in) {
    // A price of zero drops the flag, and with it both the price line in Close and the ending that
    // Compose adds to the name.
    if ((in.buildFlags & 0x8) && in.price)
        internal |= NAME_SHOW_PRICE;
    if (in.buildFlags & 0x20)
        internal |= NAME_TYPE_LINE;
    if (itemFlags & 0x800000)
        EmitText(2453, 1, 2);
    // Needs 0x8000000 set and 0x4000000 clear; an item with both bits gets no line.
    if ((itemFlags & 0xC000000) == 0x8000000)
        EmitText(55327, 2, 2);
    if ((itemFlags & 0x2) && type && (itemFlags & 0x4000))
        EmitText(70534, 2, 1);
    if (in.buildFlags & 0x40) {
        uint32_t text = TEXTSTRS;
        if (type == 0 || type == 17)
            text = 2461;
        else if (type == 8)
            text = 2454;
        else if (type == 21)
            text = 2460;
        else if (type == 11 && !(itemFlags & (0x20000 | 0x100)))
            text = (itemFlags & 0x20) ? 2458 : 2457;
        if (text != TEXTSTRS) {
            // The line is left pending here and written by the Emit further down, which does
            // nothing when no text was chosen.
            Append(text, {});
            Piece(0, 1);
        }
    }
    if (type == 17)
        internal |= NAME_NO_CODES;
    Emit();
    if ((itemFlags & 0x200000) && type != 5)
        EmitText(type == 32 ? 2451 : 2452, 2, 0);
    // The attribute requirement: the last modifier-633 code wins.
    for (unsigned i = 0; i < in.codeCount && in.codes[i] < ITEM_CODE_TERMINATOR; ++i) {
        // This scan runs before any group is evaluated, so a requirement applies to groups that
        // stand ahead of its code too.
        if (ItemCodeMod(in.codes[i]) == 633) {
            attribRestrict = ItemCodeArg1(in.codes[i]);
            restrictLevel = ItemCodeArg2(in.codes[i]);
        }
    }
}

void CItemName::Gold(TextBuffer* out, uint32_t amount) {
    ItemFormatGoldTo(out, amount, true);
}

// Value, price and type line all go to section 2 after the code list has been evaluated, which
// puts them at the end of the description in this order.
void CItemName::Close(const ItemNameInput& in) {
    if ((in.buildFlags & 0x80) && in.itemValue && type != 20 && type != 3 && (itemFlags & 0x1)) {
        Gold(&m_gold, uint32_t(uint64_t(in.quantity) * in.itemValue));
        // The label sits in scratch 0 and the amount in m_gold, because both must stay intact
        // until the line is encoded.
        Append(2442, {TextParam::Coded(TEXT_PARAM_CODED1, Id(0, 2393)),
                      TextParam::Coded(TEXT_PARAM_CODED1 + 1, Str(m_gold))});
        Piece(2, 0);
        Emit();
    }
    if (internal & NAME_SHOW_PRICE) {
        Gold(&m_gold, in.price);
        Append(2442, {TextParam::Coded(TEXT_PARAM_CODED1, Id(0, 71728)),
                      TextParam::Coded(TEXT_PARAM_CODED1 + 1, Str(m_gold))});
        Piece(2, 8);
        Emit();
    }
    if (internal & NAME_TYPE_LINE) {
        uint32_t text = TEXTSTRS;
        switch (type) {
            case 0:
            case 17: text = 2462; break;
            case 8: text = 2455; break;
            case 10: text = 2456; break;
            case 14: text = 2459; break;
            case 31: text = 2463; break;
            case 33: text = 771; break;
            case 34: text = 770; break;
            default: break;
        }
        if (text != TEXTSTRS) {
            Append(text, {});
            Piece(2, 0);
        }
    }
    Emit();
}

// Must run after Prepare and the groups, which fill the prefix, suffix and flags it reads. The
// result points into out.
TextCodedString CItemName::Compose(TextBuffer* out, uint32_t count) {
    const bool hasPrefix = Has(prefix);
    const bool hasSuffix = Has(suffix);
    const bool dye = internal & NAME_DYE_SUFFIX;
    // An upgrade of type 8 with an inscription is named by the inscription alone, without base
    // name, count or colour wrapper.
    if (type == 8 && inscription != TEXTSTRS) {
        TextEncodeTo(out, 56261, {TextParam::Coded(TEXT_PARAM_CODED1, Id(0, inscription))});
    } else {
        uint32_t text = 0;
        // A count of 0 is treated like 1 and shows no number, unless the build asks for the count
        // in every case.
        const bool plural = count > 1 || (internal & NAME_ALWAYS_COUNT);
        if (plural)
            text = hasPrefix && hasSuffix ? (dye ? 2360 : 2359)
                   : hasPrefix            ? 2358
                   : hasSuffix            ? (dye ? 2362 : 2361)
                                          : 2357;
        else
            text = hasPrefix && hasSuffix ? (dye ? 2354 : 2353)
                   : hasPrefix            ? 2352
                   : hasSuffix            ? (dye ? 2356 : 2355)
                                          : 0;
        // A suffix without a prefix takes the second place, so the third is used only when both
        // exist.
        TextCodedString second = hasPrefix ? Str(prefix) : hasSuffix ? Str(suffix) : nullptr;
        TextCodedString third = hasPrefix && hasSuffix ? Str(suffix) : nullptr;
        if (text)
            EncodeParts(out, text, plural, count, m_baseName, second, third);
        else {
            Empty(out);
            TextAppendCodedTo(out, m_baseName);
        }
        if (internal & NAME_WRAP) {
            uint32_t wrap = 2365;
            if ((itemFlags & 0x10) && (itemFlags & 0x10000000))
                wrap = 65820;
            else if (itemFlags & 0x10)
                wrap = 2371;
            else if (itemFlags & 0x20000)
                wrap = 2368;
            else if (itemFlags & 0x400000)
                wrap = 2370;
            else if (internal & NAME_BONUS_EMITTED)
                wrap = 2367;
            // The name is both source and result here, so it is encoded into m_wrap first and
            // copied back afterwards.
            TextEncodeTo(&m_wrap, wrap, {TextParam::Coded(TEXT_PARAM_CODED1, Str(*out))});
            Empty(out);
            TextAppendCodedTo(out, Str(m_wrap));
        }
    }
    if (internal & NAME_SHOW_PRICE)
        TextAppendIdTo(out, 71729);
    return Str(*out);
}

void CItemName::Build(const ItemNameInput& in, TextCodedString* name, TextCodedString* single,
                      TextCodedString* description) {
    ASSERTMSG(in.baseName && in.baseName[0], "m_baseName");
    // Without a description wanted, lines are only counted for the name's
    // colour, not written.
    m_linesOff = description == nullptr;
    Reset(in);
    Prepare(in);
    // Type 17 skips its code list, but the closing lines and the names are still made.
    if (!(internal & NAME_NO_CODES)) {
        unsigned start = 0;
        unsigned i = 0;
        // A group includes the code that carries the end bit. With end bits on the second and
        // third of three codes, the groups are codes 0 to 1 and code 2.
        for (; i < in.codeCount && in.codes[i] != ITEM_CODE_TERMINATOR; ++i) {
            if (ItemCodeIsGroupEnd(in.codes[i]) && in.codes[i] < ITEM_CODE_TERMINATOR) {
                ItemEvalGroup(*this, in.codes + start, i + 1 - start);
                start = i + 1;
            }
        }
        // Codes after the last end bit still form a group; if the list ended on an end bit, start
        // equals i and nothing is left.
        if (i > start)
            ItemEvalGroup(*this, in.codes + start, i - start);
    }
    Close(in);
    // For type 20 the value is the amount itself, so a value of 75 gives a count of 75 whatever
    // the quantity.
    if (name)
        *name = Compose(&m_name, type == 20 ? in.itemValue : in.quantity);
    if (single)
        *single = Compose(&m_single, 1);
    if (description) {
        Empty(&m_description);
        // Sections are joined in index order, not in the order their lines were emitted, and empty
        // ones add no line break.
        for (const TextBuffer& s : sections) {
            if (!Has(s))
                continue;
            if (Has(m_description))
                TextAppendIdTo(&m_description, ITEM_TEXT_LINE_BREAK);
            TextAppendCodedTo(&m_description, Str(s));
        }
        *description = Has(m_description) ? Str(m_description) : nullptr;
    }
}

}  // namespace ItemClient

// One platinum is 1000 gold. A part that is zero is left out, except that an amount of 0 still
// gives a gold text. longForm matters only when both parts are present.
TextCodedString ItemFormatGoldTo(TextBuffer* out, uint32_t amount, bool longForm) {
    const uint32_t platinum = amount / 1000;
    const uint32_t gold = amount % 1000;
    if (!platinum)
        return TextEncodeTo(out, 2498, {TextParam::Num(TEXT_PARAM_NUM1, gold)});
    if (!gold)
        return TextEncodeTo(out, 2499, {TextParam::Num(TEXT_PARAM_NUM1, platinum)});
    return TextEncodeTo(out, longForm ? 2500 : 2501,
                        {TextParam::Num(TEXT_PARAM_NUM1, platinum), TextParam::Num(TEXT_PARAM_NUM1 + 1, gold)});
}
