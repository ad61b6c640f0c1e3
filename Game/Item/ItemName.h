// The item name builder: composes an item's display name (base name, count,
// prefix and suffix) and its description (lines in three sections) as coded
// strings from the item's base name, quantity, type, flags, value, price and
// code list. The code list is interpreted group by group by the description
// evaluator (ItemEval.cpp), which fills the builder's line, condition and
// name-part buffers. Every build starts from a reset state; the results live
// in the builder's own buffers until its next build.
#pragma once

#include <cstdint>

#include "Engine/Text/Text.h"

constexpr uint32_t TEXTSTRS = 100298;  // "no text"
constexpr uint32_t ITEM_TEXT_LINE_BREAK = 2;

namespace ItemClient {

struct ItemNameInput {
    TextCodedString baseName = nullptr;
    uint32_t quantity = 1;
    uint32_t type = 0;
    uint32_t level = 0;  // 0..20, for level-scaled modifiers
    uint32_t buildFlags = 0;
    uint32_t itemFlags = 0;
    uint32_t itemValue = 0;
    uint32_t price = 0;
    unsigned codeCount = 0;
    const uint32_t* codes = nullptr;
};

// Internal flags of a build.
enum : uint32_t {
    NAME_BONUS_EMITTED = 0x1,
    NAME_DAMAGE_PREFIX = 0x2,
    NAME_WRAP = 0x4,
    NAME_ALWAYS_COUNT = 0x8,
    NAME_HAS_INSCRIPTION = 0x10,
    NAME_HAS_PREFIX = 0x20,
    NAME_HAS_SUFFIX = 0x40,
    NAME_NO_CODES = 0x80,
    NAME_SHOW_PRICE = 0x100,
    NAME_JOIN_ALT = 0x200,
    NAME_CONDITION = 0x400,
    NAME_TYPE_LINE = 0x800,
    NAME_NO_MARKERS = 0x1000,
    NAME_DYE_SUFFIX = 0x2000,
};

class CItemName {
public:
    // Builds; name, single and description may be null. A null description
    // result means the item has none. The results stay valid until the next
    // build.
    void Build(const ItemNameInput& in, TextCodedString* name, TextCodedString* single,
               TextCodedString* description);

    // The evaluator's view of the state (ItemEval.cpp).
    uint32_t internal = 0;
    uint32_t itemFlags = 0;
    uint32_t type = 0;
    uint32_t level = 0;
    uint32_t damageType = 14;
    uint32_t inscription = TEXTSTRS;
    uint32_t attribRestrict = 51;
    uint32_t restrictLevel = 0;
    uint32_t colorCurr = 1;
    uint32_t section = 2;
    uint32_t remembered[2] = {};  // a creature kind or skill; a value
    uint32_t rememberedAttrib = 0;
    TextBuffer condition, prefix, line, suffix;
    TextBuffer sections[3];
    TextBuffer scratch[6];

    // Pieces.
    void Piece(uint32_t section, uint32_t color) {
        this->section = section;
        colorCurr = color;
    }
    // Appends text with parameters to the line buffer.
    void Append(uint32_t textId, TextParams params);
    void AppendLine(uint32_t textId, uint32_t labelId, uint32_t value);  // L(T, label, v)
    void AppendSigned(uint32_t labelId, int32_t value);                // S(label, v)
    void Condition(uint32_t textId, TextParams params);                // C(x)
    // The requirement condition R; false (logged) without a requirement attribute.
    bool Requirement();
    void Emit();
    bool NamePartsAllowed() const;
    // The coded string of a text id in scratch buffer i.
    TextCodedString Id(unsigned i, uint32_t textId);

private:
    void Reset(const ItemNameInput& in);
    void Prepare(const ItemNameInput& in);
    void Close(const ItemNameInput& in);
    TextCodedString Compose(TextBuffer* out, uint32_t count);
    void EmitText(uint32_t textId, uint32_t section, uint32_t color);
    void Gold(TextBuffer* out, uint32_t amount);

    TextCodedString m_baseName = nullptr;
    bool m_linesOff = false;  // only the names are wanted
    bool m_lineHas = false;   // the line being built has a piece
    TextBuffer m_name, m_single, m_description, m_gold, m_wrap;
};

// Evaluates one group of codes (ItemEval.cpp).
void ItemEvalGroup(CItemName& b, const uint32_t codes[], unsigned count);
// The name text id of a character attribute (below 51).
uint32_t ItemEvalAttribText(uint32_t attrib);

}  // namespace ItemClient

// The coded gold text of an amount into a buffer.
TextCodedString ItemFormatGoldTo(TextBuffer* out, uint32_t amount, bool longForm);
