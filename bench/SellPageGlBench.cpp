// The merchant's sell page with a full inventory on Mesa's software
// rasteriser (an off-screen OpenGL ES device) beside the same draws written
// directly with GL, in frames per second of the whole window:
//   hm: one UI frame (tick and render step) of the sell page filling a
//       1280 x 720 window, its inventory pane listing 80 carried items in
//       five bags and the 9 equipped ones (every group shown), a stack
//       chosen in the detail pane, with the kit's art, forms and texts;
//   gl: as many draws as the UI frame made, each a textured, blended quad
//       over a rectangle of the page's rows, with glViewport, glUniform*
//       and glDrawElements (as FrameGlBench does).
#include "BenchGl.h"
#include "BenchKitUi.h"
#include "BenchRatio.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnPages.h"
#include "Game/Ui/Game/Vendor/VnPrice.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kBags = 5, kPerBag = 16, kEquipped = 9;
constexpr uint32_t kFirstBag = 500, kFirstCarried = 1000, kFirstEquipped = 2000;
const char16_t* const kNames[] = {u"Lantern Oil",     u"Copper Charm",   u"Ashwood Shield", u"Fen Reed Arrows",
                                  u"Chipped Whetstone", u"Marsh Lily",   u"Tallow Candle",  u"Salted Eel"};

uint32_t s_draws;

void FillWorld(VnFakeWorld& w) {
    w.nameTextId = 8;  // the kit's English "%str1%"
    w.gold = 250000;
    for (uint32_t b = 0; b < kBags; ++b) {
        const uint32_t bag = kFirstBag + b;
        w.bagItems[b] = bag;
        w.items[bag].data.type = VN_ITEM_TYPE_BAG;
        w.items[bag].name = u"Travel Pack";
        w.prefs[VnBagTypeToPref(b)] = true;
        for (uint32_t i = 0; i < kPerBag; ++i) {
            const uint32_t id = kFirstCarried + b * kPerBag + i;
            VnFakeItem& item = w.items[id];
            item.data.type = 2;
            item.data.value = 5 + id % 40;
            item.name = kNames[id % std::size(kNames)];
            if (id % 3 == 0) {
                item.data.flags = VN_ITEM_FLAG_STACKABLE;
                item.quantity = 10 + id % 240;
            }
            w.bags[b].push_back(id);
        }
    }
    for (uint32_t slot = 0; slot < kEquipped; ++slot) {
        const uint32_t id = kFirstEquipped + slot;
        VnFakeItem& item = w.items[id];
        item.data.type = 2;
        item.data.value = 60;
        item.name = kNames[slot % std::size(kNames)];
        item.equipSlot = slot;
        w.equippedItems[slot] = id;
    }
}

// The peer's quads stand where the page's rows stand: a column of rows at
// the left of the window, then the detail pane's.
BenchGlRect RowRect(unsigned i, unsigned draws) {
    const unsigned rows = 36;
    const unsigned row = i * rows / (draws ? draws : 1);
    return {GLint(8 + (i % 4) * 150), GLint(8 + row * 19), 140, 18};
}

void RenderSellPage(benchmark::State& state) {
    BenchKitUi ui;
    std::string error;
    if (!ui.Start(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    VnFakeWorld world;
    FillWorld(world);
    const VendorService service{CHAR_TRANSACTION_SELL, 77, 0, 1, 1.0f, 0, nullptr};
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const FrameId page = FrameCreate(root, FRAME_STYLE_FILL_PARENT, 2, VnSellProc, uintptr_t(&service), nullptr);
    const FrameId pane = FrameGetChild(page, VN_SELL_CODE_INVENTORY);
    const FrameId equipped = FrameGetChild(FrameGetChild(pane, VN_INVENTORY_CODE_BAGS), VN_BAG_EQUIPPED);
    CtlBtnSetChecked(equipped, true);
    FrameNotify(equipped, CTL_BTN_NOTIFY_CHECKED, 0, nullptr);
    const FrameId stack = CtlFrameListGetItemFrameId(VnPlayerInventoryGetGroupList(pane, 0), kFirstCarried);
    if (!stack) {
        state.SkipWithError("the first bag's rows are not listed");
        FrameDestroy(root);
        return;
    }
    FrameNotify(stack, VN_ITEM_NOTIFY_CLICK, 0, nullptr);
    ui.Settle(2);
    BenchUiStep(ui.Device());
    s_draws = BenchUiCountDraws(ui.Device());
    for (auto _ : state)
        BenchUiStep(ui.Device());
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_draws);
    FrameDestroy(root);
}

void DrawDirect(benchmark::State& state) {
    const unsigned draws = s_draws ? s_draws : 400;
    BenchGlQuadPeer(state, kWidth, kHeight, draws, 16, 0xC0FFFFFF,
                    [draws](unsigned i, BenchGlQuadDraw* draw) { draw->rect = RowRect(i, draws); });
}

BENCHMARK(RenderSellPage)->Name("sell_page_89_items/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("sell_page_89_items/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("sell_page_89_items/hm/real_time", "sell_page_89_items/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
