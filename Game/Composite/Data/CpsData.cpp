// The composite data file's reader and lookups.
#include "Game/Composite/Data/CpsData.h"

#include <array>
#include <vector>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Log.h"
#include "Game/Const/ConstChar.h"

namespace {

// One list as a range of the shared id array. An index is kept and not a pointer, because the
// array grows during parsing and may move.
struct Cell {
    uint16_t count;
    uint32_t start;  // index into s_ids
};
using RaceTable = std::array<std::array<Cell, COMPOSITE_DATA_TYPES>, COMPOSITE_DATA_PROFESSIONS>;

struct Tables {
    std::vector<RaceTable> races;
    std::vector<uint16_t> ids;
    std::vector<CompositeItem> items;
    bool loaded = false;
};
// Replaced as a whole by a parse or a clear, which ends the life of every pointer the lookups have
// handed out.
Tables s_tables;

// True for slots 1 to 4 and 6 to 9; slots 0, 5 and 10 hold geometry.
constexpr bool kTextureSlot[COMPOSITE_ITEM_FILES] = {false, true, true, true, true, false,
                                                    true,  true, true, true, false};

// Every read checked against the end.
class Reader {
public:
    Reader(const uint8_t* data, size_t bytes) : m_p(data), m_end(data + bytes) {}
    // m_p never passes m_end, so the difference cannot go negative. A read that fails leaves both
    // the position and the output untouched.
    size_t Left() const { return size_t(m_end - m_p); }
    bool U8(uint8_t* v) {
        if (Left() < 1)
            return false;
        *v = *m_p++;
        return true;
    }
    bool U16(uint16_t* v) {
        if (Left() < 2)
            return false;
        *v = ByteGetLe16(m_p);
        m_p += 2;
        return true;
    }
    bool U32(uint32_t* v) {
        if (Left() < 4)
            return false;
        *v = ByteGetLe32(m_p);
        m_p += 4;
        return true;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

std::string Where(const char what[], unsigned a, unsigned b, unsigned c) {
    return std::string(what) + " (race " + std::to_string(a) + ", profession " + std::to_string(b) + ", type " +
           std::to_string(c) + ")";
}

// Reads a race count byte, then for each race 11 x 20 lists of 16-bit ids, each led by its length,
// then the item records. On failure the tables are left half filled, so the caller passes a
// scratch set.
bool ParseInto(const uint8_t* data, size_t bytes, Tables* t, std::string* error) {
    Reader r(data, bytes);
    uint8_t raceCount = 0;
    if (!r.U8(&raceCount)) {
        *error = "no race count";
        return false;
    }
    t->races.resize(raceCount);
    for (unsigned race = 0; race < raceCount; ++race)
        for (unsigned prof = 0; prof < COMPOSITE_DATA_PROFESSIONS; ++prof)
            for (unsigned type = 0; type < COMPOSITE_DATA_TYPES; ++type) {
                uint16_t n = 0;
                if (!r.U16(&n)) {
                    *error = Where("list length past the end", race, prof, type);
                    return false;
                }
                // Checking the whole list once is what allows the reads below to ignore their
                // result. A length of 65535 needs 131070 bytes; the product is taken in size_t.
                if (size_t(n) * 2 > r.Left()) {
                    *error = Where("list runs past the end", race, prof, type);
                    return false;
                }
                Cell& cell = t->races[race][prof][type];
                cell.count = n;
                // Lists lie back to back: after a first list of 3 ids the next one starts at 3.
                cell.start = uint32_t(t->ids.size());
                for (unsigned i = 0; i < n; ++i) {
                    uint16_t id = 0;
                    r.U16(&id);
                    t->ids.push_back(id);
                }
            }
    // Item records until fewer than 4 bytes remain; a shorter tail is padding.
    while (r.Left() >= 4) {
        // Zeroed, so that a slot the header does not name reads as file id 0.
        CompositeItem item{};
        r.U32(&item.header);
        for (unsigned slot = 0; slot < COMPOSITE_ITEM_FILES; ++slot) {
            // Only the files present are stored, in slot order. Header 0x9 is followed by two ids,
            // for slots 0 and 3, which makes a record of 12 bytes.
            if (!(item.header & (1u << slot)))
                continue;
            if (!r.U32(&item.file[slot])) {
                *error = "record " + std::to_string(t->items.size()) + ": file id past the end";
                return false;
            }
        }
        // The position in the table is the composite id, so record 0 has to be kept although no
        // composite uses it.
        t->items.push_back(item);
    }
    return true;
}

}  // namespace

uint32_t CompositeItemGeometry(const CompositeItem& item, unsigned sex) {
    // Any sex other than 0 reads slot 5. The shared geometry in slot 10 is not considered here.
    return item.file[sex ? unsigned(COMPOSITE_FILE_SEX_STRIDE) : unsigned(COMPOSITE_FILE_GEOMETRY)];
}

void CompositeDataClear() {
    s_tables = Tables{};
}

bool CompositeDataIsLoaded() {
    return s_tables.loaded;
}

bool CompositeDataParse(const uint8_t* data, size_t bytes, std::string* error) {
    // Cleared before parsing, so a refused file leaves empty tables and not those of the file
    // before.
    CompositeDataClear();
    Tables parsed;
    std::string reason;
    if (!ParseInto(data, bytes, &parsed, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    // Set on the scratch tables, so that the flag arrives together with the data it vouches for.
    parsed.loaded = true;
    s_tables = std::move(parsed);
    return true;
}

CompositeDataResult CompositeDataLoad(uint32_t fileId) {
    CompositeDataClear();
    HFile file = FileOpenId(fileId, FILE_OPEN_READ, nullptr);
    if (!file) {
        LogWrite(LOG_ERROR, "Composite data file %u is not in the archive", fileId);
        return CompositeDataResult::Missing;
    }
    uint32_t bytes = 0;
    const void* data = FileLockData(file, &bytes);
    std::string reason;
    // Null or empty data never reaches the parser. The reason then stays empty and becomes "no
    // content" below, since every refusal by the parser gives one.
    bool ok = data && bytes && CompositeDataParse(static_cast<const uint8_t*>(data), bytes, &reason);
    if (!ok && reason.empty())
        reason = "no content";
    // The parser has copied all it keeps, so the data can be released and the file closed before
    // the path is deleted.
    if (data)
        FileUnlockData(file, data);
    HandleClose(HandleRecOf(file));
    if (ok)
        return CompositeDataResult::Loaded;
    // A corrupt copy would fail every start; remove it so that it is fetched again.
    LogWrite(LOG_ERROR, "Failed to parse composite data file %u (corrupt): %s; deleted", fileId, reason.c_str());
    char16_t path[FILE_ID_MAX_PATH];
    FileIdStreamToPath(fileId, 0, path);
    uint32_t error = 0;
    // The wait is only for a deletion that succeeded; the result is Corrupt either way.
    if (FileDeletePath(path, &error))
        ExeFileWaitCommitted(FileGetStore(nullptr));
    return CompositeDataResult::Corrupt;
}

const uint16_t* CompositeDataGetList(unsigned type, unsigned race, unsigned profession, unsigned* count) {
    *count = 0;
    const unsigned races = unsigned(s_tables.races.size());
    if (type >= COMPOSITE_DATA_TYPES || profession >= COMPOSITE_DATA_PROFESSIONS || race >= races)
        return nullptr;
    const Cell* cell = &s_tables.races[race][profession][type];
    if (!cell->count) {
        // An empty cell borrows the list of the race that the profession's chapter belongs to.
        const uint32_t chapter = ConstCharGetProfessionChapter(profession);
        // Chapters count from 1 and races from 0: chapter 2 gives race 1. Chapter 0, a profession
        // without one, gives race 0.
        unsigned fallback = chapter ? chapter - 1 : 0;
        // The file may hold fewer races than there are chapters. Race 0 exists here, because the
        // range check above passed.
        if (fallback >= races)
            fallback = 0;
        // Profession and type stay the same, and only this one other race is tried.
        cell = &s_tables.races[fallback][profession][type];
        if (!cell->count)
            return nullptr;
    }
    *count = cell->count;
    // Points into the shared id array, good until the tables are cleared or parsed again.
    return s_tables.ids.data() + cell->start;
}

const CompositeItem* CompositeDataGetItem(uint32_t id) {
    // With two records only id 1 is valid.
    if (id == 0 || id >= s_tables.items.size())
        return nullptr;
    return &s_tables.items[id];
}

const CompositeItem* CompositeDataGetItems(unsigned* count) {
    *count = unsigned(s_tables.items.size());
    return s_tables.items.data();
}

unsigned CompositeDataGetRaceCount() {
    return unsigned(s_tables.races.size());
}

bool CompositeDataIsTextureFile(unsigned fileSlot) {
    // The range test comes first and guards the array, so slot 11 and beyond give false.
    return fileSlot < COMPOSITE_ITEM_FILES && kTextureSlot[fileSlot];
}
