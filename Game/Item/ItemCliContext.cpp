// The item client context in property slot 16: its creation, reset and
// destruction; the item records (summary, detail, deletion, names, price,
// views); the file table of book and model files; the book pages; and the
// item agents.
#include <algorithm>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Frame/Frame.h"
#include "Game/Const/ConstItem.h"
#include "Game/Download/Download.h"
#include "Game/Item/ItemCliInt.h"

namespace ItemClient {

namespace {

// Keeps the item records and everything tied to their lifetime. ItemSummarize creates or refreshes
// a record by id, ItemDetail adds the definition, codes and base name, and ItemDelete hands the
// record to a pool for reuse. Names are built lazily: a change marks them stale through
// ItemMarkNames, and ItemEnsureNames rebuilds them at the next read. ItemAddFiles requests new
// files and, once requests are enabled, queues the item until FilesDone announces it. The
// functions reach their state through Ctx, while the hooks in s_world are shared by all contexts
// and tested for null before each call.
ItemCliWorld s_world;

// The constants exist so that both registrations run during static initialisation.
const unsigned s_createSlot = PropRegisterCreate(PROP_SLOT_ITEM, ItemCliContextCreate);
const unsigned s_freeSlot = PropRegisterFree(PROP_SLOT_ITEM, ItemCliContextDestroy);

// Files of a book or model are requested with these download flags.
constexpr uint32_t FILE_FLAGS_ITEM = 0x14;
constexpr uint32_t FILE_FLAGS_COMPOSITE = 0x10;
// Both the size of the array in ItemPrefetchComposite and the limit passed to the hook.
constexpr unsigned COMPOSITE_FILES_MAX = 32;

// Declared ahead because ItemAddFiles registers it as the completion callback; ItemFileTableReset
// cancels it by the same pointer.
void FilesDone();

void RequestFiles(uint32_t count, const uint32_t files[], uint32_t flags) {
    if (s_world.requestFiles)
        s_world.requestFiles(count, files, flags);
    else
        DownloadRequestFiles(count, files, flags);
}

// itemStore owns the records through unique_ptr, so raw pointers to them stay valid when the store
// grows. A pooled record still carries fields of its former item, which is why ItemSummarize sets
// them again.
CItem* NewItem(CContext& c) {
    if (!c.itemPool.empty()) {
        CItem* item = c.itemPool.back();
        c.itemPool.pop_back();
        return item;
    }
    c.itemStore.push_back(std::make_unique<CItem>());
    return c.itemStore.back().get();
}

// The names end up marked fresh although they are empty: without a base name there is nothing to
// build until ItemDetail marks them stale.
void ClearStrings(CItem* item) {
    item->codes.ShrinkCount(0);
    item->customText.clear();
    item->hasCustomText = false;
    for (TextBuffer* b : {&item->description, &item->baseName, &item->name, &item->singleName})
        b->words.ShrinkCount(0);
    item->namesStale = ITEM_NAMES_FRESH;
}

// Copies one unit more than TextCodedLength so that the terminator comes along. A null source
// leaves the buffer empty, which ItemRebuildNames and Str take as no text.
void CopyCoded(TextBuffer* to, TextCodedString from) {
    to->words.ShrinkCount(0);
    if (from)
        to->words.Add(from, TextCodedLength(from) + 1);
}

}  // namespace

CContext::CContext() = default;
CContext::~CContext() = default;

CContext& Ctx() {
    auto* c = reinterpret_cast<CContext*>(PropGet(PROP_SLOT_ITEM));
    if (!c) {
        // Threads on the default property context (and tests) get theirs on
        // first use; it is freed with that property context.
        ASSERTMSG(PropContextGet() != PROP_CONTEXT_NONE, "context");
        c = reinterpret_cast<CContext*>(ItemCliContextCreate());
        // Stored at once, since the next Ctx() call would otherwise find the slot empty and create
        // a second context.
        PropSet(PROP_SLOT_ITEM, reinterpret_cast<uintptr_t>(c));
    }
    return *c;
}

// The record has room for eight words, so callers must not pass more; unused words are 0. It lives
// on this stack frame, so its address is good only during the broadcast.
void ItemBroadcast(uint32_t msg, std::initializer_list<uint32_t> words) {
    uint32_t record[8] = {};
    std::copy(words.begin(), words.end(), record);
    FrameBroadcast(msg, record, nullptr);
}

// Null for an id past the table as well as for an empty entry. Id 0 finds nothing because
// ItemSummarize refuses it.
CItem* ItemGet(uint32_t id) {
    CContext& c = Ctx();
    return id < c.itemArray.size() ? c.itemArray[id] : nullptr;
}

// A known item is refreshed in place, so pointers to its record stay valid. The refresh drops its
// assignment, strings and detail but keeps its price and agent. When the summary is refused,
// wasKnown is not written.
bool ItemSummarize(const ItemSummary& s, bool* wasKnown) {
    CContext& c = Ctx();
    if (!s.id || s.id >= ITEM_ID_LIMIT) {
        c.drops.Write("ItemCli: item %u is beyond the item table's bound of %u; dropped", s.id,
                      ITEM_ID_LIMIT);
        return false;
    }
    // Bit 31 of the word is a flag that is read further down; the file id is the low 31 bits. A
    // word of 0x80000000 therefore counts as file 0.
    if (!(s.fileWord & 0x7FFFFFFF)) {
        c.drops.Write("FileId=0, type=%d", int(s.type));
        return false;
    }
    // Grows in steps of 64 entries and always past the id: id 130 gives (2 + 1) * 64 = 192
    // entries.
    if (s.id >= c.itemArray.size())
        c.itemArray.resize((s.id / 64 + 1) * 64, nullptr);
    CItem* item = c.itemArray[s.id];
    *wasKnown = item != nullptr;
    // Carries the inventory bit across the overwrite of internalFlags below; it stays 0 for a new
    // item.
    uint8_t keptInventory = 0;
    if (item) {
        ItemUnassign(item);
        ClearStrings(item);
        item->internalFlags &= ~ITEM_FLAG_INTERNAL_DETAIL;
        keptInventory = item->internalFlags & ITEM_FLAG_INTERNAL_INVENTORY;
    } else {
        item = NewItem(c);
        ClearStrings(item);
        item->id = s.id;
        item->agent = 0;
        item->bag = nullptr;
        item->container = nullptr;
        item->data = ItemData{};
        item->internalFlags = 0;
        item->price = 0;
        item->setMask = 0;
        item->slot = 0;
        c.itemArray[s.id] = item;
    }
    item->data.fileId = s.fileWord & 0x7FFFFFFF;
    item->data.type = uint8_t(s.type);
    item->data.dyeParam = uint8_t(s.dyeParam);
    item->data.dyeColor = uint16_t(s.dyeColor);
    item->data.flags = s.flags;
    item->data.value = s.value;
    item->quantity = 1;
    // The word is the formula plus one, so 0 can mean none: 1 gives formula 0, and ITEM_FORMULAS
    // gives the last one. Larger words are treated as none.
    if (s.formulaWord && s.formulaWord - 1 < ITEM_FORMULAS) {
        item->formula = uint16_t(s.formulaWord - 1);
        item->formulaQuantity = uint8_t(s.formulaQuantity);
    } else {
        item->formula = ITEM_FORMULAS;
        item->formulaQuantity = 0;
    }
    item->restriction = ITEM_RESTRICTION_NONE;
    item->internalFlags = keptInventory;
    // An item in an inventory keeps its container, slot and set mask, because a summary does not
    // move it.
    if (!keptInventory) {
        item->container = nullptr;
        item->slot = 0;
        item->setMask = 0;
    }
    // A composite item's id names a composite model rather than a single file;
    // ItemPrefetchComposite asks for its component files.
    if ((s.fileWord & 0x80000000u) && !(s.flags & ITEM_FLAG_COMPOSITE)) {
        const uint32_t file = item->data.fileId;
        ItemAddFiles(s.id, 1, &file);
    }
    return true;
}

// Expects a summarised record, since the book test reads the type. The codes are stored with a
// terminator added, so codes.Count() becomes count + 1, and the quantity is cut to 16 bits.
void ItemDetail(CItem* item, uint32_t definition, uint32_t quantity, const char16_t baseName[],
                const uint32_t codes[], unsigned count) {
    item->data.definition = definition;
    item->quantity = uint16_t(quantity);
    item->codes.ShrinkCount(0);
    item->codes.Add(codes, count);
    item->codes.Add(ITEM_CODE_TERMINATOR);
    CopyCoded(&item->baseName, baseName);
    ItemMarkNames(item);
    item->internalFlags |= ITEM_FLAG_INTERNAL_DETAIL;
    if (item->data.type == ITEM_TYPE_BOOK) {
        // ITEM_BOOKS is the default for a missing code, so an item without modifier 647 gets no
        // record.
        const uint32_t book = ItemCodeFindValue(codes, count, 647, ITEM_BOOKS);
        const ConstItemBook* record = book < ITEM_BOOKS ? ConstItemGetBook(book) : nullptr;
        if (record) {
            // The constant book names its files by file-id paths: its page
            // file first, then its own.
            uint32_t files[2];
            unsigned n = 0;
            for (const char16_t* path : {record->file1, record->file2})
                if (path && FileIdFromPath(path))
                    files[n++] = FileIdFromPath(path);
            if (n)
                ItemAddFiles(item->id, n, files);
        }
    }
}

// Takes the record out of the table, while its memory stays in itemStore. The bag, container and
// agent fields are left as they are; ItemSummarize clears them when the record is reused.
void ItemDelete(CItem* item) {
    CContext& c = Ctx();
    ItemUnassign(item);
    // No inventory keeps a weapon set or a bundle of a deleted item.
    for (auto& [id, inv] : c.inventories) {
        for (auto& set : inv->sets)
            for (CItem*& held : set)
                if (held == item)
                    held = nullptr;
        if (inv->bundle == item)
            inv->bundle = nullptr;
    }
    ClearStrings(item);
    item->internalFlags &= ~ITEM_FLAG_INTERNAL_DETAIL;
    item->price = 0;
    // A second delete of the same record would fail here, because its entry is already null.
    // Pooling it twice would let two ids share one record.
    ASSERTMSG(item->id < c.itemArray.size() && c.itemArray[item->id] == item, "m_itemArray[id] == item");
    c.itemArray[item->id] = nullptr;
    c.itemPool.push_back(item);
}

// With keepSingle the builder gets null for the single name and the cached one stays. The results
// are copied into the item's own buffers, so the cache does not depend on the builder's strings.
void ItemRebuildNames(CItem* item, bool keepSingle) {
    if (!item->baseName.words.Count()) {
        // A detail without a usable base name: no names to build.
        item->name.words.ShrinkCount(0);
        item->singleName.words.ShrinkCount(0);
        item->description.words.ShrinkCount(0);
        return;
    }
    CContext& c = Ctx();
    ItemNameInput in;
    in.baseName = item->baseName.words.Ptr();
    in.quantity = item->quantity;
    in.type = item->data.type;
    in.buildFlags = ITEM_NAME_ALL;
    in.itemFlags = item->data.flags;
    in.itemValue = item->data.value;
    in.price = item->price;
    in.codeCount = item->codes.Count();
    in.codes = item->codes.Ptr();
    TextCodedString name, single, description;
    c.names.Build(in, &name, keepSingle ? nullptr : &single, &description);
    CopyCoded(&item->name, name);
    if (!keepSingle)
        CopyCoded(&item->singleName, single);
    CopyCoded(&item->description, description);
}

// Staleness is never lowered here: a fully stale item stays so even when keepSingle is asked for,
// or its outdated single name would survive the rebuild.
void ItemMarkNames(CItem* item, bool keepSingle) {
    if (item->namesStale != ITEM_NAMES_STALE)
        item->namesStale = keepSingle ? ITEM_NAMES_STALE_KEEP_SINGLE : ITEM_NAMES_STALE;
}

void ItemEnsureNames(CItem* item) {
    if (item->namesStale == ITEM_NAMES_FRESH)
        return;
    // Read before the next line overwrites the state that holds the choice.
    const bool keepSingle = item->namesStale == ITEM_NAMES_STALE_KEEP_SINGLE;
    item->namesStale = ITEM_NAMES_FRESH;
    ItemRebuildNames(item, keepSingle);
}

void ItemSetPrice(CItem* item, uint32_t price) {
    item->price = price;
    // An item without detail needs no mark, because ItemDetail marks the names itself and the
    // rebuild reads the price then.
    if (item->IsDetailHigh())
        ItemMarkNames(item);
}

void ItemRefreshViews(CItem* item) {
    if (item->agent && s_world.viewRefresh)
        s_world.viewRefresh(item->agent);
    ItemBroadcast(ITEM_MSG_CHANGED, {item->id});
    if (s_world.compositeRefreshItem)
        s_world.compositeRefreshItem(item->id);
}

// File table ---------------------------------------------------------------

void ItemAddFiles(uint32_t item, unsigned count, const uint32_t files[]) {
    // A file stays in the table from its first request on. If none of the given files is new,
    // nothing is requested and the item does not wait.
    CFileTable& t = Ctx().files;
    bool added = false;
    for (unsigned i = 0; i < count; ++i) {
        if (!files[i] || t.files.count(files[i]))
            continue;
        if (t.files.size() >= ITEM_FILES_MAX) {
            Ctx().drops.Write("ItemCli: the file table is full (%u files); file %u of item %u dropped",
                              ITEM_FILES_MAX, files[i], item);
            continue;
        }
        t.files.emplace(files[i], false);
        added = true;
    }
    if (!added)
        return;
    RequestFiles(count, files, FILE_FLAGS_ITEM);
    // Until requests are enabled, files are still downloaded but no item is queued for an
    // announcement.
    if (!t.enabled)
        return;
    if (std::find(t.waiting.begin(), t.waiting.end(), item) == t.waiting.end())
        t.waiting.push_back(item);
    // One callback serves all waiting items; the flag prevents a second registration while one is
    // pending.
    if (!t.registered) {
        t.registered = true;
        if (s_world.callWhenDone)
            s_world.callWhenDone(FilesDone);
        else
            DownloadOnComplete(FilesDone, true);
    }
}

namespace {

void FilesDone() {
    CFileTable& t = Ctx().files;
    if (t.enabled) {
        t.scratch.swap(t.waiting);
        t.waiting.clear();
        for (uint32_t item : t.scratch)
            ItemBroadcast(ITEM_MSG_FILES_READY, {item});
        t.scratch.clear();
    }
    // The callback names no files, so everything in the table counts as loaded.
    for (auto& [file, loaded] : t.files)
        loaded = true;
    t.waiting.clear();
    t.registered = false;
}

}  // namespace

void ItemFileTableReset() {
    CFileTable& t = Ctx().files;
    t.enabled = false;
    // A pending callback must be cancelled, or it would arrive for a table that has been emptied.
    if (t.registered) {
        if (s_world.cancelCallWhenDone)
            s_world.cancelCallWhenDone(FilesDone);
        else
            DownloadCancelCallback(FilesDone);
        t.registered = false;
    }
    t.files.clear();
    t.waiting.clear();
}

void ItemPrefetchComposite(CItem* item) {
    if (!(item->data.flags & ITEM_FLAG_COMPOSITE) || !s_world.compositeFiles)
        return;
    uint32_t files[COMPOSITE_FILES_MAX];
    // The hook's result is clamped too, so a count above the limit cannot make RequestFiles read
    // past the array. These files do not enter the file table.
    const unsigned n = std::min(s_world.compositeFiles(item->data.fileId, files, COMPOSITE_FILES_MAX),
                                COMPOSITE_FILES_MAX);
    if (n)
        RequestFiles(n, files, FILE_FLAGS_COMPOSITE);
}

// Book pages -----------------------------------------------------------------

void ItemBookSetPage(uint32_t book, uint32_t page, const char16_t* const texts[ITEM_BOOK_TEXTS]) {
    CContext& c = Ctx();
    // Pages run from 0 to 255, which limits how far one message can grow a book.
    if (book >= ITEM_BOOKS || page > 0xFF) {
        c.drops.Write("ItemCli: book %u page %u is beyond the book table's bound of %u books; dropped", book,
                      page, ITEM_BOOKS);
        return;
    }
    if (book >= c.books.size())
        c.books.resize(book + 1);
    std::vector<CBookPage>& pages = c.books[book];
    if (page >= pages.size())
        pages.resize(page + 1);
    // Tells a received page from one that the resize only created to fill a gap.
    pages[page].set = true;
    for (unsigned i = 0; i < ITEM_BOOK_TEXTS; ++i)
        pages[page].texts[i] = texts[i];
}

}  // namespace ItemClient

using namespace ItemClient;

uintptr_t ItemCliContextCreate() {
    return reinterpret_cast<uintptr_t>(new CContext);
}

void ItemCliContextDestroy(uintptr_t context) {
    auto* c = reinterpret_cast<CContext*>(context);
    if (!c)
        return;
    // The reset works on the current context; make this one current for it
    // when it is not.
    if (PropGet(PROP_SLOT_ITEM) == context)
        ItemCliReset();
    delete c;
}

void ItemCliReset() {
    // Inventories and bags go before the items, so that they do not hold on to records already in
    // the pool. ItemDelete empties the entries but leaves the array's size alone, which keeps the
    // loop over it valid.
    CContext& c = Ctx();
    c.drops.Summarise();
    InventoriesReset();
    BagsReset();
    for (CItem*& item : c.itemArray)
        if (item)
            ItemDelete(item);
    TimersReset();
    ItemFileTableReset();
    MarketClear();
    c.agents.clear();
    c.books.clear();
}

void ItemCliSetWorld(const ItemCliWorld& world) {
    s_world = world;
}

const ItemCliWorld& ItemCliGetWorld() {
    return s_world;
}

bool ItemCliAgentCreated(uint32_t agent, uint32_t itemId) {
    CItem* item = ItemGet(itemId);
    if (!item) {
        LogWrite(LOG_ERROR, "ItemCli: agent %u shows item %u, which is not known; ignored", agent, itemId);
        return false;
    }
    // Both directions of the link are set before the hooks run, so a hook can already look the
    // item up.
    Ctx().agents[agent] = itemId;
    item->agent = agent;
    if (s_world.viewCreate)
        s_world.viewCreate(agent, itemId);
    // The item may have been assigned before its agent appeared, so the new view is told the
    // holder now.
    if (item->IsAssigned() && s_world.viewSetAssigned)
        s_world.viewSetAssigned(agent, ItemAssignHolder(itemId));
    return true;
}

void ItemCliAgentRemoved(uint32_t agent) {
    CContext& c = Ctx();
    auto it = c.agents.find(agent);
    if (it == c.agents.end())
        return;
    // The item may be shown by another agent by now, or its id may belong to a newer record; the
    // link is cleared only if it still names this agent.
    if (CItem* item = ItemGet(it->second); item && item->agent == agent)
        item->agent = 0;
    if (s_world.viewRemove)
        s_world.viewRemove(agent);
    c.agents.erase(it);
}

uint32_t ItemCliGetAgentItem(uint32_t agent) {
    CContext& c = Ctx();
    auto it = c.agents.find(agent);
    return it == c.agents.end() ? 0 : it->second;
}

void ItemCliEnableFileRequests() {
    // Not retroactive: items whose files were requested earlier are not queued.
    Ctx().files.enabled = true;
}
