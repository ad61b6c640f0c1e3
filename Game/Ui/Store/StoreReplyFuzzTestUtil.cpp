// The store's fuzz target's steps (see StoreReplyFuzzTestUtil.h).
#include "Game/Ui/Store/StoreReplyFuzzTestUtil.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"       // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Store/StoreFile.h"
#include "Game/Ui/Store/StoreFrame.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreNav.h"
#include "Game/Ui/Store/StoreShopCart.h"
#include "Game/Ui/Store/StoreState.h"
#include "Game/Ui/UiMsg.h"
// Last: its text layout call shares a name the drawing parts use as a type.
#include "Engine/Frame/FrameText.h"

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Turns the input bytes into values. Reading past the end gives zeros, so an input of any length,
// even an empty one, decodes to something.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint32_t Byte() { return at < end ? *at++ : 0; }
    // The first byte is the lowest: 0x34 then 0x12 read with two bytes gives 0x1234. More than
    // four bytes would shift a 32-bit value too far.
    uint32_t Int(unsigned bytes) {
        uint32_t v = 0;
        for (unsigned i = 0; i < bytes; ++i)
            v |= Byte() << (8 * i);
        return v;
    }
    bool More() const { return at < end; }
    // Mostly small values, now and then anything.
    uint32_t Small(uint32_t range) { return Byte() & 0x80 ? Int(4) : Byte() % range; }
    float Price() {
        // Half of the selector values give an ordinary price; the other four give the kinds
        // SetPrices has to turn into zero or cope with.
        switch (Byte() % 8) {
            case 0: return std::numeric_limits<float>::quiet_NaN();
            case 1: return std::numeric_limits<float>::infinity();
            case 2: return -float(Byte());
            case 3: {
                const uint32_t bits = Int(4);
                float f;
                // Copying the bits, rather than casting the pointer, is the defined way to make
                // any float pattern, NaNs and tiny values included.
                memcpy(&f, &bits, 4);
                return f;
            }
            default: return float(Byte()) + float(Byte() % 100) / 100;
        }
    }
};

// Files open and load at once; their notice reaches the frames.
class ReadySource final : public StoreFileSource {
public:
    void RequestDownload(uint32_t) override {}
    // The handle is a mere token that nothing here dereferences; adding one keeps file 0 from
    // giving a null handle.
    HFile Open(uint32_t fileId) override { return reinterpret_cast<HFile>(uintptr_t(fileId) + 1); }
    bool IsLoaded(HFile) override { return true; }
    void Close(HFile) override {}
    void BroadcastReady(uint32_t fileId) override {
        FrameBroadcast(STORE_MSG_FILE_READY, reinterpret_cast<void*>(uintptr_t(fileId)), nullptr);
    }
};

// Requests go nowhere, so the replies the store sees are the ones Step posts, in whatever order
// the input asks.
constexpr StoreShop kQuietShop = {
    [] {}, [] {}, [](uint32_t, const uint32_t*, const uint32_t*, uint32_t) {}, [] {},
};

// The stated length is separate from the data, so a caller can pass fewer bytes than the record
// has to imitate a reply cut short.
void Post(uint32_t code, const void* data, uint32_t bytes) {
    FrameAppEventRec event = {code, 0, bytes, data};
    FrameBroadcastSys(FRAME_MSG_APP_EVENT, &event, nullptr);
}

// The pointer starts null and is filled by whichever frame answers, so callers check it before
// use.
CShopCart* Cart() {
    CShopCart* cart = nullptr;
    FrameBroadcast(STORE_MSG_GET_CART, nullptr, &cart);
    return cart;
}

// Some frame of the store's tree, by a path of child codes.
FrameId Pick(FrameId store, Reader& in) {
    // Takes a first child by code 0 to 27, then goes down up to three levels. A missing first
    // child gives 0; a missing deeper one leaves the frame reached so far.
    FrameId frame = FrameGetChild(store, in.Byte() % 28);
    for (unsigned depth = in.Byte() % 4; frame && depth; --depth) {
        const FrameId child = FrameGetChild(frame, in.Byte() % 17);
        if (!child)
            break;
        frame = child;
    }
    return frame;
}

void Step(uint32_t kind, Reader& in, FrameId store) {
    switch (kind) {
        case 0: {  // init reply
            // Mostly accepted, so the store gets on to its pages.
            const uint32_t error = in.Byte() % 4 ? 0 : in.Byte() % 2 ? 11 : in.Small(200);
            // One time in eight the length is only 0 to 3 bytes, too short for the error code it
            // should carry.
            Post(NET_EVENT_SHOP_INIT, &error, in.Byte() % 8 ? 4 : in.Byte() % 4);
            break;
        }
        case 1: {  // catalogue reply
            auto reply = std::make_unique<NetShopCatalog>();
            reply->error = in.Byte() % 4 == 0 ? in.Small(200) : 0;
            reply->currency = in.Byte() % 8 ? in.Byte() % 4 : in.Small(8);
            reply->discount = in.Byte() % 8 ? in.Byte() % 4 : in.Small(8);
            // Usually 0 to 78, the counts SetPrices accepts; now and then a larger one, to reach
            // its refusal.
            reply->count = in.Byte() % 8 ? in.Byte() % 79 : in.Small(200);
            // The count may exceed the arrays, so the filling has its own bound, while the count
            // itself is sent as drawn.
            for (uint32_t i = 0; i < NET_CATALOG_ITEMS && i < reply->count && in.More(); ++i) {
                reply->items[i] = in.Small(80);
                for (unsigned g = 0; g < 12; ++g)
                    reply->groups[g][i] = in.Price();
            }
            const uint32_t bytes = in.Byte() % 16 ? uint32_t(sizeof(NetShopCatalog)) : in.Int(2);
            // The length is capped at the record's size, so it never claims more bytes than were
            // allocated.
            Post(NET_EVENT_SHOP_CATALOG, reply.get(), std::min<uint32_t>(bytes, sizeof(NetShopCatalog)));
            break;
        }
        case 2: {  // checkout reply
            StoreCheckoutReply reply = {};
            reply.error = in.Byte() % 3 == 0 ? in.Small(200) : 0;
            reply.status = in.Small(2000);
            reply.currency = in.Small(6);
            reply.number = in.Int(4);
            for (float& amount : reply.amounts)
                amount = in.Price();
            Post(NET_EVENT_SHOP_CHECKOUT, &reply, in.Byte() % 16 ? sizeof reply : in.Byte() % 36);
            break;
        }
        case 3: {  // the pages add what the cart allows
            CShopCart* cart = Cart();
            // The range reaches eight past the catalogue, and those draws are dropped. CanAdd is
            // asked first because AddItem does not check the offer rules itself.
            const uint32_t index = in.Small(CONST_STORE_OFFERS + 8);
            if (cart && index < CONST_STORE_OFFERS && cart->CanAdd(index) == CART_ADD_OK)
                cart->AddItem(index);
            break;
        }
        case 4: {  // remove or set a quantity of an item in the cart
            CShopCart* cart = Cart();
            if (!cart || cart->Entries().empty())
                break;
            // The index comes from an existing entry because RemoveItem and SetQuantity assert
            // that the item is in the cart.
            const uint32_t index = cart->Entries()[in.Byte() % cart->Entries().size()].record->index;
            if (in.Byte() % 2)
                cart->RemoveItem(index);
            else
                cart->SetQuantity(index, in.Small(300));
            break;
        }
        case 5:
            if (CShopCart* cart = Cart())
                cart->Clear();
            break;
        case 6: {
            FrameTextReloadRec reload = {};
            FrameBroadcastSys(FRAME_MSG_TEXT_RELOAD, &reload, nullptr);
            break;
        }
        case 7: {
            uint32_t leave[2] = {in.Byte(), in.Byte()};
            FrameBroadcast(UI_MSG_GAME_LEAVE, leave, nullptr);
            break;
        }
        case 8: {  // a click or any notification of some control
            if (const FrameId frame = Pick(store, in)) {
                const uint32_t kIds[] = {7, 8, 84, 85, 86, 9, 10};
                FrameNotify(frame, kIds[in.Byte() % 7], in.Small(4), nullptr);
            }
            break;
        }
        case 9: {  // the store's own requests
            const uint32_t kMsgs[] = {STORE_MSG_SET_CATEGORY, STORE_MSG_ITEM_SHOW_DETAILS, STORE_MSG_SHOW_PROMOTION,
                                      STORE_MSG_CATEGORY_CHANGED};
            const uint32_t msg = kMsgs[in.Byte() % 4];
            // Categories are 0 and 1 (2 none), items 0 to 99; now and then anything.
            const uint32_t value = msg == STORE_MSG_ITEM_SHOW_DETAILS ? in.Small(110) : in.Byte() % 8 ? in.Byte() % 3 : in.Small(8);
            FrameBroadcast(msg, reinterpret_cast<void*>(uintptr_t(value)), nullptr);
            break;
        }
        case 10: {
            FramePrepareRec prepare = {float(in.Byte()) / 64};
            FrameBroadcastSys(FRAME_MSG_PREPARE, &prepare, nullptr);
            break;
        }
        // The caller draws kinds 0 to 11, so kind 11 lands here and moves time on by up to 699 or,
        // now and then, by any amount.
        default:
            FrameTimerTick(float(in.Small(700)));
            break;
    }
}

}  // namespace

bool StoreReplyFuzzOneInput(const uint8_t* data, size_t size) {
    // A static's initializer runs once per process, so the installs are not repeated when many
    // inputs run in one process.
    static const bool installed = [] {
        FrameInputInstall();
        FrameDrawRegister();
        FrameTextInstall();
        return true;
    }();
    (void)installed;
    // The source lives on this stack frame, which is why the global pointer to it is cleared
    // before returning.
    ReadySource source;
    StoreFileSetSource(&source);
    StoreFrameSetShop(&kQuietShop);
    FrameRootCreate();
    FrameApplyScreenSize(1280, 720, 1);
    Reader in = {data, data + size};
    const FrameId host = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    FrameSetRect(host, {0, 0}, {1024, 768});
    // Braced initializers are evaluated left to right, so the first nine bytes go to the record
    // and the steps read what follows.
    StoreCreateRecord record = {in.Int(4), in.Int(4), in.Byte() % 2};
    const FrameId store = FrameCreate(host, 0, 4, StoreFrameProc, reinterpret_cast<uintptr_t>(&record), u"Store");
    bool ok = true;
    // The cap bounds the time one input can take. An input with nothing left after the record runs
    // no steps, but the store is still created and destroyed.
    for (int steps = 0; steps < 300 && in.More(); ++steps) {
        Step(in.Byte() % 12, in, store);
        TextRecycleBuffers();
        // Checked after each step, as any of them may change the cart. A failure is remembered and
        // the remaining steps still run.
        if (const CShopCart* cart = Cart(); cart && cart->Currency() >= STORE_CURRENCIES)
            ok = false;
    }
    // The frames go while the shop and the file source are still set, since their teardown may use
    // them; the resets after it keep one input's state out of the next.
    FrameDestroy(host);
    FrameRootDestroy();
    FrameReleaseDeadIds();
    FrameKbReset();
    FrameMouseReset();
    TextRecycleBuffers();
    StoreFrameSetShop(nullptr);
    StoreFileSetSource(nullptr);
    return ok;
}
