// The composite fuzz target's steps (see CpsFuzzTestUtil.h).
#include "Game/Composite/CpsFuzzTestUtil.h"

#include <algorithm>
#include <array>
#include <map>

#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrTexture.h"
#include "Game/Composite/CpsApi.h"
#include "Game/Composite/CpsBase.h"
#include "Game/Composite/CpsModelOpsTestUtil.h"
#include "Game/Composite/CpsUiTexture.h"
#include "Game/Composite/Data/CpsData.h"
#include "Game/Const/ConstItem.h"

namespace {

constexpr unsigned kHandles = 4;
constexpr unsigned kItems = 16;
constexpr unsigned kSteps = 2048;
constexpr size_t kGeometryMax = 16;  // the longest geometry list a composite makes

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_p(data), m_end(data + size) {}
    bool Done() const { return m_p >= m_end; }
    uint8_t U8() { return m_p < m_end ? *m_p++ : 0; }
    uint16_t U16() {
        const uint16_t lo = U8();
        return uint16_t(lo | (U8() << 8));
    }
    uint32_t U32() {
        const uint32_t lo = U16();
        return lo | (uint32_t(U16()) << 16);
    }
    const uint8_t* Take(size_t* n) {
        *n = std::min(*n, size_t(m_end - m_p));
        const uint8_t* at = m_p;
        m_p += *n;
        return at;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

// The item client's records as the server filled them, keyed by item id.
std::array<ItemData, kItems> s_items;
const ItemData* FuzzItem(uint32_t itemId) {
    return itemId && itemId <= kItems ? &s_items[itemId - 1] : nullptr;
}

struct Held {
    HComposite composite = nullptr;
    bool player = false;
    HModel model = nullptr;
};

void Close(Held* h) {
    if (h->model)
        TestCompositeRecordingOps().close(h->model);
    if (h->composite)
        HandleClose(HandleRecOf(h->composite));
    *h = Held{};
}

HCompositePlayer AsPlayer(const Held& h) {
    // A monster passed as a player handle is refused by the lookup; let the
    // input try it now and then.
    return reinterpret_cast<HCompositePlayer>(h.composite);
}

// Item ids of the steps: 0 (none), a record, or one the item client lacks.
uint32_t ItemIdOf(uint8_t v) {
    return v % (kItems + 2);
}

// A composite id: a small one, mostly inside the file's table, or any.
uint32_t CompositeIdOf(Input* in) {
    const uint16_t v = in->U16();
    unsigned count = 0;
    CompositeDataGetItems(&count);
    return (v & 0x8000) || !count ? v : v % (count + 2);
}

bool Step(Input* in, std::array<Held, kHandles>* held, TestCompositeRecorder* rec) {
    const uint8_t op = in->U8();
    Held& h = (*held)[in->U8() % kHandles];
    switch (op % 22) {
    case 0: {  // a player from an appearance word
        Close(&h);
        const uint32_t flags = in->U8() & 0x7;
        const uint32_t resolution = in->U8() & 1;
        float scale = 0;
        h.composite = CompositeOf(CompositeCreatePlayer(flags, resolution, in->U32(), {0, 0, 0}, &h.model, &scale));
        h.player = true;
        break;
    }
    case 1: {  // a monster from a skeleton and a composite id
        Close(&h);
        const uint32_t skeleton = 0x640000 + in->U8();
        h.composite = CompositeCreateMonster(skeleton, CompositeIdOf(in), {0, 0, 0}, &h.model, nullptr);
        break;
    }
    case 2:
        Close(&h);
        break;
    case 3: {  // equipment from the server: the slot unchecked
        const unsigned slot = in->U8() % 12;
        const uint32_t item = ItemIdOf(in->U8());
        CompositeSetEquipSlot(h.composite, slot, item, in->U16());
        break;
    }
    case 4: {
        const uint32_t id = CompositeIdOf(in);
        const uint32_t colour = in->U16();
        CompositeSetItem(AsPlayer(h), id, colour, in->U8());
        break;
    }
    case 5: {
        float scale = 0;
        CompositeSetAppearance(AsPlayer(h), in->U32(), &scale);
        break;
    }
    case 6: {
        const uint32_t baseShow = in->U16(), baseHide = in->U16(), itemShow = in->U16();
        CompositeSetVisibility(AsPlayer(h), baseShow, baseHide, itemShow, in->U16());
        break;
    }
    case 7:
        CompositeSetTabard(AsPlayer(h), nullptr, in->U8());
        break;
    case 8:
        CompositeSetTeamColor(AsPlayer(h), in->U8());
        break;
    case 9:
        CompositeClearTabard(AsPlayer(h));
        break;
    case 10:
        CompositeClearItems(AsPlayer(h));
        break;
    case 11:
        CompositeUpdate();
        break;
    case 12:
        CompositeSetCurrent(in->U8() & 1 ? AsPlayer(h) : nullptr);
        break;
    case 13: {  // an item record from the server
        ItemData& item = s_items[in->U8() % kItems];
        const uint8_t kind = in->U8();
        item.fileId = kind & 1 ? CompositeIdOf(in) : 0x800000 + in->U8();
        item.type = in->U8();
        item.dyeParam = in->U8();
        item.dyeColor = in->U16();
        item.flags = (kind & 1 ? uint32_t(ITEM_FLAG_COMPOSITE) : 0u) | (kind & 2 ? ITEM_FLAG_NEW_COLOR : 0u) |
                     (kind & 4 ? uint32_t(ITEM_FLAG_TWO_HANDED) : 0u);
        break;
    }
    case 14:
        CompositeRefreshItem(ItemIdOf(in->U8()));
        break;
    case 15:  // a link model's file arrives in the archive
        rec->files.insert(0x800000 + in->U8());
        break;
    case 16: {
        CompositeSummary summary;
        CompositeGetSummary(in->U8() & 1 ? h.composite : nullptr, &summary);
        if (summary.count > COMPOSITE_SUMMARY_PIECES)
            return false;
        break;
    }
    case 17: {
        const unsigned slot = in->U8() % 12;
        CompositeGetSlotItem(h.composite, slot);
        CompositeGetItemClassFlags(h.composite, slot);
        if (HModel model = CompositeGetSlotModel(h.composite, slot, in->U8() & 1))
            TestCompositeRecordingOps().close(model);
        if (HModel model = CompositeGetModel(h.composite))
            TestCompositeRecordingOps().close(model);
        break;
    }
    case 18: {
        const uint32_t id = CompositeIdOf(in);
        CompositeGetType(id);
        CompositeIsItem(id);
        CompositeMatches(id, in->U8() % 12, in->U8() % 21);
        CompositeGetGeometry(id);
        unsigned count = 0;
        CompositeGetBaseList(in->U8() % 21, in->U8() % 4, in->U8() % 12, &count);
        const uint32_t ids[2] = {id, CompositeIdOf(in)};
        std::vector<uint32_t> files;
        CompositeEnumFiles(2, ids, &files);
        break;
    }
    case 19: {
        std::vector<uint32_t> files;
        CompositeEnumAllFiles(&files);
        break;
    }
    case 20: {  // an item icon: a composite id or a model file, with a dye
        const uint8_t kind = in->U8();
        HGrTexture texture = nullptr;
        if (kind & 1)
            texture = CompositeLoadItemUiTexture(ItemIdOf(in->U8()));
        else if (kind & 2)
            texture = CompositeLoadUiTextureDyed(CompositeIdOf(in), ITEM_FLAG_COMPOSITE, in->U16(), in->U8());
        else
            texture = CompositeLoadUiTexture(0x800000 + in->U8(), 0);
        if (texture)
            GrTextureClose(texture);
        break;
    }
    case 21: {  // an item lying on the ground: the model of its piece alone
        if (HModel model = CompositeCreateItemModel(ItemIdOf(in->U8()), {0, 0, 0}))
            TestCompositeRecordingOps().close(model);
        break;
    }
    }
    return true;
}

}  // namespace

std::vector<uint8_t> CompositeFuzzInput(const std::vector<uint8_t>& file, const std::vector<uint8_t>& steps) {
    const size_t n = std::min(file.size(), size_t(0xFFFF));
    std::vector<uint8_t> out = {uint8_t(n), uint8_t(n >> 8)};
    out.insert(out.end(), file.begin(), file.begin() + ptrdiff_t(n));
    out.insert(out.end(), steps.begin(), steps.end());
    return out;
}

bool CompositeDataFuzzOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    size_t fileBytes = in.U16();
    const uint8_t* file = in.Take(&fileBytes);
    // A file that does not parse leaves the tables empty: composites are
    // then made without figures, which the steps exercise too.
    CompositeDataParse(file, fileBytes, nullptr);

    TestCompositeRecorder rec;
    TestCompositeRecorderInstall(&rec);
    s_items = {};
    CompositeSetItemSource(FuzzItem);
    CompositeSetFileRequester([](uint32_t) {});
    LogQueue* log = LogQueueCreate(0);  // hostile input is logged; keep it off the output

    std::array<Held, kHandles> held;
    bool ok = true;
    for (unsigned i = 0; ok && i < kSteps && !in.Done(); ++i) {
        ok = Step(&in, &held, &rec);
        for (const std::vector<uint32_t>& list : rec.combines)
            ok = ok && list.size() <= kGeometryMax;
        rec.combines.clear();
        ok = ok && rec.strayCalls == 0;
    }
    CompositeUpdate();
    for (Held& h : held)
        Close(&h);
    CompositeReset();
    ok = ok && rec.strayCalls == 0 && rec.models.empty() && CIComposite::All().empty();

    LogQueueDestroy(log);
    CompositeSetFileRequester(nullptr);
    CompositeSetItemSource(nullptr);
    TestCompositeRecorderInstall(nullptr);
    return ok;
}
