// libFuzzer target for the item description evaluator and the name builder:
// the input's first bytes choose the item type, build flags, item flags,
// quantity, level, value and price; the rest is a code list of any words
// (terminators mid-list, unlisted attributes, indexes beyond every constant
// table). Every name and description built must be a valid coded string,
// and the name built alone must equal the name built with the description.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Rtl/Prop.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemName.h"

namespace {

uint32_t Take(const uint8_t*& data, size_t& size, unsigned bytes) {
    uint32_t value = 0;
    for (unsigned i = 0; i < bytes && size; ++i, ++data, --size)
        value |= uint32_t(*data) << (8 * i);
    return value;
}

void Check(TextCodedString coded) {
    if (coded && !TextValidateCoded(coded))
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ItemClient::CItemName builder;
    static TextBuffer base;
    ItemClient::ItemNameInput in;
    in.type = Take(data, size, 1) % 50;
    in.buildFlags = Take(data, size, 2) & 0x7FF;
    in.itemFlags = Take(data, size, 4);
    in.quantity = Take(data, size, 2);
    in.level = Take(data, size, 1) % 21;
    in.itemValue = Take(data, size, 4);
    in.price = Take(data, size, 4);
    std::vector<uint32_t> codes;
    while (size >= 4 && codes.size() < ITEM_CODES_MAX)
        codes.push_back(Take(data, size, 4));
    codes.push_back(ITEM_CODE_TERMINATOR);
    in.baseName = TextEncodeIdTo(&base, 34036);
    in.codeCount = unsigned(codes.size());
    in.codes = codes.data();
    TextCodedString name, single, description;
    builder.Build(in, &name, &single, &description);
    Check(name);
    Check(single);
    Check(description);
    // Built alone, the name must be the same.
    const std::u16string full(name, TextCodedLength(name));
    builder.Build(in, &name, nullptr, nullptr);
    if (full != std::u16string(name, TextCodedLength(name)))
        abort();
    TextRecycleBuffers();
    return 0;
}
