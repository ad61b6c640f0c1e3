// Composite data files for tests: lists per (race, profession, type) and item
// records, written in the file's byte layout.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "Game/Composite/Data/CpsData.h"

struct TestCompositeItem {
    uint32_t type = 0;
    uint32_t profession = 0;
    uint32_t extraHeader = 0;  // overlay, DEV, skin-mask bits
    uint32_t file[COMPOSITE_ITEM_FILES] = {};
};

class TestCompositeData {
public:
    explicit TestCompositeData(unsigned races = 3) : m_races(races) {}
    // Adds a record; returns its composite id (record 0 is an empty placeholder).
    uint16_t AddItem(const TestCompositeItem& item);
    void AddToList(unsigned race, unsigned profession, unsigned type, uint16_t id);
    std::vector<uint8_t> Bytes() const;
    // Bytes() parsed into the module's tables.
    bool Load() const;

private:
    unsigned m_races;
    std::vector<TestCompositeItem> m_items{TestCompositeItem{}};
    std::map<std::tuple<unsigned, unsigned, unsigned>, std::vector<uint16_t>> m_lists;
};

uint32_t TestCompositeHeader(const TestCompositeItem& item);
