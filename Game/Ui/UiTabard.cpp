// The tabard cache and control (see UiTabard.h).
#include "Game/Ui/UiTabard.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Hash.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Gr/GrTexture.h"
#include "Game/Ui/Controls/UiCtlInstance.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Shares one drawn cape material between the frames whose tabard keys are equal. A request and the
// frame's styles are packed into a key; acquiring the key finds or makes a counted entry and gives
// back its id, which the control keeps. The picture is drawn and made into a material when the id
// is first painted, not when it is acquired. Each acquire needs one matching release: the last one
// frees the material and the id, and a later tabard may then get the same id.
constexpr uint32_t kFirstSlots = 8;
constexpr uint32_t kMostSlots = 1024;
constexpr uint32_t kMaterialFlags = 0x20003E0;
// The cape picture is drawn upright, so its layers need no texture
// transform: the frames' usual layer flags.
constexpr uint32_t kLayerFlags = FRAME_IMAGE_LAYER_FLAGS | 0x12;
constexpr uint32_t kCapeTexOp = 7;
constexpr uint32_t kOverlayTexOp = 13;
constexpr uint32_t kOverlayTextureFlags = 16;
constexpr uint32_t kLayer = 5;

// A new entry starts with no references; UiTabardAcquire adds the first one once the entry is
// filed in both tables.
struct Entry {
    UiTabardKey key;
    uint32_t refCount = 0;
    uint32_t material = 0;  // 0 until first drawn
    uint32_t id = 0;
};

// Entries by key hash in slot lists that double up to kMostSlots, and by id
// in an array whose element 0 stays empty (id 0 means none); freed ids are
// handed out again before the array grows.
struct Cache {
    std::vector<std::vector<Entry*>> slots = std::vector<std::vector<Entry*>>(kFirstSlots);
    // Owns the entries. The slot lists hold plain pointers to them, which stay good when this
    // array grows because each entry is allocated on its own.
    std::vector<std::unique_ptr<Entry>> byId = std::vector<std::unique_ptr<Entry>>(1);
    std::vector<uint32_t> freeIds;
    uint32_t count = 0;
    uint32_t materialsBuilt = 0;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Hashes the key's raw bytes, so two keys meet in one slot only if their padding matches too;
// UiTabardMakeKey clears it for that reason.
uint32_t KeyHash(const UiTabardKey& key) {
    HashState hash;
    HashBytes(&hash, &key, sizeof(key));
    return hash.value;
}

// The slot depends on the current number of slots, so a reference from here must not be kept
// across Grow.
std::vector<Entry*>& Slot(Cache& cache, uint32_t hash) {
    return cache.slots[hash % cache.slots.size()];
}

// Doubles the slots once there are more entries than slots: the ninth entry takes 8 slots to 16.
// At kMostSlots it stops, and the lists just get longer. Entries are only refiled, so their ids
// and addresses stay the same.
void Grow(Cache& cache) {
    if (cache.count <= cache.slots.size() || cache.slots.size() >= kMostSlots)
        return;
    std::vector<std::vector<Entry*>> slots(std::min<size_t>(cache.slots.size() * 2, kMostSlots));
    for (const std::vector<Entry*>& slot : cache.slots)
        for (Entry* entry : slot)
            slots[KeyHash(entry->key) % slots.size()].push_back(entry);
    cache.slots.swap(slots);
}

Entry* Lookup(uint32_t tabardId) {
    Cache& cache = TheCache();
    if (tabardId == 0 || tabardId >= cache.byId.size() || !cache.byId[tabardId]) {
        LogWrite(LOG_ERROR, "UiTabard: tabard id %u is not in use", tabardId);
        return nullptr;
    }
    return cache.byId[tabardId].get();
}

// Draws the cape at 32 by 64 texels, or 16 by 32 for low resolution, and wraps it in a material.
// Without the two creation hooks it returns 0, which UiTabardGetMaterial takes as not built, so
// the next paint tries again.
uint32_t BuildMaterial(const UiTabardKey& key) {
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    if (!hooks.createImage || !hooks.createMaterial)
        return 0;
    const bool lowRes = (key.flags & UI_TABARD_KEY_LOW_RES) != 0;
    const uint32_t width = lowRes ? 16 : 32, height = width * 2;
    std::vector<uint32_t> texels(width * height);
    UiTabardDrawCape(key, width, height, texels.data());
    HGrTexture textures[2] = {hooks.createImage(texels.data(), width, height, 0), nullptr};
    uint32_t layers = 1;
    if ((key.flags & UI_TABARD_KEY_OVERLAY) && hooks.loadArt) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(UI_TABARD_OVERLAY_FILE, path);
        textures[1] = hooks.loadArt(path, kOverlayTextureFlags);
        // The second layer counts only if its art loaded; otherwise the material is made from the
        // cape alone.
        if (textures[1])
            layers = 2;
    }
    const uint32_t ops[2] = {kCapeTexOp, kOverlayTexOp};
    const uint32_t layerFlags[2] = {kLayerFlags, kLayerFlags};
    const uint32_t material = hooks.createMaterial(layers, textures, ops, layerFlags, kMaterialFlags, 0, 0);
    for (HGrTexture texture : textures)
        if (texture)
            HandleClose(HandleRecOf(texture));  // the material holds them
    ++TheCache().materialsBuilt;
    return material;
}

// Gives up the material only; the caller unlinks and destroys the entry. An entry that was never
// painted has none to release.
void FreeEntry(Entry* entry) {
    if (entry->material) {
        const FrameTextureHooks& hooks = FrameTextureHooksGet();
        if (hooks.releaseMaterial)
            hooks.releaseMaterial(entry->material);
        entry->material = 0;
    }
}

class Tabard : public UiCtlInstance {
public:
    ~Tabard() override {
        if (m_tabardId)
            UiTabardRelease(m_tabardId);
    }
    void OnCreate(void* data) override {
        // The own-guild style wins over a request passed at creation. If the guild has no cape
        // yet, the id stays 0 and nothing is painted until a guild message brings one.
        if (FrameTestStyles(m_frameId, UI_TABARD_STYLE_OWN_GUILD)) {
            FrameRegisterMsg(m_frameId, GUILD_MSG_DATA);
            ShowOwnGuild();
        } else if (const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0) {
            Set(*reinterpret_cast<const UiTabardRequest*>(param));
        }
        FrameSetMouseFlags(m_frameId, 0, 0xFFFFFFFF);
    }
    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void* out, int32_t* result) override {
        (void)out;
        *result = 0;
        if (hdr.msgId == UI_TABARD_MSG_SET) {
            // A set message without data keeps the current tabard but still counts as handled.
            if (data)
                Set(*static_cast<const UiTabardRequest*>(data));
            *result = 1;
            return true;
        }
        if (hdr.msgId == GUILD_MSG_DATA) {
            ShowOwnGuild();
            return true;
        }
        if (hdr.msgId == kMsgGetId) {
            *static_cast<uint32_t*>(out) = m_tabardId;
            *result = 1;
            return true;
        }
        return false;
    }
    void OnPaintNonclient(void* data) override {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        // Paints only when the repaint asks for layer 5, which is bit 0x20 of the mask.
        if (!rec || !m_tabardId || !(rec->layers & (1u << kLayer)))
            return;
        const uint32_t material = UiTabardGetMaterial(m_tabardId);
        FrameAddMaterialModel(m_frameId, UiTabardQuadRect(rec->width, rec->height), material, {0, 0}, {1, 1}, kLayer,
                              nullptr);
    }
    void OnMeasure(void* data) override {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired)
            return;
        const MathVec2 size = UiTabardMeasure(rec->availableWidth, rec->availableHeight);
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
    }

    static constexpr uint32_t kMsgGetId = 0x7D180000;  // out: uint32_t

private:
    // With no cape to show, the tabard set before stays.
    void ShowOwnGuild() {
        if (const GuildCape* cape = GuildCliGetCape(0))
            Set({0, cape});
    }
    // Acquiring before releasing keeps a shared entry alive when the key
    // does not change.
    void Set(const UiTabardRequest& request) {
        // The frame's styles are read anew on each set, so the overlay and resolution flags follow
        // the styles of that moment.
        const uint32_t id = UiTabardAcquire(UiTabardMakeKey(request, FrameTestStyles(m_frameId, 0xFFFFFFFF)));
        if (m_tabardId)
            UiTabardRelease(m_tabardId);
        m_tabardId = id;
        FrameInvalidate(m_frameId);
    }
    uint32_t m_tabardId = 0;
};

// The cape record names its colours by index into the guild colour table.
constexpr uint32_t kCapeColors[16] = {
    0xFFF0F0F0, 0xFF202020, 0xFF1C2A5A, 0xFF2E6FB8, 0xFF8C1C1C, 0xFFD04020, 0xFF1E5A2A, 0xFF58A040,
    0xFF5A2A78, 0xFF9A60C0, 0xFF6A4A2A, 0xFFD4AF37, 0xFF808080, 0xFFC0C0C0, 0xFF20707A, 0xFFE0A0B0,
};

}  // namespace

UiTabardKey UiTabardMakeKey(const UiTabardRequest& request, uint32_t frameStyles) {
    UiTabardKey key;
    // Clears the padding as well as the fields, because keys are hashed and compared as raw bytes.
    memset(&key, 0, sizeof(key));
    if (request.cape)
        key.cape = *request.cape;
    else
        key.flags |= UI_TABARD_KEY_NO_CAPE;
    if (frameStyles & UI_TABARD_STYLE_OVERLAY)
        key.flags |= UI_TABARD_KEY_OVERLAY;
    if (frameStyles & UI_TABARD_STYLE_LOW_RES)
        key.flags |= UI_TABARD_KEY_LOW_RES;
    key.firstWord = request.firstWord;
    return key;
}

// Returns the id of an equal key with one more reference, or files a new entry. The caller owes
// one UiTabardRelease for each call.
uint32_t UiTabardAcquire(const UiTabardKey& key) {
    Cache& cache = TheCache();
    const uint32_t hash = KeyHash(key);
    for (Entry* entry : Slot(cache, hash)) {
        if (memcmp(&entry->key, &key, sizeof(key)) == 0) {
            ++entry->refCount;
            return entry->id;
        }
    }
    auto entry = std::make_unique<Entry>();
    entry->key = key;
    Entry* raw = entry.get();
    // The id freed last is reused first, so an id must not be used after its final release: it may
    // already name another tabard.
    if (!cache.freeIds.empty()) {
        raw->id = cache.freeIds.back();
        cache.freeIds.pop_back();
        cache.byId[raw->id] = std::move(entry);
    } else {
        raw->id = uint32_t(cache.byId.size());
        cache.byId.push_back(std::move(entry));
    }
    Slot(cache, hash).push_back(raw);
    ++cache.count;
    // Runs after the new entry is in its slot, so that the entry is refiled with the others.
    Grow(cache);
    ++raw->refCount;
    return raw->id;
}

void UiTabardRelease(uint32_t tabardId) {
    Entry* entry = Lookup(tabardId);
    if (!entry)
        return;
    ASSERTMSG(entry->refCount, "m_refCount");
    if (--entry->refCount)
        return;
    Cache& cache = TheCache();
    // The slot is found from the key, so this has to come before the entry is destroyed at the
    // end.
    std::vector<Entry*>& slot = Slot(cache, KeyHash(entry->key));
    slot.erase(std::find(slot.begin(), slot.end(), entry));
    FreeEntry(entry);
    --cache.count;
    cache.freeIds.push_back(tabardId);
    cache.byId[tabardId].reset();
}

uint32_t UiTabardGetMaterial(uint32_t tabardId) {
    ASSERTMSG(tabardId, "m_tabardId");
    Entry* entry = Lookup(tabardId);
    if (!entry)
        return 0;
    if (!entry->material)
        entry->material = BuildMaterial(entry->key);
    return entry->material;
}

uint32_t UiTabardGetEntryCount() {
    return TheCache().count;
}

// Unlike Lookup, an unused id gives 0 here without an error in the log.
uint32_t UiTabardGetRefCount(uint32_t tabardId) {
    Cache& cache = TheCache();
    if (tabardId == 0 || tabardId >= cache.byId.size() || !cache.byId[tabardId])
        return 0;
    return cache.byId[tabardId]->refCount;
}

uint32_t UiTabardGetMaterialsBuilt() {
    return TheCache().materialsBuilt;
}

// The class messages are answered here and do not reach the control instance.
int32_t UiTabardProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER:
    case FRAME_MSG_CLASS_UNREGISTER:
        return 0;
    default:
        return UiCtlInstanceProc<Tabard>(hdr, data, out);
    }
}

uint32_t UiTabardGetId(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    // Stays 0 if the frame does not answer the message.
    uint32_t id = 0;
    FrameSend(frameId, Tabard::kMsgGetId, nullptr, &id);
    return id;
}

// The largest centred rectangle twice as high as it is wide. A 100 by 100 box gives x from 25 to
// 75 at full height; a 100 by 400 box gives full width and y from 100 to 300.
MathRect UiTabardQuadRect(float w, float h) {
    if (w <= 0 || h <= 0)
        return {0, 0, 0, 0};
    const float r = w / h;
    const float wf = r <= 0.5f ? 1.0f : 0.5f / r;
    const float hf = r <= 0.5f ? 2.0f * r : 1.0f;
    const float x0 = w * (1 - wf) / 2, y0 = h * (1 - hf) / 2;
    return {x0, y0, x0 + w * wf, y0 + h * hf};
}

// Takes the available width up to the maximum and twice that as height. If the height is short,
// the width shrinks with it: a width of 50 wants 100, so a height of 60 gives 30 by 60.
MathVec2 UiTabardMeasure(float w, float h) {
    const float a = w < UI_TABARD_MAX_WIDTH ? w : UI_TABARD_MAX_WIDTH;
    const float b = 2 * a;
    if (h >= b || b <= 0)
        return {a, b};
    return {h / b * a, h};
}

void UiTabardDrawCape(const UiTabardKey& key, uint32_t width, uint32_t height, uint32_t texels[]) {
    if (key.flags & UI_TABARD_KEY_NO_CAPE) {
        // A plain grey cape.
        std::fill(texels, texels + width * height, 0xFF808080u);
        return;
    }
    const GuildCape& cape = key.cape;
    const uint32_t background = UiTabardCapeColor(cape.backgroundColor), trim = UiTabardCapeColor(cape.trimColor);
    const uint32_t emblem = UiTabardCapeColor(cape.emblemColor);
    // The trim style sets the border's thickness, the background style
    // splits the body into halves of two shades, the emblem sits in the
    // middle as a diamond whose size follows the emblem's number.
    const uint32_t border = 1 + cape.trimStyle % 3;
    // At width 32 the radius runs from 8 to 12, at width 16 from 4 to 6, so the emblem keeps about
    // the same share of the cape.
    const uint32_t radius = width / 4 + cape.emblem % (width / 8 + 1);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t c = background;
            if ((cape.backgroundStyle & 1) && x >= width / 2)
                c = (background & 0xFF000000u) | ((background >> 1) & 0x7F7F7F);
            const int32_t dx = int32_t(x) - int32_t(width / 2), dy = int32_t(y) - int32_t(height / 2);
            if (uint32_t(std::abs(dx) + std::abs(dy)) <= radius)
                c = emblem;
            // Tested last so that the trim covers both the body and the emblem.
            if (x < border || y < border || x + border >= width || y + border >= height)
                c = trim;
            texels[y * width + x] = c;
        }
    }
}

// Indexes past the table wrap round: 18 gives the colour at 2.
uint32_t UiTabardCapeColor(uint32_t index) {
    return kCapeColors[index % 16];
}
