// The message of the day's reader and the licence loader on hostile files:
// the profile text with its sections and flag tokens, the link check on each
// section's texts, and the licence text's decoding and lines.
#include "Base/Rtl/Log.h"
#include "Game/Ui/Account/ActEula.h"
#include "Game/Ui/Account/ActMotdRead.h"
#include "Game/Ui/Account/ActUrl.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // The first two bytes choose the player: territory and language.
    const int32_t territory = int8_t(data[0]);
    const uint32_t language = data[1];
    data += 2;
    size -= 2;
    std::u16string text(1, u'\xFEFF');
    for (size_t i = 0; i + 1 < size; i += 2) {
        char16_t unit;
        memcpy(&unit, data + i, 2);
        text += unit;
    }
    std::vector<ActMotdItem> items;
    ActMotdReadText(text.c_str(), unsigned(text.size()), ActMotdPlayerMask(territory, language), &items);
    for (const ActMotdItem& item : items) {
        if (item.headerId != ACT_MOTD_TEXT_SHOWN || item.bodyId != ACT_MOTD_TEXT_SHOWN)
            __builtin_trap();
        const std::string address = ActUrlCheck(item.body.c_str());
        if (address.size() > 256)
            __builtin_trap();
    }
    // The same bytes as a licence file: no line keeps a line break.
    for (const std::u16string& line : ActEulaLines(ActEulaDecode(data, size)))
        for (char16_t c : line)
            if (c == u'\r' || c == u'\n' || c == 0)
                __builtin_trap();
    // The text as one address.
    text.push_back(0);
    (void)ActUrlCheck(text.c_str() + 1);
    return 0;
}
