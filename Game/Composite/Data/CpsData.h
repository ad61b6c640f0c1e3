// The composite data file: for each race, profession and composite type a
// list of composite ids to choose from (faces, hair styles, body parts,
// emblems, skeletons), and one item record per composite id naming up to
// eleven files (geometry, textures and masks for each sex). Loaded once from
// the archive; every other unit of the composite module reads it through the
// lookups here. The file is downloaded, so the parser checks every count and
// every read against the end of the data and refuses a malformed file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint32_t COMPOSITE_DATA_FILE_ID = 13290;
constexpr unsigned COMPOSITE_ITEM_FILES = 11;
constexpr unsigned COMPOSITE_DATA_PROFESSIONS = 11;
constexpr unsigned COMPOSITE_DATA_TYPES = 20;

// Item record header fields.
constexpr uint32_t COMPOSITE_HEADER_FILE_MASK = 0x7FF;     // bit i: file[i] present
constexpr uint32_t COMPOSITE_HEADER_SKIN_MASK = 0x800;     // a blit-0 colour mask without files 4/9
constexpr uint32_t COMPOSITE_HEADER_OVERLAY = 0x4000;      // geometry added over the base piece's
constexpr uint32_t COMPOSITE_HEADER_DEV = 0x20000;         // not for live use
constexpr uint32_t COMPOSITE_TYPE_NONE = 20;               // what a missing record reports as its type
constexpr uint32_t COMPOSITE_TYPE_FIRST_ITEM = 14;

// File slots of an item record.
enum : unsigned {
    COMPOSITE_FILE_GEOMETRY = 0,   // per sex: + 5 for sex 1
    COMPOSITE_FILE_TEX1 = 1,
    COMPOSITE_FILE_MASK1 = 2,
    COMPOSITE_FILE_TEX0 = 3,
    COMPOSITE_FILE_MASK0 = 4,
    COMPOSITE_FILE_SEX_STRIDE = 5,
    COMPOSITE_FILE_SHARED_GEOMETRY = 10,  // both sexes; item models and pictures prefer it
};

struct CompositeItem {
    uint32_t header;
    uint32_t file[COMPOSITE_ITEM_FILES];
};

inline uint32_t CompositeItemType(const CompositeItem& item) {
    return item.header >> 22;
}
inline uint32_t CompositeItemProfession(const CompositeItem& item) {
    return (item.header >> 18) & 0xF;
}
inline bool CompositeItemIsArmour(const CompositeItem& item) {
    return (item.header & 0xFFC00000u) > 0x037FFFFFu;
}
// The geometry for a sex (0 when the record has none).
uint32_t CompositeItemGeometry(const CompositeItem& item, unsigned sex);

// Parses a whole file into the module's tables, replacing them. False (the
// tables left empty) and a reason in error when the data is malformed.
bool CompositeDataParse(const uint8_t* data, size_t bytes, std::string* error);

enum class CompositeDataResult {
    Loaded,
    Missing,  // not in the archive (yet)
    Corrupt,  // malformed: deleted from the archive, so that it is fetched again
};
// Loads the file from the default archive. A corrupt file is deleted and the
// deletion committed before this returns; either failure is logged.
CompositeDataResult CompositeDataLoad(uint32_t fileId);
// Empties the tables.
void CompositeDataClear();
bool CompositeDataIsLoaded();

// The list of a (race, profession, type) cell, falling back to the race of
// the profession's chapter when the cell is empty. Null and a count of 0 for
// a race, profession or type out of range and for an empty list.
const uint16_t* CompositeDataGetList(unsigned type, unsigned race, unsigned profession, unsigned* count);
// The record of a composite id; null for id 0 and ids beyond the table.
const CompositeItem* CompositeDataGetItem(uint32_t id);
// The whole item table (record 0 included, never a composite).
const CompositeItem* CompositeDataGetItems(unsigned* count);
unsigned CompositeDataGetRaceCount();
// Whether a file slot holds a texture (whose half-size companion is id + 1).
bool CompositeDataIsTextureFile(unsigned fileSlot);
