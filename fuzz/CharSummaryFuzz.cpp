// libFuzzer target for what the character list reads from outside: the
// input is cut into a saved slot order value, a list of character summaries
// (state word, data length, name and data block each taken from the input,
// names left without terminators) and the three orders run over them; each
// summary's data is also decoded on its own, older record versions upgraded
// on the way. The results are checked: a custom order hands out every slot
// once, and no order loses or adds an entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Game/Char/CharAppearance.h"
#include "Game/Ui/Char/UiChList.h"
#include "Game/Ui/Char/UiChSummary.h"

namespace {

class Store final : public UiChSlotStore {
public:
    std::u16string Load() override { return value; }
    void Save(const std::u16string& v) override { value = v; }
    std::u16string value;
};

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t Take(void* out, size_t bytes) {
        size_t n = bytes < size ? bytes : size;
        if (n) std::memcpy(out, data, n);
        data += n;
        size -= n;
        return n;
    }
    uint8_t Byte() {
        uint8_t b = 0;
        Take(&b, 1);
        return b;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The whole input as one record, without the summary's 64-byte bound.
    SummaryAppearance appearance;
    MissionCliReadAppearance(data, size, &appearance, nullptr);
    UiChSummary whole;
    bool error = false;
    if (size > 0) UiChSummaryDecode(&whole, static_cast<uint32_t>(size), data, &error);

    Reader in{data, size};
    Store store;
    size_t units = in.Byte() % 8;
    for (size_t i = 0; i < units; ++i) {
        char16_t unit = 0;
        in.Take(&unit, 2);
        store.value.push_back(unit);
    }
    uint32_t totalSlots = UiChListTotalSlots(in.Byte() % 8);
    std::vector<NetCharacterSummary> summaries;
    size_t count = in.Byte() % 10;
    for (size_t i = 0; i < count; ++i) {
        NetCharacterSummary s{};
        s.hidden = in.Byte() & 1 ? 3600 : 0;
        s.summaryBytes = in.Byte();
        in.Take(s.name, in.Byte() % (sizeof(s.name) + 1));
        in.Take(s.summary, sizeof(s.summary));
        UiChSummary decoded;
        UiChSummaryDecodeRecord(&decoded, s);
        std::vector<uint8_t> encoded;
        UiChSummaryEncode(decoded, &encoded);
        summaries.push_back(s);
    }
    for (uint32_t mode = 0; mode < UI_CH_SORTS; ++mode) {
        std::vector<UiChListEntry> list;
        uint32_t chars = 0;
        UiChListBuild(&list, summaries, totalSlots, &chars);
        size_t built = list.size();
        UiChListOrder(&list, mode, store);
        if (list.size() != built) abort();
        if (mode == UI_CH_SORT_CUSTOM) {
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].slot != static_cast<int32_t>(i)) abort();
        }
    }
    if (!summaries.empty()) {
        NetCharacterSummary gone = summaries[0];
        gone.name[UI_CH_NAME_CHARS - 1] = 0;
        UiChListRemoveCharacter(gone.name, summaries, totalSlots, store);
        UiChListRenameCharacter(gone.name, u"Zz", summaries, totalSlots, store);
    }
    return 0;
}
