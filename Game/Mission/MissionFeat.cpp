// The feat board's pages and records.
#include "Base/Rtl/Log.h"
#include "Game/Mission/MissionCliInt.h"
#include "Game/Mission/MissionProto.h"

namespace {

// Stores feat records from the server in pages found by board and page number, and answers readers
// and refresh requests from that store. Records arrive one at a time and gather in an incomplete
// page until a completion stamps the page with the time and broadcasts it. The first record after
// a completion starts the listing over, so a page never mixes two listings. A request is answered
// from the store while the completed page is fresh, and goes to the server otherwise.
uint32_t PageKey(uint32_t board, uint32_t page) {
    return (board & 0xffff) * 65536 + (page & 0xff);
}

void EmptyPage(MissionFeatPage& page) {
    page.records.clear();
    page.complete = 0;
}

}  // namespace

void MissionFeatAdd(uint32_t board, uint32_t value, uint32_t page, uint32_t slot, uint32_t number,
                    const char16_t text[], const char16_t* const names[], unsigned nameCount) {
    auto& feats = MissionCtx().stores.feats;
    const uint32_t key = PageKey(board, page);
    auto it = feats.find(key);
    if (it == feats.end()) {
        // The bound applies to new pages alone; a page already stored keeps taking records when
        // the store is full.
        if (feats.size() >= MISSION_FEAT_PAGES_MAX) {
            LogWrite(LOG_ERROR, "MissionCli: more than %u feat pages; the record is dropped", MISSION_FEAT_PAGES_MAX);
            return;
        }
        auto created = std::make_unique<MissionFeatPage>();
        created->board = board & 0xffff;
        created->page = page & 0xff;
        it = feats.emplace(key, std::move(created)).first;
    }
    MissionFeatPage& p = *it->second;
    if (p.complete)
        EmptyPage(p);
    auto record = std::make_unique<MissionFeat>();
    record->board = board;
    record->value = value;
    record->page = page;
    record->slot = slot & 0xff;
    record->number = number;
    if (nameCount > MISSION_FEAT_NAMES)
        nameCount = MISSION_FEAT_NAMES;
    record->nameCount = nameCount;
    // One block: the text, then each name, each terminated.
    size_t offsets[1 + MISSION_FEAT_NAMES];
    // Offsets are kept instead of pointers because appending can reallocate the block; pointers
    // are taken once it has its final size.
    offsets[0] = 0;
    record->block = text;
    record->block += u'\0';
    for (unsigned i = 0; i < nameCount; ++i) {
        offsets[1 + i] = record->block.size();
        record->block += names[i];
        record->block += u'\0';
    }
    record->text = record->block.c_str() + offsets[0];
    for (unsigned i = 0; i < MISSION_FEAT_NAMES; ++i)
        record->names[i] = i < nameCount ? record->block.c_str() + offsets[1 + i] : nullptr;
    // Slots may arrive in any order: slot 5 on an empty page makes six entries, the first five
    // null. The 0xff mask above keeps a page to 256 entries, and a repeated slot replaces its
    // record.
    if (p.records.size() <= record->slot)
        p.records.resize(record->slot + 1);
    p.records[record->slot] = std::move(record);
}

void MissionFeatComplete(uint32_t board, uint32_t page) {
    auto& feats = MissionCtx().stores.feats;
    auto it = feats.find(PageKey(board, page));
    if (it == feats.end())
        return;
    MissionFeatPage& p = *it->second;
    // Two completions with no record between them mean that the new listing is empty, so the old
    // records go.
    if (p.complete)
        EmptyPage(p);
    p.complete = 1;
    p.completionTime = MissionSys().nowMs();
    MissionMsgFeatPage msg{board, page};
    MissionBroadcast(MISSION_MSG_FEAT_PAGE, &msg);
}

bool MissionCliRequestFeats(uint32_t board, uint32_t page) {
    auto& feats = MissionCtx().stores.feats;
    auto it = feats.find(PageKey(board, page));
    if (it != feats.end() && it->second->complete &&
        MissionSys().nowMs() - it->second->completionTime < MISSION_FEAT_FRESH_MS) {
        MissionMsgFeatPage msg{board, page};
        MissionBroadcast(MISSION_MSG_FEAT_PAGE, &msg);
        return false;
    }
    const uint32_t msg[3] = {MISSION_CLI_FEATS, board & 0xffff, page & 0xff};
    return MissionSend(msg, sizeof(msg));
}

// Null for an unknown page, a slot past the end or a gap. The page owns the record, so the pointer
// is good until the slot is replaced or the page is emptied.
const MissionFeat* MissionCliGetFeat(uint32_t board, uint32_t page, uint32_t slot) {
    auto& feats = MissionCtx().stores.feats;
    auto it = feats.find(PageKey(board, page));
    if (it == feats.end() || slot >= it->second->records.size())
        return nullptr;
    return it->second->records[slot].get();
}
