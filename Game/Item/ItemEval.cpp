// The item description evaluator: interprets one group of item codes into
// line pieces, requirement conditions and name parts of the name builder.
// Modifier ids 1..20 and 513 are mostly conditions; ids 514..650 are
// bonuses, damage, skills and name parts. A code list comes from the server:
// an index beyond a constant table, an attribute, kind or colour out of
// range, or an unlisted suffix attribute skips that modifier with a log line.
#include "Base/Rtl/Log.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstItem.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Const/ConstText.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemCliInt.h"
#include "Game/Item/ItemName.h"

namespace ItemClient {

// An index outside the table yields TEXT_ID_NONE instead of a table read, so callers can pass a
// raw attribute from a code and test the result, as Eval::Attrib does. It stands outside the
// unnamed namespace and can therefore be called from other source files.
uint32_t ItemEvalAttribText(uint32_t attrib) {
    return attrib < CHAR_ATTRIBS ? ConstAttribGetTextId(attrib) : TEXT_ID_NONE;
}

namespace {

using P = TextParam;
// Parameter numbers for TextParam: C1 and C2 fill a text's first and second coded slots, N1 and N2
// its first and second number slots.
constexpr unsigned C1 = TEXT_PARAM_CODED1, C2 = TEXT_PARAM_CODED1 + 1;
constexpr unsigned N1 = TEXT_PARAM_NUM1, N2 = TEXT_PARAM_NUM1 + 1;

// Tells a modifier which name part the marker directly before it introduced. The values are
// compared for equality here and are not combined.
enum Mark : uint32_t { MARK_NONE = 0, MARK_INSCRIPTION = 1, MARK_PREFIX = 2, MARK_SUFFIX = 4 };

// Item type -> text id of the type (modifiers 11, 20 and 625).
uint32_t TypeText(uint32_t type) {
    // Types without a text, such as 0, 13, 17, 18 and 22, give TEXTSTRS. Modifiers 11, 20 and 625
    // take that as "write nothing" and return without a log line.
    switch (type) {
        case 1: return 34036;
        case 2: return 931;
        case 3: return 956;
        case 4: return 948;
        case 5: return 946;
        case 6: return 950;
        case 7: return 936;
        case 8: return 940;
        case 9: return 32224;
        case 10: return 960;
        case 11: return 32222;
        case 12: return 952;
        case 14: return 911;
        case 15: return 944;
        case 16: return 942;
        case 19: return 923;
        case 20: return 938;
        case 21: return 958;
        case 23: return 32219;
        case 24: return 32220;
        case 25: return 954;
        case 26: return 38863;
        case 27: return 36382;
        case 28: return 18450;
        case 29: return 51773;
        default: return TEXTSTRS;
    }
}

// The texts of the requirement attributes 45..50 for modifiers 634 and 636.
struct AttribTexts {
    // Only the first count entries of texts are used; a shorter row leaves its tail at zero, so
    // loops must stop at count.
    uint32_t count;
    uint32_t texts[5];
};
// The row is the attribute minus 45: attribute 47 selects row 2 and its four texts. Modifier 634
// can use all six rows, modifier 636 only row 0. The range test 45..50 in modifier 634 has to
// match the number of rows.
const AttribTexts s_damageRangeTexts[6] = {
    {5, {2104, 2078, 2092, 2098, 2146}}, {4, {2078, 2080, 2082, 2084}}, {4, {2092, 2086, 2090, 2088}},
    {5, {2098, 2094, 2096, 2100, 2102}}, {4, {2104, 2106, 2110, 2108}}, {4, {2144, 2148, 2150, 2146}},
};

// TEXTSTRS means the attribute has no entry. Modifier 650 then drops itself, but only when a
// suffix was asked for.
uint32_t SuffixOf650(uint32_t attrib) {
    switch (attrib) {
        case 0: return 79276;
        case 6: return 79277;
        case 12: return 79279;
        case 16: return 79278;
        case 17: return 79280;
        case 23: return 79281;
        case 35: return 79282;
        case 36: return 79283;
        case 40: return 79284;
        case 44: return 79285;
        default: return TEXTSTRS;
    }
}

// The state of one pass over one group of codes. The cursor and the mark start fresh for each
// group, while everything kept in the builder (remembered values, damage type, name parts, flags)
// outlives the pass and can influence a later one.
struct Eval {
    CItemName& b;
    const uint32_t* codes;
    unsigned count;
    // The cursor is a member and not a local of Run because Skip, LaterHas and some modifiers look
    // at the codes around the current one.
    unsigned i = 0;
    // The mark in force for the code at i. Run sets it anew for each code, so a marker reaches
    // only the code right after it.
    uint32_t mark = MARK_NONE;

    // A constant text id, or false when the table refused it (it logged).
    static bool Ok(uint32_t text) { return text != TEXT_ID_NONE && text != TEXTSTRS; }

    // The constant false result lets a check be written as "Ok(text) || Skip(...)": a good text
    // short-circuits, a bad one is logged and fails in the same expression. It reads codes[i], so
    // it may only be called while i points at a code of the group.
    bool Skip(const char what[], uint32_t value) {
        LogWrite(LOG_ERROR, "ItemCli: modifier %u: %s %u is out of range; skipped", ItemCodeMod(codes[i]), what,
                 value);
        return false;
    }

    // Looks from the code after the current one to the end of the group. Modifiers 556, 572 and
    // 584 use it to give way to a later one of the same id: two 572 codes with 10 and then 15
    // write only the line for 15.
    bool LaterHas(uint32_t mod) const {
        for (unsigned j = i + 1; j < count; ++j)
            if (codes[j] < ITEM_CODE_TERMINATOR && ItemCodeMod(codes[j]) == mod)
                return true;
        return false;
    }

    // Bonus, Plain and Note are called after a text has been appended and differ only in the pair
    // they pass to Piece. L and S already call Bonus, so their callers must not add another.
    void Bonus() { b.Piece(1, 2); }
    void Plain() { b.Piece(0, 1); }
    void Note() { b.Piece(2, 0); }

    void L(uint32_t t, uint32_t label, uint32_t v) {
        b.AppendLine(t, label, v);
        Bonus();
    }
    void S(uint32_t label, int32_t v) {
        b.AppendSigned(label, v);
        Bonus();
    }
    // A condition may come before the line it belongs to, as in most modifiers, or after it, as in
    // ThreeValue. What matters is that both come before the same Emit.
    void C(uint32_t text) { b.Condition(text, {}); }
    // C(text with a coded text and a number).
    void CTextNum(uint32_t text, uint32_t coded, uint32_t number) {
        // A call that needs two coded texts at once has to give Id a different first argument for
        // each, as modifier 545 does with 0 and 1.
        b.Condition(text, {P::Coded(C1, b.Id(0, coded)), P::Num(N1, number)});
    }
    void CText(uint32_t text, uint32_t coded) { b.Condition(text, {P::Coded(C1, b.Id(0, coded))}); }
    void CNum(uint32_t text, uint32_t number) { b.Condition(text, {P::Num(N1, number)}); }
    // A text piece with a coded parameter.
    void TCoded(uint32_t text, uint32_t coded) { b.Append(text, {P::Coded(C1, b.Id(0, coded))}); }

    // On failure *text holds an unusable id, so the caller has to stop when this returns false.
    // Damage, Kind and CondName follow the same pattern, each testing the index against its
    // table's size before reading the table.
    bool Attrib(uint32_t a, uint32_t* text) {
        *text = ItemEvalAttribText(a);
        return Ok(*text) || Skip("attribute", a);
    }
    bool Damage(uint32_t d, uint32_t* text) {
        *text = d < CHAR_DAMAGE_TYPES ? ConstCharGetDamageAltTextId(d) : TEXT_ID_NONE;
        return Ok(*text) || Skip("damage type", d);
    }
    bool Kind(uint32_t k, uint32_t* text) {
        *text = k < CHAR_KINDS ? ConstCharGetKindTextId(k) : TEXT_ID_NONE;
        return Ok(*text) || Skip("creature kind", k);
    }
    bool CondName(uint32_t c, uint32_t* text) {
        *text = c < CHAR_CONDITIONS ? ConstCharGetConditionTextId(c) : TEXT_ID_NONE;
        return Ok(*text) || Skip("condition", c);
    }
    // Unlike the text checks this returns the record itself, null once the bad index has been
    // logged. Every caller tests for null before using it.
    const ConstSkillData* Skill(uint32_t skill) {
        const ConstSkillData* data = skill < SKILLS ? ConstSkillGetData(skill) : nullptr;
        if (!data)
            Skip("skill", skill);
        return data;
    }

    // Stores a name part when its buffer is empty and the item may have one.
    bool CanName(const TextBuffer& part) const { return !part.words.Count() && b.NamePartsAllowed(); }
    void SetSuffixText8(uint32_t coded) {
        // CanName requires an empty buffer, so the first suffix stored stays and later candidates
        // are ignored. The flag is set only together with the text.
        if (CanName(b.suffix)) {
            TextEncodeTo(&b.suffix, 8, {P::Coded(C1, b.Id(1, coded))});
            b.internal |= NAME_HAS_SUFFIX;
        }
    }
    // Suffix = text 8 with the name, for a rank of 1..3 first made text 2443
    // with the name and the rank's text.
    void SetRankedSuffix(uint32_t nameText, uint32_t rank) {
        if (!CanName(b.suffix))
            return;
        // Rank 2 takes text 2395, since 2393 is added to the rank. Rank 0 and ranks above 3 have
        // no rank text here and use the name alone.
        if (rank >= 1 && rank <= 3) {
            // The inner text is encoded first because the outer one refers to its words by
            // pointer. Scratch buffer 2 must not be reused between the two calls.
            TextEncodeTo(&b.scratch[2], 2443, {P::Coded(C1, b.Id(1, nameText)), P::Coded(C2, b.Id(3, 2393 + rank))});
            TextEncodeTo(&b.suffix, 8, {P::Coded(C1, b.scratch[2].words.Ptr())});
        } else {
            TextEncodeTo(&b.suffix, 8, {P::Coded(C1, b.Id(1, nameText))});
        }
        b.internal |= NAME_HAS_SUFFIX;
    }

    void ThreeValue(uint32_t t, uint32_t label, uint32_t d) {
        // The item type decides how the base value d is shown. With d = 5, types 4, 13 and 16 show
        // 5, type 7 shows 15 and type 19 shows 10, each as one line without a condition.
        switch (b.type) {
            case 4:
            case 13:
            case 16: L(t, label, d); b.Emit(); return;
            case 7: L(t, label, 3 * d); b.Emit(); return;
            case 19: L(t, label, 2 * d); b.Emit(); return;
            default: break;
        }
        // For other types one line cannot hold the value, so all three multiples are listed: d = 5
        // gives 15, 10 and 5, paired with conditions 51815, 51816 and 51817. The two arrays have
        // to stay in step.
        const uint32_t mult[3] = {3, 2, 1};
        const uint32_t cond[3] = {51815, 51816, 51817};
        for (unsigned k = 0; k < 3; ++k) {
            L(t, label, mult[k] * d);
            C(cond[k]);
            // Emitting inside the loop keeps each value with its own condition; without it the
            // three lines and their conditions would run together.
            b.Emit();
        }
    }

    // Writes the same value once for each entry of list, which supplies the number in the
    // condition. Passing TEXTSTRS as coded selects a template that takes only the number. Modifier
    // 622 with value 7 gives three lines of 7, conditioned on 1, 3 and 5.
    void ListLine(uint32_t value, uint32_t templ, uint32_t coded, const uint32_t* list, unsigned n) {
        for (unsigned k = 0; k < n; ++k) {
            L(2436, 2372, value);
            if (coded != TEXTSTRS)
                b.Condition(templ, {P::Coded(C1, b.Id(0, coded)), P::Num(N1, list[k])});
            else
                CNum(templ, list[k]);
            b.Emit();
        }
    }

    void DamageRange(uint32_t low, uint32_t high) {
        // A damageType outside the table means that no type is known, and the range is written
        // without one. This test also guards the table read in the other branch.
        if (b.damageType >= CHAR_DAMAGE_TYPES) {
            b.Append(2440, {P::Coded(C1, b.Id(0, 2382)), P::Num(N1, low), P::Num(N2, high)});
            Plain();
        } else {
            b.Append(2441, {P::Coded(C1, b.Id(0, 2382)), P::Coded(C2, b.Id(1, ConstCharGetDamageAltTextId(b.damageType))),
                            P::Num(N1, low), P::Num(N2, high)});
            // NAME_DAMAGE_PREFIX changes how the piece is filed. The callers clear the flag, not
            // this method, because modifier 634 calls it several times and each of its lines must
            // see the same flag.
            b.Piece(0, (b.internal & NAME_DAMAGE_PREFIX) ? 2 : 1);
        }
    }

    // Writes a complete line, Emit included, so modifiers 600, 601 and 638 add nothing after it.
    // An unknown skill is logged and leaves no suffix, condition or line behind.
    void SkillLine(uint32_t skill, uint32_t rank) {
        const ConstSkillData* data = Skill(skill);
        if (!data)
            return;
        if (mark == MARK_SUFFIX)
            SetRankedSuffix(data->nameTextId, rank);
        // The two flag bits select one condition at most; 0x10000 wins when both are set.
        if (data->flags & 0x10000)
            C(2481);
        else if (data->flags & 0x20000)
            C(2482);
        // Turns a rank into the point at which the skill's scale is read, with integer division:
        // rank 1 gives 1 / 2 = 0, rank 2 gives 16 / 2 = 8, rank 3 gives 31 / 2 = 15. The test for
        // rank 0 avoids an unsigned wrap in the subtraction and reads the scale at 0 too.
        const uint32_t at = (rank ? rank * 15 - 14 : 1) / 2;
        const uint32_t value = ConstSkillScaleValue(at, data->scale1[0], data->scale1[1]);
        TextEncodeTo(&b.scratch[2], data->descTextId, {P::Num(N1, value)});
        b.Append(8, {P::Coded(C1, b.scratch[2].words.Ptr())});
        Bonus();
        b.Emit();
    }

    // A name-part marker (7 and 595).
    void Marker(uint32_t code) {
        const uint32_t w = ItemCodeValue(code);
        // Bit 0 tells suffix from prefix, the next 16 bits are the item attribute, and bit 17
        // marks an inscription. A value of 0x2B is attribute 21 as a suffix, 0x2A the same
        // attribute as a prefix, 0x2002A as an inscription.
        const uint32_t attrib = (w >> 1) & 0xFFFF;
        const uint32_t text = attrib < ITEM_ATTRIBUTES ? ConstItemGetAttributeTextId(attrib) : TEXT_ID_NONE;
        // Returning here leaves mark at MARK_NONE, as Run set it, so the modifier that follows is
        // still evaluated but contributes no name part.
        if (!Ok(text)) {
            Skip("item attribute", attrib);
            return;
        }
        // The inscription bit is tested before bit 0, so bit 0 has no effect when both are set.
        if (w & 0x20000) {
            mark = MARK_INSCRIPTION;
            // The first inscription is kept and later ones write nothing, though the mark is set
            // either way. Items of type 8 record the inscription without showing a line for it.
            if (b.inscription == TEXTSTRS) {
                b.inscription = text;
                b.internal |= NAME_HAS_INSCRIPTION;
                if (b.type != 8) {
                    b.Append(56261, {P::Coded(C1, b.Id(0, text))});
                    Bonus();
                    b.Emit();
                }
            }
        } else if (w & 1) {
            mark = MARK_SUFFIX;
            if (CanName(b.suffix)) {
                TextEncodeIdTo(&b.suffix, text);
                b.internal |= NAME_HAS_SUFFIX;
            }
        } else {
            mark = MARK_PREFIX;
            if (CanName(b.prefix)) {
                TextEncodeIdTo(&b.prefix, text);
                b.internal |= NAME_HAS_PREFIX;
            }
        }
    }

    void Table1(uint32_t id, uint32_t code);
    void Table2(uint32_t id, uint32_t code);
    void Run();
};

// Most cases here only add a condition and leave the line to other codes of the group. Cases that
// check an index do so before they touch the builder, so a refused code leaves nothing half
// written.
void Eval::Table1(uint32_t id, uint32_t code) {
    const uint32_t a1 = ItemCodeArg1(code), a2 = ItemCodeArg2(code);
    uint32_t t;
    switch (id) {
        case 1:
        case 14:
            if (!Attrib(a1, &t))
                return;
            CTextNum(id == 1 ? 2473 : 2483, t, a2);
            // NAME_CONDITION is raised by the requirement-like conditions (texts 2473, 2483, 52124
            // and 52125) but not by the others in this switch.
            b.internal |= NAME_CONDITION;
            return;
        case 3: C(2477); return;
        case 4: C(2480); return;
        // A damage type outside the table does not drop this condition; text id 3 is used in its
        // place.
        case 5: CText(2476, a1 < CHAR_DAMAGE_TYPES ? ConstCharGetDamageAltTextId(a1) : 3); return;
        case 6:
            // The kind field of the code decides between a condition on the line and a separate
            // note showing the same argument.
            if (ItemCodeKind(code) == 2) {
                CTextNum(2473, 2390, a1);
                b.internal |= NAME_CONDITION;
            } else {
                b.Append(2474, {P::Coded(C1, b.Id(0, 2389)), P::Num(N1, a1)});
                Note();
            }
            return;
        case 8:
            if (!Kind(a1, &t))
                return;
            CText(2479, t);
            // Kept for modifiers 546 and 548, which may build a suffix from it. Modifier 600
            // stores a skill number in the same slot.
            b.remembered[0] = a1;
            return;
        case 9: C(2484); return;
        case 10: C(2496); return;
        case 11:
        case 20:
            t = TypeText(a1);
            if (t == TEXTSTRS)
                return;
            CText(id == 11 ? 52124 : 52125, t);
            b.internal |= NAME_CONDITION;
            return;
        case 12: C(2489); return;
        case 13: C(2495); return;
        case 15: CNum(27726, a1); return;
        case 16: CNum(31874, a1); return;
        case 17: C(2490); return;
        case 18: C(52062); return;
        case 19: C(52064); return;
        case 513:
            C(2484);
            L(2430, 2372, a2);
            return;
        default: return;  // 2 and the marker 7 (handled before)
    }
}

void Eval::Table2(uint32_t id, uint32_t code) {
    // These are different readings of one code: w is the whole value, a1 and a2 its two arguments,
    // s1 the first argument with its sign. Each case uses the reading its modifier was packed
    // with, and mixing them up changes the number shown.
    const uint32_t a1 = ItemCodeArg1(code), a2 = ItemCodeArg2(code), w = ItemCodeValue(code);
    const int32_t s1 = ItemCodeArg1Signed(code);
    uint32_t t;
    switch (id) {
        case 514: C(2485); L(2430, 2372, a2); return;
        case 515:
        // The code holds the share that remains, and the line shows the reduction: an argument of
        // 67 is written as 33.
        case 516: L(2431, id == 515 ? 2374 : 2375, 100 - a1); return;
        case 517:
        case 518: L(2431, id == 517 ? 2379 : 2380, a2); return;
        case 519: CTextNum(2439, 2376, a1); L(2430, 56143, a2); return;
        case 520:
        case 521:
        case 522: C(id == 520 ? 2487 : id == 521 ? 2488 : 2490); L(2430, 56143, a2); return;
        case 523:
        case 524:
        case 525:
        case 526: {
            // Indexed by id - 523, so the order of the labels must follow the case numbers 523 to
            // 526.
            const uint32_t labels[] = {2383, 2385, 2386, 2387};
            L(2430, labels[id - 523], a2);
            return;
        }
        case 527: S(2372, s1); return;
        case 528: L(2436, 2372, a2); return;
        case 529:
            // Checked before the condition is added; a condition without its line would otherwise
            // be left in the builder for the next line.
            if (!Damage(a1, &t))
                return;
            CText(2476, t);
            L(2436, 2372, a2);
            return;
        case 530:
        case 531: C(2477); L(2436, 2372, a2); return;
        case 532:
            if (!Kind(a1, &t))
                return;
            CText(2479, t);
            L(2436, 2372, a2);
            return;
        case 533:
        case 534: C(2480); L(2436, 2372, a2); return;
        case 535: C(2484); L(2436, 2372, a2); return;
        case 536: C(2485); L(2436, 2372, a2); return;
        case 537: C(2487); L(2436, 2372, a2); return;
        case 540: C(2488); L(2436, 2372, a2); return;
        case 538:
        case 539: CTextNum(id == 538 ? 2492 : 2491, 2386, a1); L(2436, 2372, a2); return;
        case 541: L(2437, 2374, a1); return;
        case 542:
        case 543:
            if (!Attrib(a1, &t))
                return;
            // The amount in a2 doubles as the rank of the suffix, so a2 = 2 picks rank text 2395.
            // Amounts above 3 give a suffix without a rank.
            if (mark == MARK_SUFFIX)
                SetRankedSuffix(t, a2);
            C(id == 542 ? 2482 : 2481);
            L(2436, t, a2);
            return;
        case 544: CTextNum(2439, 2376, a1); TCoded(2432, 2375); Bonus(); return;
        case 545:
        case 569:
            // The attribute sits in the second argument here, because the first holds the number
            // for the condition. Modifiers 542 and 543 have it in the first.
            if (!Attrib(a2, &t))
                return;
            CTextNum(2439, 2376, a1);
            b.Append(2433, {P::Coded(C1, b.Id(0, id == 545 ? 2375 : 2392)), P::Coded(C2, b.Id(1, t))});
            Bonus();
            return;
        case 546:
        case 548:
            // A suffix mark means that codes[i - 1] is the marker, so the code before that is the
            // one it separates from this modifier. Only the sequence 8, marker, 546 or 548 names
            // the suffix after the creature kind. The test i >= 2 guards the read of codes[i - 2].
            if (mark == MARK_SUFFIX && i >= 2 && codes[i - 2] < ITEM_CODE_TERMINATOR && ItemCodeMod(codes[i - 2]) == 8 &&
                CanName(b.suffix)) {
                const uint32_t kind = b.remembered[0];
                // Tested again because the slot may hold a value that modifier 8 did not put
                // there. A kind without a suitable text only costs the suffix; the line below is
                // still written.
                t = kind < CHAR_KINDS ? ConstCharGetKindSlayingTextId(kind) : TEXT_ID_NONE;
                if (Ok(t)) {
                    TextEncodeIdTo(&b.suffix, t);
                    b.internal |= NAME_HAS_SUFFIX;
                }
            }
            // Modifier 546 prints the signed number in one text. Modifier 548 has a text for each
            // direction and passes the magnitude: -10 becomes text 2431 with 10, and 10 becomes
            // text 2437 with 10.
            if (id == 546)
                S(2382, s1);
            else if (s1 >= 0)
                L(2437, 2382, uint32_t(s1));
            else
                L(2431, 2382, uint32_t(-s1));
            return;
        case 547: L(2437, 2380, a2); return;
        case 549:
        case 550:
        case 553:
        case 554:
            C(id == 549 ? 2478 : id == 550 ? 2487 : id == 553 ? 2488 : 2490);
            L(2437, 2380, a2);
            return;
        case 551:
        case 552: CTextNum(id == 551 ? 2492 : 2491, 2386, a1); L(2437, 2380, a2); return;
        case 555: b.Append(2466, {P::Num(N1, a2)}); Bonus(); return;
        case 556:
            if (LaterHas(556))
                return;
            b.AppendSigned(2071, s1);
            Plain();
            return;
        case 557: L(2436, 2383, a2); return;
        case 558: S(2072, s1); return;
        case 563: S(2069, s1); return;
        case 565: S(2070, s1); return;
        case 559:
        case 562: C(id == 559 ? 2487 : 2488); L(2436, 2383, a2); return;
        case 560:
        case 561: CTextNum(id == 560 ? 2492 : 2491, 2386, a1); L(2436, 2383, a2); return;
        case 564: L(2436, 2386, a1); return;
        case 566:
        case 567:
        case 568: C(id == 566 ? 2487 : id == 567 ? 2488 : 2490); L(2436, 2386, a1); return;
        case 570:
            CTextNum(2439, 2376, a1);
            TCoded(2432, 2392);
            a2 == 1 ? Plain() : Bonus();
            return;
        case 571: CTextNum(2439, 2376, a2); b.Append(2465, {}); Bonus(); return;
        case 572:
            if (LaterHas(572))
                return;
            b.AppendLine(2438, 2372, a1);
            Plain();
            return;
        case 573:
            // With a level the value is interpolated from a2 at level 0 to a1 at level 20,
            // rounding down: a1 = 25, a2 = 8 and level 5 give 8 + 85 / 20 = 12. Level 0 counts as
            // unknown, and the whole range is shown instead.
            if (b.level)
                b.AppendLine(2438, 2372, a2 + ((a1 - a2) * b.level) / 20);
            else
                b.Append(2440, {P::Coded(C1, b.Id(0, 2372)), P::Num(N1, a2), P::Num(N2, a1)});
            Plain();
            C(51163);
            return;
        case 574: L(2437, 2373, a2); return;
        case 575: CTextNum(2439, 2376, a1); L(2437, 2373, a2); return;
        case 577:
            if (!Attrib(a1, &t))
                return;
            if (mark == MARK_SUFFIX && CanName(b.suffix)) {
                TextEncodeIdTo(&b.suffix, t);
                b.internal |= NAME_HAS_SUFFIX;
            }
            CNum(2497, a2);
            // The amount is fixed at 1; a2 goes into the condition instead.
            L(2436, t, 1);
            return;
        case 578: {
            const ConstSkillData* data = Skill(w);
            // The attribute and the amount come from modifier 579, which has to be evaluated
            // earlier. Both lookups are finished before anything is written.
            if (!data || !Attrib(b.rememberedAttrib, &t))
                return;
            if (mark == MARK_SUFFIX)
                SetSuffixText8(data->nameTextId);
            CText(2494, data->nameTextId);
            L(2436, t, b.remembered[1]);
            return;
        }
        case 579:
            // Writes nothing itself; it only hands its two arguments to a later modifier 578.
            b.remembered[1] = a2;
            b.rememberedAttrib = a1;
            return;
        case 580: b.Append(2464, {P::Num(N1, a1)}); Plain(); return;
        case 581: b.AppendLine(2438, 2377, w); b.Piece(1, 0); return;
        case 582:
        case 583: {
            const ConstSkillData* data = Skill(w);
            if (!data)
                return;
            C(2481);
            TCoded(id == 582 ? 2468 : 2471, data->nameTextId);
            Bonus();
            return;
        }
        case 584:
            if (LaterHas(584))
                return;
            // The code packs the maximum in the first argument and the minimum in the second,
            // hence the swapped order. The same holds in modifier 634.
            DamageRange(a2, a1);
            b.internal &= ~NAME_DAMAGE_PREFIX;
            return;
        case 585:
            // The argument is a percentage of the normal value: 120 shows 20, and 100 or less
            // shows no line.
            if (a1 >= 101) {
                b.AppendLine(2437, 2380, a1 - 100);
                b.Piece(1, 1);
            }
            return;
        case 587:
            if (a1 >= CHAR_DAMAGE_TYPES) {
                Skip("damage type", a1);
                return;
            }
            // DamageRange reads this, so only ranges evaluated after this code name the damage
            // type.
            b.damageType = a1;
            if (mark == MARK_PREFIX && CanName(b.prefix)) {
                // The first text of the damage type is its adjective.
                t = ConstCharGetDamageTextId(a1);
                if (Ok(t)) {
                    TextEncodeIdTo(&b.prefix, t);
                    // NAME_DAMAGE_PREFIX is set only when the prefix really came from the damage
                    // type. The next damage range consults it and then clears it.
                    b.internal |= NAME_HAS_PREFIX | NAME_DAMAGE_PREFIX;
                }
            }
            if (b.type == 8) {
                b.Append(2443, {P::Coded(C1, b.Id(0, 2380)), P::Coded(C2, b.Id(1, ConstCharGetDamageAltTextId(a1)))});
                Bonus();
            }
            return;
        case 589:
            if (a1 >= ITEM_COLORS) {
                Skip("dye colour", a1);
                return;
            }
            // Colour 0 is a valid value that means no dye, so it ends here without a log line.
            if (!a1)
                return;
            t = ConstItemGetColorTextId(a1);
            if (!Ok(t))
                return;
            // Colour 1 alone gets a line in the description; every colour that reaches this point
            // may supply the suffix.
            if (a1 == 1) {
                b.Append(2442, {P::Coded(C1, b.Id(0, 2378)), P::Coded(C2, b.Id(1, t))});
                b.Piece(0, 1);
            }
            if (CanName(b.suffix)) {
                TextEncodeTo(&b.suffix, 8, {P::Coded(C1, b.Id(1, t))});
                b.internal |= NAME_HAS_SUFFIX;
            }
            // Set even when the suffix buffer was already taken or name parts are not allowed.
            b.internal |= NAME_DYE_SUFFIX;
            return;
        case 593: L(2438, 2384, a2); return;
        case 594: L(2438, 2388, a1); return;
        case 596: L(2439, 2391, a2); return;
        case 600:
            // The skill and its rank may be split over two codes. With a 601 further on, the skill
            // is only remembered and 601 writes the line; without one, rank 1 is assumed. A 601
            // value of 1 means rank 2.
            if (LaterHas(601))
                b.remembered[0] = w;
            else
                SkillLine(w, 1);
            return;
        case 601: SkillLine(b.remembered[0], w + 1); return;
        case 602: CTextNum(2439, 2376, a2); b.Append(2467, {}); Bonus(); return;
        case 603:
            // A type beyond the table is treated like one without a name: no line and no log.
            t = a1 < ITEM_TYPES ? ItemTypeGet(a1).nameTextId : TEXTSTRS;
            if (t == TEXTSTRS)
                return;
            // For type 8 with this item flag the type name is first wrapped in text 56363, and the
            // wrapped text then becomes the parameter of 37404.
            if (b.type == 8 && (b.itemFlags & 0x4000000)) {
                TextEncodeTo(&b.scratch[2], 56363, {P::Coded(C1, b.Id(1, t))});
                b.Append(37404, {P::Coded(C1, b.scratch[2].words.Ptr())});
            } else {
                TCoded(37404, t);
            }
            Note();
            return;
        case 606: {
            if (!(b.internal & NAME_TYPE_LINE))
                return;
            const uint32_t texts[] = {2446, 2448, 2449, 2450, 2447, 74690, 74699, TEXTSTRS, 84431, 84432};
            // The bound must equal the length of texts. Index 7 is in range but has no text, so it
            // is passed over silently, while 10 and above are logged.
            if (a1 >= 10) {
                Skip("index", a1);
                return;
            }
            if (texts[a1] == TEXTSTRS)
                return;
            b.Append(texts[a1], {});
            Note();
            return;
        }
        case 607:
        case 608: b.Append(id == 607 ? 2470 : 2469, {}); Bonus(); return;
        case 609: {
            if (b.type != 5)
                return;
            if (a1 >= 5) {
                Skip("index", a1);
                return;
            }
            // The five texts follow one another, so index 4 selects 69420. A new index needs both
            // the bound above and a consecutive text id.
            TCoded(69415, 69416 + a1);
            Note();
            return;
        }
        case 610: b.Append(2505, {}); b.Piece(1, 1); return;
        case 611:
            if (a1 >= 2) {
                Skip("index", a1);
                return;
            }
            // Index 0 is accepted but has no text to show.
            if (a1 == 1) {
                b.Append(2444, {});
                Note();
            }
            return;
        case 613: S(2071, s1); return;
        case 619: S(56143, s1); return;
        case 615: b.Append(2445, {P::Num(N1, a1)}); b.Piece(2, 1); return;
        case 620: ThreeValue(2436, 2383, a2); return;
        case 621: ThreeValue(2436, 2386, a1); return;
        case 622:
        case 623:
        case 626: {
            const uint32_t odd[] = {1, 3, 5}, seq[] = {1, 2, 3};
            // 623 counts 1, 2, 3 while 622 and 626 use 1, 3, 5; each of the three also has its own
            // condition template.
            ListLine(a1, id == 622 ? 27726 : id == 623 ? 31874 : 52063, TEXTSTRS, id == 623 ? seq : odd, 3);
            return;
        }
        case 624:
            // Four complete lines with the same amount, one for each attribute text, each
            // requiring level a2. Each is emitted separately so that it carries a single
            // requirement.
            for (uint32_t text : {2094u, 2096u, 2100u, 2102u}) {
                L(2436, 2372, a1);
                CTextNum(2473, text, a2);
                b.internal |= NAME_CONDITION;
                b.Emit();
            }
            return;
        case 625: {
            t = TypeText(a2);
            if (t == TEXTSTRS)
                return;
            const uint32_t list[] = {1, 2, 3, 4};
            ListLine(a1, 52126, t, list, 4);
            return;
        }
        case 627: {
            const uint32_t list[] = {80, 60, 40, 20};
            ListLine(a1, 2491, 2386, list, 4);
            return;
        }
        case 628: C(53730); L(2436, 2372, a1); return;
        case 629:
        case 646:
            if (!Damage(a2, &t))
                return;
            ThreeValue(53729, t, a1);
            return;
        case 631: {
            // Index 9 in either argument drops the whole modifier without a log line.
            if (a1 == 9 || a2 == 9)
                return;
            uint32_t ta, tb;
            // Both names are resolved before the first line is written, so the modifier shows both
            // conditions or neither. The second argument's line comes first.
            if (!CondName(a1, &ta) || !CondName(a2, &tb))
                return;
            C(2482);
            TCoded(2471, tb);
            Bonus();
            b.Emit();
            C(2482);
            TCoded(2471, ta);
            Bonus();
            return;
        }
        case 632:
            t = w < ITEM_DESCRIPTIONS ? ConstItemGetDescTextId(w) : TEXT_ID_NONE;
            if (!Ok(t)) {
                Skip("description", w);
                return;
            }
            b.Append(t, {});
            Note();
            return;
        case 634: {
            uint32_t own[1];
            const uint32_t* texts;
            uint32_t n;
            // A required attribute from 45 to 50 expands into one line for each text of its row:
            // attribute 47 gives four lines. Other attributes go through the one-element array
            // own, so the loop below serves both cases.
            if (b.attribRestrict >= 45 && b.attribRestrict <= 50) {
                texts = s_damageRangeTexts[b.attribRestrict - 45].texts;
                n = s_damageRangeTexts[b.attribRestrict - 45].count;
            } else {
                if (!Attrib(b.attribRestrict, &own[0]))
                    return;
                texts = own;
                n = 1;
            }
            for (uint32_t k = 0; k < n; ++k) {
                DamageRange(a2, a1);
                CTextNum(2473, texts[k], b.restrictLevel);
                b.internal |= NAME_CONDITION;
                b.Emit();
            }
            // Cleared only after the loop, so that every line was written under the same flag.
            b.internal &= ~NAME_DAMAGE_PREFIX;
            return;
        }
        case 635:
            b.AppendLine(2438, 2372, a1);
            Plain();
            b.Requirement();
            return;
        case 636:
            // Only attribute 45 is expanded here, into the five texts of row 0; for the rest the
            // builder's Requirement supplies the condition.
            if (b.attribRestrict == 45) {
                for (unsigned k = 0; k < 5; ++k) {
                    b.AppendSigned(2071, s1);
                    Plain();
                    CTextNum(2473, s_damageRangeTexts[0].texts[k], b.restrictLevel);
                    b.internal |= NAME_CONDITION;
                    b.Emit();
                }
            } else {
                b.AppendSigned(2071, s1);
                Plain();
                b.Requirement();
            }
            return;
        case 637:
            b.AppendSigned(2069, s1);
            Plain();
            b.Requirement();
            return;
        // The low 16 bits are the skill and the bits above them the rank less one: 0x10005 is
        // skill 5 at rank 2.
        case 638: SkillLine(w & 0xFFFF, (w >> 16) + 1); return;
        case 639: L(2430, 56143, a1); return;
        case 640:
        case 642: {
            CTextNum(2439, 2376, a1);
            const uint32_t text = id == 640 ? 2375 : 2392;
            // A required attribute beyond the table means that the item has none, which is not an
            // error here: text 56260 takes no attribute. Modifier 643 handles the same case with
            // text 56454.
            if (b.attribRestrict >= CHAR_ATTRIBS) {
                TCoded(56260, text);
            } else {
                if (!Attrib(b.attribRestrict, &t))
                    return;
                b.Append(2433, {P::Coded(C1, b.Id(0, text)), P::Coded(C2, b.Id(1, t))});
            }
            Bonus();
            return;
        }
        case 641:
            S(2372, s1);
            b.Requirement();
            return;
        case 643:
            CTextNum(2439, 2376, a1);
            if (b.attribRestrict < CHAR_ATTRIBS) {
                if (!Attrib(b.attribRestrict, &t))
                    return;
            } else {
                t = 56454;
            }
            L(2436, t, 1);
            return;
        case 644: {
            t = 56454;
            // Takes the attribute from the first 542 that follows, or keeps the general text 56454
            // if there is none. The search uses its own index so that i still points at this code
            // for Skip.
            for (unsigned j = i + 1; j < count; ++j) {
                if (codes[j] < ITEM_CODE_TERMINATOR && ItemCodeMod(codes[j]) == 542) {
                    if (!Attrib(ItemCodeArg1(codes[j]), &t))
                        return;
                    break;
                }
            }
            C(2481);
            L(2436, t, a2);
            return;
        }
        case 645:
            if (a1 == 9 || !CondName(a1, &t))
                return;
            C(2481);
            TCoded(2471, t);
            Bonus();
            return;
        // The value is an 18-bit two's complement number with its sign in bit 17: 0x3FFFF gives -1
        // and 0x1FFFF gives 131071.
        case 649: S(2069, (w & 0x20000) ? int32_t(w) - 0x40000 : int32_t(w)); return;
        case 650: {
            uint32_t name;
            if (!Attrib(a1, &name))
                return;
            // The suffix is looked up only after a suffix marker. Without one, an attribute
            // missing from SuffixOf650 still gets its condition and line.
            if (mark == MARK_SUFFIX) {
                const uint32_t suffix = SuffixOf650(a1);
                if (suffix == TEXTSTRS) {
                    // An attribute without a suffix of its own: the modifier
                    // is dropped rather than trusted.
                    LogWrite(LOG_ERROR, "ItemCli: modifier 650 names attribute %u, which has no suffix; skipped", a1);
                    // Leaves before the condition is added, so the dropped modifier has no effect
                    // on the rest of the line.
                    return;
                }
                if (CanName(b.suffix)) {
                    TextEncodeIdTo(&b.suffix, suffix);
                    b.internal |= NAME_HAS_SUFFIX;
                }
            }
            C(79272);
            b.AppendLine(2438, name, a2);
            Bonus();
            return;
        }
        default: return;  // read by getters, or no meaning in a description
    }
}

void Eval::Run() {
    // A marker's result waits here for one step: the next iteration moves it into mark and clears
    // it. That iteration consumes it even if its code is hidden.
    uint32_t pendingMark = MARK_NONE;
    bool skipNext = false;
    for (i = 0; i < count; ++i) {
        const uint32_t code = codes[i];
        mark = pendingMark;
        pendingMark = MARK_NONE;
        // With NAME_NO_MARKERS set, the marker and the code right after it are both dropped,
        // because that code belongs to the marked part.
        if (skipNext) {
            skipNext = false;
            continue;
        }
        // A terminator is stepped over and does not end the loop; count alone bounds the group.
        if (code >= ITEM_CODE_TERMINATOR || ItemCodeIsHidden(code))
            continue;
        const uint32_t id = ItemCodeMod(code);
        if (id == 7 || id == 595) {
            if (b.internal & NAME_NO_MARKERS) {
                skipNext = true;
                continue;
            }
            // Marker reports through mark, so it is cleared first; a refused marker then passes on
            // MARK_NONE.
            mark = MARK_NONE;
            Marker(code);
            pendingMark = mark;
            continue;
        }
        // An id outside both ranges is ignored without a log line.
        if ((id >= 1 && id <= 20) || id == 513)
            Table1(id, code);
        else if (id >= 514 && id <= 650)
            Table2(id, code);
    }
    // Most modifiers leave their pieces and conditions pending, so that several codes of a group
    // can form one line; this call writes out whatever is left.
    b.Emit();
}

}  // namespace

// Evaluate the groups of an item in order with the same builder, since values left in it by one
// group are visible to the next. An empty group still reaches the closing Emit.
void ItemEvalGroup(CItemName& b, const uint32_t codes[], unsigned count) {
    // The initializer list follows the order of Eval's fields, so b, codes and count must remain
    // its first three members.
    Eval eval{b, codes, count};
    eval.Run();
}

}  // namespace ItemClient
