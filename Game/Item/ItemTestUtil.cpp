// The item client's test fixture.
#include "Game/Item/ItemTestUtil.h"

#include "Game/Item/ItemProto.h"
#include "Game/Trade/TradeCli.h"

// The hooks from Hooks() capture nothing, so they reach the recordings through this one static
// object; SetUp replaces it with a fresh one for each test.
ItemTestWorld ItemTest::world;

namespace {

ItemTest* s_current = nullptr;
// Points at the running fixture's list between SetUp and TearDown. Tap uses it without a null
// check, so the tap must not be installed while this is null.
std::vector<std::vector<uint32_t>>* s_sent = nullptr;

// Copies the message as whole 32-bit words, so the record outlives the sender's buffer. Bytes that
// don't fill a word are left out: 14 bytes give 3 words.
void Tap(const void* msg, unsigned bytes) {
    const auto* words = static_cast<const uint32_t*>(msg);
    s_sent->emplace_back(words, words + bytes / 4);
}

// View calls are recorded as three words, the first telling the call: 1 create, 2 remove, 3
// assigned, 4 pick up. Removal has no second value and records 0.
ItemCliWorld Hooks() {
    ItemCliWorld w;
    w.syncTime = [] { return ItemTest::world.now; };
    w.timerSchedule = [](uint32_t item, uint32_t due) { ItemTest::world.scheduled.push_back({item, due}); };
    w.timerRemove = [](uint32_t item) { ItemTest::world.removed.push_back(item); };
    w.viewCreate = [](uint32_t agent, uint32_t item) { ItemTest::world.views.push_back({1, agent, item}); };
    w.viewRemove = [](uint32_t agent) { ItemTest::world.views.push_back({2, agent, 0}); };
    w.viewSetAssigned = [](uint32_t agent, uint32_t holder) { ItemTest::world.views.push_back({3, agent, holder}); };
    w.viewPickUp = [](uint32_t agent, uint32_t picker) { ItemTest::world.views.push_back({4, agent, picker}); };
    w.requestFiles = [](uint32_t count, const uint32_t files[], uint32_t flags) {
        // Files 7 and 8 with flags 1 are recorded as {7, 8, 1}.
        std::vector<uint32_t> request(files, files + count);
        request.push_back(flags);
        ItemTest::world.files.push_back(request);
    };
    w.callWhenDone = [](void (*done)()) { ItemTest::world.done = done; };
    w.cancelCallWhenDone = [](void (*)()) { ItemTest::world.done = nullptr; };
    return w;
}

}  // namespace

void ItemTest::SetUp() {
    CharModTest::SetUp();
    s_current = this;
    s_sent = &sent;
    // The recordings are ready before the hooks and the tap go in, because the resets below may
    // already call them.
    world = ItemTestWorld{};
    ItemCliSetWorld(Hooks());
    ItemProtoSetSendTap(Tap);
    ItemCliReset();
    TradeCliReset();
    TradeCliSetPartnerName(nullptr);
    Forget();
}

void ItemTest::TearDown() {
    // The clients are reset while the hooks and the tap still stand, so calls made on the way land
    // in the recordings. Only after the tap is out may s_sent become null.
    ItemCliReset();
    TradeCliReset();
    ItemProtoSetSendTap(nullptr);
    ItemCliSetWorld(ItemCliWorld{});
    s_current = nullptr;
    s_sent = nullptr;
    CharModTest::TearDown();
}

void ItemTest::Recv(const TestGameMsg& msg) {
    const void* data = msg.Bytes().data();
    // The trade rows see only what the item rows don't take; a message neither takes fails the
    // test.
    if (!ItemProtoDispatch(data)) {
        ASSERT_TRUE(TradeCliDispatch(data));
    }
}

void ItemTest::Recv(std::initializer_list<uint32_t> words) {
    std::vector<uint32_t> msg(words);
    msg.resize(msg.size() + 4, 0);  // room a handler may read past the fields given
    if (!ItemProtoDispatch(msg.data())) {
        ASSERT_TRUE(TradeCliDispatch(msg.data()));
    }
}

void ItemTest::MakeItem(uint32_t id, uint32_t type, std::vector<uint32_t> codes, uint32_t flags, uint32_t value,
                        uint32_t quantity) {
    TestItemFull f;
    f.item = id;
    f.type = type;
    f.flags = flags;
    f.value = value;
    f.quantity = quantity;
    f.codes = std::move(codes);
    // The item is made by a received message, as in play, not by writing the client's state
    // directly.
    Recv(TestItemMsgFull(f));
}

void ItemTest::MakeInventory() {
    Recv(TestItemMsgInventory(1, 0));
    // After the inventory's id come the bag's kind (2 equipment, 1 carried, 4 storage), its index,
    // its id and its slot count.
    Recv(TestItemMsgBag(1, 2, 0, 50, 9, 0));
    Recv(TestItemMsgBag(1, 1, 0, 10, 4, 0));
    Recv(TestItemMsgBag(1, 1, 1, 11, 4, 0));
    Recv(TestItemMsgBag(1, 4, 8, 18, 10, 0));
}

void ItemTest::ListenAll() {
    // Payloads of up to four words; a broadcast without one is heard empty.
    auto words = [](unsigned n) {
        // Captures n by value, since the returned listener outlives this call.
        return [n](const void* data) {
            if (!data)
                return std::vector<uint32_t>{};
            const auto* p = static_cast<const uint32_t*>(data);
            return std::vector<uint32_t>(p, p + n);
        };
    };
    // Each count is the number of words the listener copies from a payload, so it must not exceed
    // what the broadcast carries.
    const std::pair<uint32_t, unsigned> sizes[] = {
        {ITEM_MSG_BAG_ATTACHED, 3}, {ITEM_MSG_BAG_COMPACTED, 2}, {ITEM_MSG_BAGS_SWAPPED, 3},
        {ITEM_MSG_BAG_DETACHED, 2}, {ITEM_MSG_BAG_RESIZED, 3},   {ITEM_MSG_SET_SELECTED, 2},
        {ITEM_MSG_VALUE_13B, 2},    {ITEM_MSG_SET_CHANGED, 2},   {ITEM_MSG_GOLD, 2},
        {ITEM_MSG_STORAGE_GOLD, 2}, {ITEM_MSG_ITEM_PUT, 4},      {ITEM_MSG_EQUIPPED, 4},
        {ITEM_MSG_SET_MASK, 3},     {ITEM_MSG_ITEM_TAKEN, 4},    {ITEM_MSG_UNEQUIPPED, 3},
        {ITEM_MSG_VALUE_135, 1},    {ITEM_MSG_PAIR_136, 2},      {ITEM_MSG_MARKET, 1},
        {ITEM_MSG_ITEM_15A, 1},     {ITEM_MSG_REPLACED, 1},      {ITEM_MSG_DELETED, 1},
        {ITEM_MSG_EQUIP_SPEC, 1},   {ITEM_MSG_SAME_ITEM, 1},     {ITEM_MSG_LIST_162, 5},
        {ITEM_MSG_EVENT_163, 0},    {ITEM_MSG_EVENT_164, 0},     {ITEM_MSG_EVENT_165, 0},
        {ITEM_MSG_VALUE_166, 1},    {ITEM_MSG_SKILL_TOME, 3},    {ITEM_MSG_CHANGED, 1},
        {ITEM_MSG_FILES_READY, 1},  {ITEM_MSG_LIST_169, 5},      {ITEM_MSG_PAIR_168, 2},
        {ITEM_MSG_EVENT_16A, 0},    {ITEM_MSG_EVENT_16B, 0},     {ITEM_MSG_VALUE_16C, 1},
        {0x10000102, 1}, {0x10000103, 1}, {0x10000160, 0}, {0x10000161, 0}, {0x10000162, 0},
        {0x10000163, 2}, {0x10000164, 0}, {0x10000165, 0}, {0x10000166, 0}, {0x10000167, 1},
        {0x10000168, 0}, {0x10000169, 0},
    };
    for (const auto& [msg, n] : sizes)
        Listen(msg, words(n));
}

std::u16string ItemTestWords(TextCodedString coded) {
    return coded ? std::u16string(coded, TextCodedLength(coded)) : std::u16string();
}
