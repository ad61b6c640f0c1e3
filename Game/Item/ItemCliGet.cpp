// The getters over items: data, quantities, modifier lookups, books, the
// upgrade fit test, and the name getters that return pooled coded strings.
#include "Base/Rtl/Assert.h"
#include "Game/Const/ConstItem.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Item/ItemCliInt.h"

using namespace ItemClient;

// Answers queries about items from the records of the current context and returns their names as
// pooled copies. Known and Detailed look a record up and assert the state a getter needs, while
// ItemCliValidate, ItemCliGetItemDef and ItemCliGetLootDef accept unknown ids. Modifier getters
// scan the item's code list for the first match and fall back to a default that stands for none.
// Name getters call ItemEnsureNames first, then return the cached texts if the flags allow it, or
// have new ones built from an ItemNameInput.
uint32_t ItemCodeFindArg1(const uint32_t codes[], unsigned count, uint32_t mod, uint32_t def) {
    // The terminator ends the scan, whereas a code above it is only skipped.
    for (unsigned i = 0; i < count && codes[i] != ITEM_CODE_TERMINATOR; ++i)
        if (codes[i] < ITEM_CODE_TERMINATOR && ItemCodeMod(codes[i]) == mod)
            return ItemCodeArg1(codes[i]);
    return def;
}

// The value covers the same bits as both arguments together: a code with first argument 2 and
// second argument 5 has the value 2 * 256 + 5 = 517.
uint32_t ItemCodeFindValue(const uint32_t codes[], unsigned count, uint32_t mod, uint32_t def) {
    for (unsigned i = 0; i < count && codes[i] != ITEM_CODE_TERMINATOR; ++i)
        if (codes[i] < ITEM_CODE_TERMINATOR && ItemCodeMod(codes[i]) == mod)
            return ItemCodeValue(codes[i]);
    return def;
}

namespace {

// For fields that a summary already fills; the item need not have its detail yet.
CItem* Known(uint32_t id) {
    CItem* item = ItemGet(id);
    ASSERTMSG(item, "item");
    return item;
}

// For getters that read the codes or the texts, which are empty until ItemDetail has run.
CItem* Detailed(uint32_t id) {
    CItem* item = ItemGet(id);
    ASSERTMSG(item, "ptr");
    ASSERTMSG(item->IsDetailHigh(), "ptr->IsDetailHigh()");
    return item;
}

uint32_t Arg1(uint32_t id, uint32_t mod, uint32_t def) {
    const CItem* item = Detailed(id);
    return ItemCodeFindArg1(item->codes.Ptr(), item->codes.Count(), mod, def);
}

uint32_t Value(uint32_t id, uint32_t mod, uint32_t def) {
    const CItem* item = Detailed(id);
    return ItemCodeFindValue(item->codes.Ptr(), item->codes.Count(), mod, def);
}

// A pooled copy of a coded string (null stays null).
TextCodedString Pooled(TextCodedString coded) {
    // An empty coded string gives null as well, so callers need only one test. The copy also keeps
    // the result apart from the item's buffers, which the next rebuild overwrites.
    return coded && coded[0] ? TextConcatCoded(u"", coded) : nullptr;
}

// Whether a component's target type fits a base type.
bool TypeFits(uint32_t target, uint32_t baseType) {
    if (target == baseType)
        return true;
    // Targets 0 and 37 to 41 stand for groups of base types, each tied to one bit of the base
    // type's class word. Target 38, for example, fits a base whose word has bit 3 (0x8) set. Any
    // other target fits only the identical type.
    const uint32_t word = ItemTypeGet(baseType).classWord;
    switch (target) {
        case 0: return word & (1u << 1);
        case 37: return word & (1u << 5);
        case 38: return word & (1u << 3);
        case 39: return word & (1u << 4);
        case 40: return word & (1u << 0);
        case 41: return word & (1u << 2);
        default: return false;
    }
}

// Here f holds the component's flags, g the base item's flags and word the base type's class word.
// The component must carry exactly one of three kind bits; with none or several it fits nothing.
// Each kind then needs its own class bit: 6 for 0x4000000, 7 for 0x10000 and 8 for 0x100000.
bool FlagsFit(uint32_t f, uint32_t g, uint32_t word) {
    const uint32_t kinds = f & (0x4000000 | 0x100000 | 0x10000);
    if (kinds != 0x4000000 && kinds != 0x100000 && kinds != 0x10000)
        return false;
    if (kinds == 0x4000000)
        return (g & 0x8000000) && (word & (1u << 6));
    if (kinds == 0x10000) {
        // Refuses a base with 0x40 and 0x2 set but 0x400 clear: flags 0x42 fail, while 0x442 pass
        // this part of the test.
        if ((g & 0x442) == 0x42 || (g & 0x4000))
            return false;
        return word & (1u << 7);
    }
    // Class bit 9 makes 0x400 a requirement for the base; without that class bit the flag does not
    // matter here.
    if (((word & 0x200) && !(g & 0x400)) || (g & 0x8000))
        return false;
    return word & (1u << 8);
}

// Appends the custom text and the note to a description as the flags ask.
TextCodedString Additions(const CItem* item, uint32_t flags, TextCodedString description) {
    // The custom text comes before the note, and a line break is inserted only when there is text
    // in front of it. With no description and no additions the result stays null.
    if ((flags & ITEM_NAME_CUSTOM_TEXT) && item->hasCustomText) {
        const TextCodedString custom = TextEncode(2503, {TextParam::Str(TEXT_PARAM_LITERAL1, item->customText.c_str())});
        description = description ? TextConcatCoded(TextConcatId(description, ITEM_TEXT_LINE_BREAK), custom) : custom;
    }
    if ((flags & ITEM_NAME_NOTE) && (item->data.flags & ITEM_FLAG_NOTE))
        description = description ? TextConcatId(TextConcatId(description, ITEM_TEXT_LINE_BREAK), 77462)
                                  : TextEncodeId(77462);
    return description;
}

// A quantity of 0 means the item's own. The input borrows the item's base name and codes, so it
// must be used before the record changes.
ItemNameInput InputOf(const CItem* item, uint32_t flags, uint32_t quantity, uint32_t level) {
    ItemNameInput in;
    in.baseName = item->baseName.words.Ptr();
    in.quantity = quantity ? quantity : item->quantity;
    in.type = item->data.type;
    in.level = level;
    in.buildFlags = flags;
    in.itemFlags = item->data.flags;
    in.itemValue = item->data.value;
    in.price = item->price;
    in.codeCount = item->codes.Count();
    in.codes = item->codes.Ptr();
    return in;
}

// Gives null for an empty buffer, so that Pooled does not read from one without contents.
TextCodedString Str(const TextBuffer& b) {
    return b.words.Count() ? b.words.Ptr() : nullptr;
}

}  // namespace

bool ItemCliValidate(uint32_t item) {
    return ItemGet(item) != nullptr;
}
const ItemData* ItemCliGetData(uint32_t item) {
    return &Known(item)->data;
}
uint16_t ItemCliGetQuantity(uint32_t item) {
    return Known(item)->quantity;
}
uint32_t ItemCliGetValue(uint32_t item) {
    return Known(item)->formula;
}
uint32_t ItemCliGetFormulaQuantity(uint32_t item) {
    const CItem* i = Known(item);
    return i->formula == ITEM_FORMULAS ? 0 : i->formulaQuantity;
}
uint32_t ItemCliGetRestriction(uint32_t item) {
    return Detailed(item)->restriction;
}
uint32_t ItemCliGetSlot(uint32_t item) {
    return Known(item)->slot;
}
uint32_t ItemCliGetWeaponSetMask(uint32_t item) {
    return Known(item)->setMask;
}
uint32_t ItemCliGetPrice(uint32_t item) {
    return Known(item)->price;
}
bool ItemCliIsInInventory(uint32_t item) {
    return Known(item)->IsInInventory();
}
bool ItemCliIsDetailHigh(uint32_t item) {
    return Known(item)->IsDetailHigh();
}
bool ItemCliIsAssigned(uint32_t item) {
    return Known(item)->IsAssigned();
}
bool ItemCliHasCustomText(uint32_t item) {
    return Detailed(item)->hasCustomText;
}
bool ItemCliIsPlainSingle(uint32_t item) {
    const CItem* i = Known(item);
    // A quantity of 0 passes as single too. The custom text flag can be read without detail
    // because ClearStrings resets it for each summary.
    return i->quantity <= 1 && !i->hasCustomText && !(i->data.flags & ITEM_FLAG_PLAIN);
}
bool ItemCliIsUsable(uint32_t item) {
    const CItem* i = Detailed(item);
    if (i->container && i->container->number == ITEM_BAG_UNUSABLE)
        return false;
    // Type 0 is refused before its table entry is consulted.
    return i->data.type && ItemTypeGet(i->data.type).equipSlot < ITEM_EQUIP_SLOTS;
}
uint32_t ItemCliGetEquipMask(uint32_t item) {
    // The mask has one bit for the slot, so slot 2 gives 4; a type without an equip slot gives 0.
    const uint32_t slot = ItemTypeGet(Detailed(item)->data.type).equipSlot;
    return slot < ITEM_EQUIP_SLOTS ? 1u << slot : 0;
}
uint32_t ItemCliGetTypeEquipSlot(uint32_t type) {
    return ItemTypeGet(type).equipSlot;
}
uint32_t ItemCliGetTargetType(uint32_t item) {
    // ITEM_TYPES stands for no target. Only the first 603 code is reported here, while
    // ItemCliCanUpgrade tries each of them.
    return Detailed(item)->data.type == ITEM_TYPE_UPGRADE ? Arg1(item, 603, ITEM_TYPES) : ITEM_TYPES;
}
uint32_t ItemCliGetDamageType(uint32_t item) {
    return Arg1(item, 587, ITEM_DAMAGE_NONE);
}
uint32_t ItemCliGetDamageElement(uint32_t item) {
    return Arg1(item, 592, ITEM_ELEMENT_NONE);
}
uint32_t ItemCliGetComponents(uint32_t item, uint32_t* value) {
    ASSERTMSG(value, "value");
    // A code's value has 18 bits and cannot exceed 0x3FFFF, so ~0u safely marks a missing code and
    // a stored value of 0 remains distinguishable.
    const uint32_t found = Value(item, 590, ~0u);
    *value = found == ~0u ? 0 : found;
    return found == ~0u ? 14 : found;
}
uint32_t ItemCliGetModValue(uint32_t item) {
    return Arg1(item, 606, 10);
}
uint32_t ItemCliGetMod598(uint32_t item) {
    return Value(item, 598, 0);
}
uint32_t ItemCliGetMod614(uint32_t item) {
    return Value(item, 614, 0);
}
uint32_t ItemCliGetPvpItemIndex(uint32_t item) {
    // The result 0 means none, whether the flag is missing, the index is out of range or the table
    // entry has no file.
    if (!(Detailed(item)->data.flags & ITEM_FLAG_PVP))
        return 0;
    const uint32_t index = Value(item, 630, 0);
    if (index >= ITEM_PVP_ITEM_COUNT)
        return 0;
    const ConstItemPvpItem* record = ConstItemPvpGetItem(index);
    return record && record->fileId ? index : 0;
}
uint32_t ItemCliGetBook(uint32_t item) {
    return Value(item, 647, ITEM_BOOKS);
}
uint32_t ItemCliGetBookValue(uint32_t item) {
    return Value(item, 648, 0);
}

bool ItemCliGetBookPage(uint32_t item, uint32_t page, const char16_t* texts[4]) {
    const uint32_t book = ItemCliGetBook(item);
    const CContext& c = Ctx();
    // Cleared before the checks, so a false result leaves no old pointers with the caller.
    for (unsigned i = 0; i < 4; ++i)
        texts[i] = nullptr;
    // ItemBookSetPage never grows the table beyond ITEM_BOOKS entries, so the value for no book
    // fails the first test.
    if (book >= c.books.size() || page >= c.books[book].size() || !c.books[book][page].set)
        return false;
    for (unsigned i = 0; i < 4; ++i)
        texts[i] = c.books[book][page].texts[i].c_str();
    return true;
}

bool ItemCliGetItemDef(uint32_t item, uint32_t* definition) {
    const CItem* i = ItemGet(item);
    // The loot flag decides what the definition field holds, so for a detailed item exactly one of
    // this getter and ItemCliGetLootDef succeeds.
    const bool ok = i && i->IsDetailHigh() && !(i->data.flags & ITEM_FLAG_LOOT_DEF);
    *definition = ok ? i->data.definition : 0;
    return ok;
}

bool ItemCliGetLootDef(uint32_t item, uint32_t* definition) {
    const CItem* i = ItemGet(item);
    const bool ok = i && i->IsDetailHigh() && (i->data.flags & ITEM_FLAG_LOOT_DEF);
    *definition = ok ? i->data.definition : 0;
    return ok;
}

TextCodedString ItemCliGetElementName(uint32_t element) {
    const ConstItemElement* record = ConstItemGetElement(element);
    ASSERTMSG(record, "element < ITEM_ELEMENTS");
    return TextEncodeId(record->textId);
}

bool ItemCliCanUpgrade(uint32_t baseItem, uint32_t component) {
    const CItem* base = Detailed(baseItem);
    const CItem* comp = Detailed(component);
    if (comp->data.type != ITEM_TYPE_UPGRADE)
        return false;
    // An unrestricted component goes on any base; a restricted one needs a base with the same
    // restriction.
    if (comp->restriction != ITEM_RESTRICTION_NONE && comp->restriction != base->restriction)
        return false;
    if (!FlagsFit(comp->data.flags, base->data.flags, ItemTypeGet(base->data.type).classWord))
        return false;
    // A component may list several targets and one match is enough: with targets 38 and 40 it fits
    // bases that have class bit 3 or bit 0.
    for (unsigned i = 0; i < comp->codes.Count() && comp->codes[i] != ITEM_CODE_TERMINATOR; ++i)
        if (ItemCodeMod(comp->codes[i]) == 603 && TypeFits(ItemCodeArg1(comp->codes[i]), base->data.type))
            return true;
    return false;
}

bool ItemCliGetPvpItemRequirement(uint32_t pvpItem, uint32_t* attrib, uint32_t* level) {
    *attrib = CHAR_ATTRIBS;
    *level = 0;
    const ConstItemPvpItem* record = ConstItemPvpGetItem(pvpItem);
    if (!record)
        return false;
    for (uint32_t i = 0; i < record->valuesCount && record->values[i] < ITEM_CODE_TERMINATOR; ++i) {
        const uint32_t mod = ItemCodeMod(record->values[i]);
        // Modifier 633 settles the answer and ends the scan. Modifier 1 only fills the outputs,
        // which a later code of either kind overwrites.
        if (mod == 633 || mod == 1) {
            *attrib = ItemCodeArg1(record->values[i]);
            *level = ItemCodeArg2(record->values[i]);
            if (mod == 633)
                return true;
        }
    }
    return false;
}

const uint32_t* ItemCliGetCodes(uint32_t item, unsigned* count) {
    // The returned pointer refers to the record's own list, so a new summary or detail for the
    // item can invalidate it. Before the detail arrives the count is 0.
    const CItem* i = Known(item);
    *count = i->codes.Count();
    return i->codes.Ptr();
}

// Names -------------------------------------------------------------------------

void ItemCliBuildName(uint32_t itemId, uint32_t flags, uint32_t quantity, uint32_t level, TextCodedString* name,
                      TextCodedString* description) {
    CItem* item = Detailed(itemId);
    ItemEnsureNames(item);
    TextCodedString n, d;
    // The cached texts were built with ITEM_NAME_ALL (0xFF), so they serve only when those bits
    // are all set, apart from the quantity bit 0x2. That bit just picks the text: 0xFF returns the
    // full name, 0xFD the single one. An explicit quantity always needs a new build.
    if ((flags & 0xFD) == 0xFD && !quantity) {
        n = Pooled(Str((flags & ITEM_NAME_QUANTITY) ? item->name : item->singleName));
        d = Pooled(Str(item->description));
    } else {
        TextCodedString full, single, desc;
        Ctx().names.Build(InputOf(item, flags, quantity, level), &full, &single, &desc);
        n = Pooled((flags & ITEM_NAME_QUANTITY) ? full : single);
        d = Pooled(desc);
    }
    if (name)
        *name = n;
    // InputOf does not hand the custom text to the builder, so it is appended on each call.
    if (description)
        *description = Additions(item, flags, d);
}

void ItemCliGetName(uint32_t item, uint32_t flags, uint32_t quantity, TextCodedString* name,
                    TextCodedString* description) {
    ItemCliBuildName(item, flags, quantity, 0, name, description);
}

TextCodedString ItemCliBuildShortName(uint32_t itemId, uint32_t flags, uint32_t quantity) {
    CItem* item = Detailed(itemId);
    ItemEnsureNames(item);
    // Only the colour and quantity bits are tested here. Flags of 0x1 therefore go through a new
    // build and return the single name.
    if ((flags & 3) == 3 && !quantity)
        return Pooled(Str(item->name));
    TextCodedString full, single;
    Ctx().names.Build(InputOf(item, flags, quantity, 0), &full, &single, nullptr);
    return Pooled((flags & ITEM_NAME_QUANTITY) ? full : single);
}

TextCodedString ItemCliGetDescription(uint32_t itemId, uint32_t flags, uint32_t level) {
    CItem* item = Detailed(itemId);
    ItemEnsureNames(item);
    TextCodedString d;
    // The mask 0xE5 covers the colour, custom text, type line, type first and value line bits. A
    // level other than 0 needs a new build because the cached description was made without one.
    if ((flags & 0xE5) == 0xE5 && !level) {
        d = Pooled(Str(item->description));
    } else {
        TextCodedString desc;
        Ctx().names.Build(InputOf(item, flags, 0, level), nullptr, nullptr, &desc);
        d = Pooled(desc);
    }
    return Additions(item, flags, d);
}

namespace {

// Builds names for constant table entries, which have no item record and therefore no cache.
void BuildConst(uint32_t nameText, uint32_t type, uint32_t itemFlags, uint32_t flags, unsigned count,
                const uint32_t codes[], TextCodedString* name, TextCodedString* description) {
    // Holds the encoded base name that the input points to, so it must live until Build returns.
    TextBuffer base;
    ItemNameInput in;
    in.baseName = TextEncodeIdTo(&base, nameText);
    in.quantity = 1;
    in.type = type;
    in.buildFlags = flags;
    in.itemFlags = itemFlags & ~1u;
    in.codeCount = count;
    in.codes = codes;
    TextCodedString full, single, desc;
    Ctx().names.Build(in, &full, &single, &desc);
    if (name)
        *name = Pooled((flags & ITEM_NAME_QUANTITY) ? full : single);
    if (description)
        *description = Pooled(desc);
}

}  // namespace

void ItemCliGetPvpItemName(uint32_t pvpItem, uint32_t flags, TextCodedString* name, TextCodedString* description) {
    const ConstItemPvpItem* record = ConstItemPvpGetItem(pvpItem);
    ASSERTMSG(record, "pvpItemIndex < ITEM_PVP_ITEM_COUNT");
    BuildConst(record->nameTextId, record->itemType, record->flags, flags, record->valuesCount, record->values, name,
               description);
}

void ItemCliGetPvpUnlockName(uint32_t unlock, uint32_t flags, unsigned codeCount, const uint32_t codes[],
                             TextCodedString* name, TextCodedString* description) {
    const ConstItemPvpUnlock* record = ConstItemPvpGetUnlock(unlock);
    ASSERTMSG(record, "unlockIndex < ITEM_PVP_UNLOCK_COUNT");
    // Unlocks are built as upgrade items, and their codes come from the caller rather than from
    // the record.
    BuildConst(record->nameTextId, ITEM_TYPE_UPGRADE, record->flags, flags, codeCount, codes, name, description);
}

TextCodedString ItemCliFormatGold(uint32_t amount, bool longForm) {
    TextBuffer buffer;
    // The copy is needed because the text may lie in the local buffer, which ends with this
    // function.
    return Pooled(ItemFormatGoldTo(&buffer, amount, longForm));
}
