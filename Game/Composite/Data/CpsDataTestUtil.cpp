/*
 * Builds a composite data file in memory so that tests can parse it without a file on disk. Items
 * and lists are collected first; Bytes() then writes the race count, the id lists and the item
 * records in one pass, and Load() hands that buffer to CompositeDataParse. Numbers go out
 * little-endian through the two Put helpers.
 */
#include "Game/Composite/Data/CpsDataTestUtil.h"

#include "Base/Rtl/ByteOrder.h"

namespace {

void Put16(std::vector<uint8_t>* out, uint16_t v) {
    uint8_t b[2];
    BytePutLe16(b, v);
    out->insert(out->end(), b, b + 2);
}
void Put32(std::vector<uint8_t>* out, uint32_t v) {
    uint8_t b[4];
    BytePutLe32(b, v);
    out->insert(out->end(), b, b + 4);
}

}  // namespace

uint32_t TestCompositeHeader(const TestCompositeItem& item) {
    // Fields are combined without masking, so a profession of 16 would spill into the type bits.
    uint32_t header = (item.type << 22) | (item.profession << 18) | item.extraHeader;
    for (unsigned i = 0; i < COMPOSITE_ITEM_FILES; ++i)
        if (item.file[i])
            header |= 1u << i;
    return header;
}

uint16_t TestCompositeData::AddItem(const TestCompositeItem& item) {
    m_items.push_back(item);
    // The placeholder holds position 0, so the first added item gets id 1.
    return uint16_t(m_items.size() - 1);
}

void TestCompositeData::AddToList(unsigned race, unsigned profession, unsigned type, uint16_t id) {
    m_lists[{race, profession, type}].push_back(id);
}

std::vector<uint8_t> TestCompositeData::Bytes() const {
    std::vector<uint8_t> out;
    out.push_back(uint8_t(m_races));
    for (unsigned race = 0; race < m_races; ++race)
        for (unsigned prof = 0; prof < COMPOSITE_DATA_PROFESSIONS; ++prof)
            for (unsigned type = 0; type < COMPOSITE_DATA_TYPES; ++type) {
                auto found = m_lists.find({race, prof, type});
                const std::vector<uint16_t> none;
                const std::vector<uint16_t>& ids = found == m_lists.end() ? none : found->second;
                // A combination without a list still writes a count of 0, because position alone
                // identifies each list.
                Put16(&out, uint16_t(ids.size()));
                for (uint16_t id : ids)
                    Put16(&out, id);
            }
    for (const TestCompositeItem& item : m_items) {
        Put32(&out, TestCompositeHeader(item));
        for (unsigned i = 0; i < COMPOSITE_ITEM_FILES; ++i)
            if (item.file[i])
                Put32(&out, item.file[i]);
    }
    return out;
}

bool TestCompositeData::Load() const {
    const std::vector<uint8_t> bytes = Bytes();
    return CompositeDataParse(bytes.data(), bytes.size(), nullptr);
}
