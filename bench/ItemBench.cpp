// The item client's speed: item messages as the server sends them (full
// records with names, moves between bags, prices and gold; and moves and
// gold alone) decoded by the connection and applied by the item client,
// beside a plain switch loop that decodes the same bytes into an array of
// structs; and names built for
// 10,000 items beside snprintf of the same parts. Once the tables have grown
// a message should allocate nothing; the run counts the allocations per
// message ("allocs/msg").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "CharBench.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemName.h"
#include "Game/Item/ItemProto.h"

namespace {

std::atomic<uint64_t> s_allocations{0};

constexpr uint32_t ITEMS = 254;  // a bag holds at most 255 slots (a byte), one spare
constexpr uint32_t INVENTORY = 1, BAG_A = 10, BAG_B = 11;

struct Writer {
    std::vector<uint8_t> bytes;
    unsigned messages = 0;
    void U8(uint32_t v) { bytes.push_back(uint8_t(v)); }
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v);
        U16(v >> 16);
    }
    void Id(uint32_t id) {
        U16(id);
        ++messages;
    }
};

// The codes of item k: a prefix marker, a damage type, a bonus, a requirement.
std::vector<uint32_t> CodesOf(uint32_t k) {
    return {ItemCodeMakeValue(7, (k % 8) << 1), ItemCodeMake(587, k % 14, 0, ITEM_CODE_GROUP_END),
            ItemCodeMake(528, 0, 5 + k % 10, ITEM_CODE_GROUP_END), ItemCodeMake(633, 2, 9)};
}

void PutFull(Writer* w, uint32_t k) {
    w->Id(0x160);
    w->U32(k);           // item
    w->U32(500 + k);     // model file
    w->U8(2);            // type
    w->U8(0);
    w->U16(0);
    w->U16(0);
    w->U8(0);
    w->U32(0x1);         // flags
    w->U32(10 + k);      // value
    w->U32(k);           // definition
    w->U32(1 + k % 5);   // quantity
    w->U16(1);           // the base name: one value word
    w->U16(0x100 + 34036 % 0x7F00);
    const std::vector<uint32_t> codes = CodesOf(k);
    w->U8(uint32_t(codes.size()));
    for (uint32_t c : codes)
        w->U32(c);
}

void PutMove(Writer* w, uint32_t k, uint32_t bag) {
    w->Id(0x14a);
    w->U16(INVENTORY);
    w->U32(k);
    w->U16(bag);
    w->U8(k);
}

// Per item: its full record, a move there and back, a price and a gold change.
const Writer& Stream() {
    static Writer w;
    if (w.messages)
        return w;
    for (uint32_t k = 1; k <= ITEMS; ++k) {
        PutFull(&w, k);
        PutMove(&w, k, BAG_B);
        PutMove(&w, k, BAG_A);
        w.Id(0x154);
        w.U32(k);
        w.U32(100 * k);
        w.Id(0x13f);
        w.U16(INVENTORY);
        w.U32(1);
    }
    return w;
}

// Per item: a move there and back and a gold change; no names to rebuild.
const Writer& MoveStream() {
    static Writer w;
    if (w.messages)
        return w;
    for (uint32_t k = 1; k <= ITEMS; ++k) {
        PutMove(&w, k, BAG_B);
        PutMove(&w, k, BAG_A);
        w.Id(0x13f);
        w.U16(INVENTORY);
        w.U32(1);
    }
    return w;
}

// The setup the stream runs against: an inventory with two carried bags and
// the items in bag A.
void SetUpInventory(MsgConn* conn) {
    Writer w;
    w.Id(0x143);
    w.U16(INVENTORY);
    w.U8(0);
    for (uint32_t bag : {BAG_A, BAG_B}) {
        w.Id(0x13e);
        w.U16(INVENTORY);
        w.U8(1);
        w.U8(bag - BAG_A);
        w.U16(bag);
        w.U8(ITEMS + 1);
        w.U32(0);
    }
    for (uint32_t k = 1; k <= ITEMS; ++k) {
        PutFull(&w, k);
        w.Id(0x13d);
        w.U16(INVENTORY);
        w.U32(k);
        w.U16(BAG_A);
        w.U8(k);
    }
    MsgConnDispatchPlain(conn, w.bytes.data(), unsigned(w.bytes.size()), nullptr);
}

void RunApplied(benchmark::State& state, const Writer& s) {
    CharBenchRegisterModules();
    ItemCliReset();
    MsgConn* conn = CharBenchOpen();
    SetUpInventory(conn);
    // One pass grows every table and pool.
    MsgConnDispatchPlain(conn, s.bytes.data(), unsigned(s.bytes.size()), nullptr);
    TextRecycleBuffers();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = s_allocations.load();
        if (!MsgConnDispatchPlain(conn, s.bytes.data(), unsigned(s.bytes.size()), nullptr)) {
            state.SkipWithError("the stream did not decode");
            break;
        }
        allocations += s_allocations.load() - before;
        TextRecycleBuffers();
    }
    state.counters["allocs/msg"] = double(allocations) / double(state.iterations() * s.messages);
    state.SetItemsProcessed(state.iterations() * s.messages);
    if (ItemCliGetGold() == 0)
        state.SkipWithError("the messages were not applied");
    MsgConnClose(conn);
    ItemCliReset();
}

void BM_ItemMessagesApplied(benchmark::State& state) {
    RunApplied(state, Stream());
}

void BM_ItemMovesApplied(benchmark::State& state) {
    RunApplied(state, MoveStream());
}

// The peer: the same bytes decoded by a switch into an array of structs.
struct Plain {
    uint32_t id;
    uint32_t w[12];
    uint16_t name[64];
    uint32_t codes[64];
};

void RunSwitch(benchmark::State& state, const Writer& s) {
    std::vector<Plain> out(s.messages);
    for (auto _ : state) {
        const uint8_t* p = s.bytes.data();
        const uint8_t* end = p + s.bytes.size();
        unsigned n = 0;
        auto u8 = [&] { return uint32_t(*p++); };
        auto u16 = [&] {
            const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
            p += 2;
            return v;
        };
        auto u32 = [&] {
            uint32_t v;
            memcpy(&v, p, 4);
            p += 4;
            return v;
        };
        while (p < end) {
            Plain& m = out[n++];
            m.id = u16();
            switch (m.id) {
                case 0x160: {
                    m.w[0] = u32();
                    m.w[1] = u32();
                    m.w[2] = u8();
                    m.w[3] = u8();
                    m.w[4] = u16();
                    m.w[5] = u16();
                    m.w[6] = u8();
                    m.w[7] = u32();
                    m.w[8] = u32();
                    m.w[9] = u32();
                    m.w[10] = u32();
                    const uint32_t units = u16();
                    for (uint32_t i = 0; i < units; ++i)
                        m.name[i] = uint16_t(u16());
                    m.name[units] = 0;
                    m.w[11] = u8();
                    for (uint32_t i = 0; i < m.w[11]; ++i)
                        m.codes[i] = u32();
                    break;
                }
                case 0x14a:
                    m.w[0] = u16();
                    m.w[1] = u32();
                    m.w[2] = u16();
                    m.w[3] = u8();
                    break;
                case 0x154:
                    m.w[0] = u32();
                    m.w[1] = u32();
                    break;
                case 0x13f:
                    m.w[0] = u16();
                    m.w[1] = u32();
                    break;
                default: state.SkipWithError("unknown message"); return;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * s.messages);
}

void BM_ItemMessagesSwitch(benchmark::State& state) {
    RunSwitch(state, Stream());
}

void BM_ItemMovesSwitch(benchmark::State& state) {
    RunSwitch(state, MoveStream());
}

constexpr unsigned NAMES = 10000;

void BM_ItemNames(benchmark::State& state) {
    ItemClient::CItemName builder;
    TextBuffer base;
    const TextCodedString baseName = TextEncodeIdTo(&base, 34036);
    std::vector<std::vector<uint32_t>> codes(64);
    for (uint32_t k = 0; k < codes.size(); ++k) {
        codes[k] = {ItemCodeMakeValue(7, (k % 8) << 1), ItemCodeMake(528, 0, 5, ITEM_CODE_GROUP_END),
                    ItemCodeMakeValue(7, (k % 8) << 1 | 1), ItemCodeMake(528, 0, 6, ITEM_CODE_GROUP_END),
                    ITEM_CODE_TERMINATOR};
    }
    for (auto _ : state) {
        for (unsigned i = 0; i < NAMES; ++i) {
            ItemClient::ItemNameInput in;
            in.baseName = baseName;
            in.quantity = 1 + i % 3;
            in.type = 2;
            in.codes = codes[i % codes.size()].data();
            in.codeCount = unsigned(codes[i % codes.size()].size());
            TextCodedString name;
            builder.Build(in, &name, nullptr, nullptr);
            benchmark::DoNotOptimize(name);
        }
    }
    state.SetItemsProcessed(state.iterations() * NAMES);
}

void BM_ItemNamesSnprintf(benchmark::State& state) {
    static const char* const prefixes[] = {"Sundering", "Vampiric", "Zealous", "Furious",
                                           "Heavy",     "Fiery",    "Icy",     "Barbed"};
    char out[128];
    for (auto _ : state) {
        for (unsigned i = 0; i < NAMES; ++i) {
            const unsigned quantity = 1 + i % 3;
            if (quantity > 1)
                snprintf(out, sizeof(out), "%u %s %s of %s", quantity, prefixes[i % 8], "Sword", prefixes[(i + 3) % 8]);
            else
                snprintf(out, sizeof(out), "%s %s of %s", prefixes[i % 8], "Sword", prefixes[(i + 3) % 8]);
            benchmark::DoNotOptimize(out);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * NAMES);
}

BENCHMARK(BM_ItemMessagesApplied);
BENCHMARK(BM_ItemMessagesSwitch);
BENCHMARK(BM_ItemMovesApplied);
BENCHMARK(BM_ItemMovesSwitch);
BENCHMARK(BM_ItemNames);
BENCHMARK(BM_ItemNamesSnprintf);

}  // namespace

// Every allocation of the program is counted: glibc's allocator is reached
// through its own entry points.
extern "C" {
void* __libc_malloc(size_t bytes);
void* __libc_calloc(size_t count, size_t bytes);
void* __libc_realloc(void* block, size_t bytes);
void __libc_free(void* block);

void* malloc(size_t bytes) {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(bytes);
}
void* calloc(size_t count, size_t bytes) {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, bytes);
}
void* realloc(void* block, size_t bytes) {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, bytes);
}
void free(void* block) {
    __libc_free(block);
}
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_ItemMessagesApplied", "BM_ItemMessagesSwitch");
    reporter.PrintSpeedRatio("BM_ItemMovesApplied", "BM_ItemMovesSwitch");
    reporter.PrintSpeedRatio("BM_ItemNames", "BM_ItemNamesSnprintf");
    benchmark::Shutdown();
    return 0;
}
