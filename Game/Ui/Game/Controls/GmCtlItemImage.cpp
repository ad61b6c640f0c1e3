// The item image (see GmCtlItemImage.h). The drawing is worked out as
// records first (GmCtlItemImageBuildDraw), then each record becomes one quad
// of its art, so the layout is tested without a renderer.
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTexture.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiIcon.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/GmTipItem.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws an item slot from up to ten quads: background, icon, overlay, key, marker or badge, and
// digits. GmCtlItemImageProc keeps one CItemImage in the frame's param and turns messages into
// calls on it; the functions at the end wrap those messages. Setters store state and invalidate,
// then Paint passes State to GmCtlItemImageBuildDraw and adds models for the drawn records. While
// an icon is not ready, a child placeholder polls for it and then notifies the image, which
// fetches the icon again. The icon source and the rarity override are shared by the images.
constexpr float kScale = 1.1111112f;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// Replaces the alpha byte of a rarity colour: 0xffffd232 becomes 0x70ffd232, about 44 percent
// opaque.
constexpr uint32_t kTintAlpha = 0x70000000;
constexpr uint32_t kPrefShowRarity = 88;
constexpr uint32_t kTipStyles = 4096;
constexpr uint32_t kTexOp = 7;
constexpr uint32_t kIconLayerFlags = 0x192;
constexpr uint32_t kIconMaterialFlags = 0x20003E0;
constexpr float kPlaceholderPeriod = 0.1f;
constexpr float kPlaceholderFade = 0.75f;
constexpr uint32_t kPlaceholderTimer = 0;

// These index kQuads, kArt and the draw's models alike, so the order must match in all three.
// M_DIGIT comes last because the digits take four entries from there on.
enum : uint32_t {
    M_BACKGROUND = 0,
    M_KEY = 1,
    M_ICON = 2,
    M_OVERLAY = 3,
    M_BADGE = 4,
    M_MARKER = 5,
    M_DIGIT = 6,
};

// The quads in unit space (x0, y0, x1, y1), y growing upwards.
const MathRect kQuads[GM_CTL_ITEM_MODELS] = {
    {0, 0, 0.734375f, 1},
    {0.34375f, -0.03125f, 0.84375f, 0.46875f},
    {0, 0, 0.8125f, 1},
    {0, 0, 0.734375f, 1},
    {0.4375f, 0.0625f, 0.75f, 0.375f},
    {0.3125f, 0, 0.8125f, 0.5f},
    {0 / 64.0f, 0.625f, 0 / 64.0f + 0.3125f, 0.9375f},
    {12 / 64.0f, 0.625f, 12 / 64.0f + 0.3125f, 0.9375f},
    {24 / 64.0f, 0.625f, 24 / 64.0f + 0.3125f, 0.9375f},
    {36 / 64.0f, 0.625f, 36 / 64.0f + 0.3125f, 0.9375f},
};

// Each model's art: file, atlas size and cell size.
struct Art {
    uint32_t file;
    FrameArtDims atlas;
    MathVec2 cell;
};
// The icon's entry is the unknown picture, used when there is no icon material to draw. The badge
// shares the digits' atlas.
const Art kArt[GM_CTL_ITEM_MODELS] = {
    {GM_CTL_ITEM_ART_SLOT, {128, 128}, {52, 64}},    {GM_CTL_ITEM_ART_KEYS, {128, 128}, {24, 24}},
    {GM_CTL_ITEM_ART_UNKNOWN, {64, 64}, {52, 64}},   {GM_CTL_ITEM_ART_OVERLAY, {128, 128}, {52, 64}},
    {GM_CTL_ITEM_ART_DIGITS, {128, 64}, {20, 20}},   {GM_CTL_ITEM_ART_MARKER, {32, 32}, {32, 32}},
    {GM_CTL_ITEM_ART_DIGITS, {128, 64}, {20, 20}},   {GM_CTL_ITEM_ART_DIGITS, {128, 64}, {20, 20}},
    {GM_CTL_ITEM_ART_DIGITS, {128, 64}, {20, 20}},   {GM_CTL_ITEM_ART_DIGITS, {128, 64}, {20, 20}},
};
// The digits atlas holds 128 / 20 = 6 whole cells a row, so cell 11 is column 5 of row 1, at (100,
// 20), beyond the cells of the ten digits.
constexpr uint32_t kBadgeImage = 11;

MathRect Scaled(const MathRect& r, float s) {
    return {r.x0 * s, r.y0 * s, r.x1 * s, r.y1 * s};
}

// The caller owns the returned texture and closes it with GrTextureClose. An empty image's kind
// falls to the default and gives null.
HGrTexture DefaultTexture(uint32_t itemId, uint32_t kind, uint32_t iconParam) {
    switch (kind) {
    case GM_CTL_ITEM_CLIENT: return UiIconGetItem(itemId);
    case GM_CTL_ITEM_PVP: return UiIconGetPvp(itemId, iconParam);
    case GM_CTL_ITEM_UNLOCK: return UiIconGetUnlock(itemId);
    default: return nullptr;
    }
}

// Readiness is tested by fetching the texture and closing it at once, so no reference is kept.
bool DefaultReady(uint32_t itemId, uint32_t kind, uint32_t iconParam) {
    HGrTexture texture = DefaultTexture(itemId, kind, iconParam);
    if (!texture)
        return false;
    GrTextureClose(texture);
    return true;
}

const GmCtlItemImageIcons kDefaultIcons = {DefaultTexture, DefaultReady};
// Negative follows the player's preference, 0 hides the rarity tint and a positive value shows it.
int32_t s_showRarity = -1;
const GmCtlItemImageIcons* s_icons = &kDefaultIcons;

void ArtPath(uint32_t file, char16_t path[FILE_ID_MAX_PATH]) {
    FileIdToPath(file, path);
}

// The placeholder: the waiting picture until the icon's file is there,
// then a fade and a word to the parent.
struct Placeholder {
    uint32_t itemId, kind, iconParam;
};

int32_t PlaceholderProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // The slot holds the copied record only between create and destroy; outside that holder is
    // null.
    auto* holder = hdr.param ? reinterpret_cast<Placeholder*>(*hdr.param) : nullptr;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!obj");
        const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
        ASSERTMSG(param, "msg.createParam");
        const auto* record = reinterpret_cast<const Placeholder*>(param);
        ASSERTMSG(record->itemId, "m_itemId");
        ASSERTMSG(record->kind < GM_CTL_ITEM_TYPES, "m_type < GM_CTL_ITEM_TYPES");
        *hdr.param = reinterpret_cast<uintptr_t>(new Placeholder(*record));
        // The timer is set again after each failed check, so polling ends by itself once the icon
        // is ready.
        FrameSetTimer(hdr.frameId, kPlaceholderTimer, kPlaceholderPeriod);
        break;
    }
    case FRAME_MSG_DESTROY:
        delete holder;
        if (hdr.param)
            *hdr.param = 0;
        break;
    case FRAME_MSG_TIMER:
        if (holder && data && static_cast<const FrameTimerRec*>(data)->id == kPlaceholderTimer) {
            if (s_icons->ready(holder->itemId, holder->kind, holder->iconParam)) {
                const FrameId frameId = hdr.frameId;
                // The fade starts before the parent is told, so the placeholder fades out while
                // the parent repaints with the real icon. The flag then destroys this frame, with
                // no call from the parent.
                FrameFadeOpacity(frameId, 1, 0, kPlaceholderFade, FRAME_FADE_DESTROY);
                FrameNotify(frameId, FRAME_NOTIFY_EX, 0, nullptr);
            } else {
                FrameSetTimer(hdr.frameId, kPlaceholderTimer, kPlaceholderPeriod);
            }
            return 0;
        }
        break;
    case FRAME_MSG_REPAINT:
        // The picture is added to layer 0, so it is built only when that layer is being repainted.
        if (const auto* rec = static_cast<const FrameRepaintRec*>(data); rec && (rec->layers & 1)) {
            char16_t path[FILE_ID_MAX_PATH];
            ArtPath(GM_CTL_ITEM_ART_PLACEHOLDER, path);
            FrameAddArtModel(hdr.frameId, {0, 0, rec->width, rec->height}, path, {64, 64}, {0, 0}, {56, 56},
                             kTexOp, 0, 0, nullptr);
        }
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// The state behind one item image. It owns the icon texture and the material made from it, and
// both are given up in ReleaseIcon. An empty image has m_itemId 0 together with m_kind
// GM_CTL_ITEM_TYPES.
class CItemImage {
public:
    explicit CItemImage(FrameId frameId) : m_frameId(frameId) {}
    ~CItemImage() { ReleaseIcon(); }

    void Create(const GmCtlItemImageCreateParam* param) {
        if (!param)
            return;
        // The styles are stored before SetItem, which reads them when it sets the tooltip.
        m_styles = param->styles;
        if (param->itemId && param->kind < GM_CTL_ITEM_TYPES)
            SetItem(param->iconParam, param->itemId, param->kind);
    }

    void SetItem(uint32_t iconParam, uint32_t itemId, uint32_t kind) {
        // Kind GM_CTL_ITEM_TYPES is how callers empty the image; only a kind
        // past it is a caller's mistake worth a line.
        if (kind > GM_CTL_ITEM_TYPES)
            LogWrite(2, "Item image: item kind %u dropped", kind);
        if (kind >= GM_CTL_ITEM_TYPES) {
            kind = GM_CTL_ITEM_TYPES;
            itemId = 0;
        }
        ASSERTMSG(itemId || kind != GM_CTL_ITEM_PVP, "itemId && type < GM_CTL_ITEM_TYPES");
        m_itemId = itemId;
        m_iconParam = iconParam;
        // Keeps the two fields in step: item 0 always means the empty kind, whatever kind was
        // passed.
        m_kind = itemId ? kind : GM_CTL_ITEM_TYPES;
        // Not being ready is not enough to drop the item. If a texture comes back all the same,
        // the item stays and Paint puts up a placeholder; only a null texture empties the image.
        if (m_kind == GM_CTL_ITEM_PVP && !s_icons->ready(itemId, kind, iconParam)) {
            // A competitive item without an icon is no item.
            HGrTexture texture = s_icons->texture(itemId, kind, iconParam);
            if (!texture) {
                m_itemId = 0;
                m_kind = GM_CTL_ITEM_TYPES;
            } else {
                GrTextureClose(texture);
            }
        }
        // EnsureIcon keeps an icon it already holds, so without this release the previous item's
        // picture would stay.
        ReleaseIcon();
        FrameInvalidate(m_frameId);
        // The old placeholder polls with its own copy of the previous item, and Paint adds a new
        // one only when child 0 is absent.
        if (const FrameId placeholder = FrameGetChild(m_frameId, 0))
            FrameDestroy(placeholder);
        RefreshTooltip();
    }

    // An override replaces the counted quantity, and 0 is a real override: it shows no digits.
    // GM_CTL_ITEM_IMAGE_NO_OVERRIDE goes back to the item's own count. The tooltip is refreshed
    // because it can carry the override too.
    void SetStackOverride(uint32_t count) {
        ASSERTMSG(count <= ITEM_STACK_SIZE_MAX || count == GM_CTL_ITEM_IMAGE_NO_OVERRIDE,
                  "m_stackCountOverride <= ITEM_STACK_SIZE_MAX || m_stackCountOverride == (unsigned)-1");
        m_override = count;
        FrameInvalidate(m_frameId);
        RefreshTooltip();
    }

    void SetStyle(uint32_t styles) {
        m_styles = styles;
        FrameInvalidate(m_frameId);
    }

    void SetKey(uint32_t key) {
        m_key = key;
        FrameInvalidate(m_frameId);
    }

    void SetSize(float w, float h) {
        m_size = {w, h};
        // The measure message answers with this size, so a new layout is needed rather than a
        // repaint.
        FrameInvalidateLayout(m_frameId);
    }

    uint32_t Item() const { return m_itemId; }

    // The override wins even when the image is empty. Otherwise only a client item that still
    // validates has a count, cut to its low 16 bits: 0x10005 reads as 5.
    uint32_t Quantity() const {
        if (m_override != GM_CTL_ITEM_IMAGE_NO_OVERRIDE)
            return m_override;
        if (!m_itemId || m_kind != GM_CTL_ITEM_CLIENT || !GmItemWorldGet().validate(m_itemId))
            return 0;
        return GmItemWorldGet().quantity(m_itemId) & 0xFFFF;
    }

    // Gathers what the draw depends on. It is not const because it may fetch the icon, so asking
    // for the draw by message can load it just as painting does.
    GmCtlItemImageState State() {
        GmCtlItemImageState s = {m_styles, m_key, m_itemId, m_kind, Quantity(), 0, false, false};
        // Other kinds, and items that no longer validate, keep flags of 0 and so get the white,
        // untinted background.
        if (m_itemId && m_kind == GM_CTL_ITEM_CLIENT && GmItemWorldGet().validate(m_itemId))
            if (const ItemData* data = GmItemWorldGet().data(m_itemId))
                s.itemFlags = data->flags;
        // The preference is read only without an override, and only once the preferences are
        // initialized.
        s.showRarity = s_showRarity >= 0 ? s_showRarity != 0
                                         : PrefIsInitialized() && PrefGetFlag(kPrefShowRarity) != 0;
        EnsureIcon();
        s.iconAvailable = m_iconMaterial != 0 || (m_icon != nullptr);
        return s;
    }

    void Paint(const FrameRepaintRec& rec) {
        const GmCtlItemImageDraw draw = GmCtlItemImageBuildDraw(State(), rec.height);
        for (uint32_t i = 0; i < GM_CTL_ITEM_MODELS; ++i) {
            const GmCtlItemImageModel& m = draw.models[i];
            // A repaint may ask for some layers only; models on the others are skipped.
            if (!m.drawn || !(rec.layers & (1u << m.layer)))
                continue;
            HGrModel model = nullptr;
            // With a texture but no material the icon takes the art branch, where its kArt entry
            // is the unknown picture.
            if (i == M_ICON && !draw.unknownIcon && m_iconMaterial) {
                FrameAddMaterialModel(m_frameId, m.rect, m_iconMaterial, {0, 0}, {0.8125f, 1}, m.layer, &model);
            } else {
                const Art& art = kArt[i];
                // Whole cells per row, rounded down. For the slot art 128 / 52 gives 2, so image 3
                // is column 1 of row 1, at (52, 64).
                const uint32_t columns = uint32_t(float(art.atlas.x) / art.cell.x);
                const MathVec2 pos = {float(m.image % columns) * art.cell.x, float(m.image / columns) * art.cell.y};
                char16_t path[FILE_ID_MAX_PATH];
                ArtPath(art.file, path);
                FrameAddArtModel(m_frameId, m.rect, path, art.atlas, pos, art.cell, kTexOp, 0, m.layer, &model);
            }
            if (!model)
                continue;
            // The record's alpha scales the model's own instead of replacing it: 0xC0 over a model
            // alpha of 128 gives about 96.
            if ((m.argb >> 24) != 0xFF)
                GrModelSetAlpha(model, (m.argb >> 24) * GrModelGetAlpha(model) / 255);
            GrModelClose(model);  // the layer keeps its own reference
            // The art's material does not take a model colour: the rarity
            // tint is a wash of its colour over the slot.
            if (i == M_BACKGROUND && (m.argb & 0xFFFFFF) != 0xFFFFFF)
                FrameAddSolidModel(m_frameId, m.rect, (m.argb & 0xFFFFFF) | kTintAlpha, m.layer, nullptr);
        }
        // The icon's file is still on its way: the placeholder waits for it.
        if (m_itemId && !(m_styles & GM_CTL_ITEM_IMAGE_UNKNOWN) && !FrameGetChild(m_frameId, 0) &&
            !s_icons->ready(m_itemId, m_kind, m_iconParam)) {
            // The record is a local, so the placeholder has to copy it while it is being created,
            // which its create message does. The child takes code 0, the code SetItem and the
            // notify handler look for.
            Placeholder record = {m_itemId, m_kind, m_iconParam};
            const FrameId child = FrameCreate(m_frameId, FRAME_STYLE_FILL_PARENT, 0, PlaceholderProc,
                                              uintptr_t(&record), nullptr);
            FrameSetLayer(child, 1);
            FrameSetMouseFlags(child, 0, 0xFFFFFFFF);
        }
    }

    // Drops whatever was fetched while the file was missing, so the next State asks for the
    // texture again.
    void OnPlaceholderDone() {
        ReleaseIcon();
        FrameInvalidate(m_frameId);
    }

    MathVec2 Size() const { return m_size; }

private:
    // Does nothing while an icon is held. A null texture is not remembered, so each later State
    // tries again. With the unknown style no icon is fetched.
    void EnsureIcon() {
        if (m_icon || !m_itemId || (m_styles & GM_CTL_ITEM_IMAGE_UNKNOWN))
            return;
        m_icon = s_icons->texture(m_itemId, m_kind, m_iconParam);
        if (!m_icon)
            return;
        const FrameTextureHooks& hooks = FrameTextureHooksGet();
        // The hook is optional; without it m_iconMaterial stays 0.
        if (hooks.createMaterial) {
            const uint32_t texOp = kTexOp, layerFlags = kIconLayerFlags;
            m_iconMaterial = hooks.createMaterial(1, &m_icon, &texOp, &layerFlags, kIconMaterialFlags, 0, 0);
        }
    }

    // The material goes before the texture it was made from. Both fields are then cleared, so a
    // second call, such as the destructor's, releases nothing twice.
    void ReleaseIcon() {
        if (m_iconMaterial && FrameTextureHooksGet().releaseMaterial)
            FrameTextureHooksGet().releaseMaterial(m_iconMaterial);
        if (m_icon)
            GrTextureClose(m_icon);
        m_iconMaterial = 0;
        m_icon = nullptr;
    }

    // Chooses the tooltip from the item, its kind and the override. With the no-tip or faded style
    // it returns first and leaves the present tooltip as it is.
    void RefreshTooltip() {
        if (m_styles & (GM_CTL_ITEM_IMAGE_NO_TIP | GM_CTL_ITEM_IMAGE_FADED))
            return;
        if (!m_itemId) {
            FrameClearTooltip(m_frameId);
            return;
        }
        // Only client items have a tooltip that takes a count; for the other kinds an override
        // changes the digits but not the tip.
        if (m_kind == GM_CTL_ITEM_CLIENT && m_override != GM_CTL_ITEM_IMAGE_NO_OVERRIDE) {
            const GmTipItemCountRecord record = {m_itemId, m_override, GM_TIP_ITEM_NAME_ALL};
            FrameSetTooltip(m_frameId, kTipStyles, GmTipItemStackProc, uintptr_t(&record), sizeof(record));
        } else {
            const GmTipItemRecord record = {m_itemId, GM_TIP_ITEM_NAME_ALL};
            const FrameProc proc = m_kind == GM_CTL_ITEM_PVP      ? GmTipItemPvpProc
                                   : m_kind == GM_CTL_ITEM_UNLOCK ? GmTipItemUnlockProc
                                                                  : GmTipItemProc;
            FrameSetTooltip(m_frameId, kTipStyles, proc, uintptr_t(&record), sizeof(record));
        }
        if (m_styles & GM_CTL_ITEM_IMAGE_TIP_SIDE)
            FrameSetTooltipPlacement(m_frameId, 10, 5, {0, 0});
        else
            FrameSetTooltipPlacement(m_frameId, 12, 3, {0, 0});
    }

    FrameId m_frameId;
    uint32_t m_styles = 0;
    uint32_t m_key = 0;
    uint32_t m_itemId = 0;
    uint32_t m_iconParam = 0;
    uint32_t m_kind = GM_CTL_ITEM_TYPES;
    uint32_t m_override = GM_CTL_ITEM_IMAGE_NO_OVERRIDE;
    MathVec2 m_size = {1, 1};
    HGrTexture m_icon = nullptr;
    uint32_t m_iconMaterial = 0;
};

// Null before the create message has stored an image and after destroy has cleared the slot.
CItemImage* ImageOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<CItemImage*>(*hdr.param) : nullptr;
}

}  // namespace

// Maps a key code to its cell in the keys atlas, or -1 for a key without a picture. Codes 49 to 57
// and 96 to 104 share cells 0 to 8, 48 and 95 share cell 9, and 32 to 43 take cells 10 to 21.
int32_t GmCtlItemImageKeyImage(uint32_t key) {
    if (key >= 49 && key <= 57)
        return int32_t(key - 49);
    if (key >= 32 && key <= 43)
        return int32_t(key - 22);
    if (key == 48 || key == 95)
        return 9;
    if (key >= 96 && key <= 104)
        return int32_t(key - 96);
    return -1;
}

// The first match wins, so the order of the tests is the ranking: flags 0x420000 give 0xffaf78ff,
// not 0xffffd232. Bit 0x10000000 counts only together with 0x10.
uint32_t GmCtlItemImageRarity(uint32_t flags) {
    if (flags & 0x10)
        return (flags & 0x10000000) ? 0xffed1c24 : 0xff00ff00;
    if (flags & 0x400000)
        return 0xffaf78ff;
    if (flags & 0x20000)
        return 0xffffd232;
    return kWhite;
}

// Writes the digits with the highest first and returns how many there are; entries past that count
// are left unset. Quantities 0 and 1 give none, and 250 gives 3 digits: 2, 5, 0.
uint32_t GmCtlItemImageDigits(uint32_t quantity, uint32_t digits[4]) {
    const uint32_t q = std::min(quantity, GM_CTL_ITEM_IMAGE_QUANTITY_MAX);
    const uint32_t count = q >= 1000 ? 4 : q >= 100 ? 3 : q > 9 ? 2 : q > 1 ? 1 : 0;
    uint32_t rest = q;
    // Fills from the last digit back, since the remainder yields the lowest digit first.
    for (uint32_t i = count; i-- > 0;) {
        digits[i] = rest % 10;
        rest /= 10;
    }
    return count;
}

// Works only from its arguments and the tables. Models that are never set stay not drawn, because
// the draw starts out zeroed.
GmCtlItemImageDraw GmCtlItemImageBuildDraw(const GmCtlItemImageState& st, float contentHeight) {
    GmCtlItemImageDraw draw = {};
    // The quads are in units of this scale: a height of 90 gives about 100, so the background
    // becomes about 73 wide and 100 high.
    const float s = contentHeight * kScale;
    const bool hasItem = st.itemId != 0 && st.kind < GM_CTL_ITEM_TYPES;
    auto set = [&](uint32_t model, uint32_t layer, uint32_t image, uint32_t argb = kWhite) {
        draw.models[model] = {true, layer, image, Scaled(kQuads[model], s), argb};
    };
    if (!(st.styles & GM_CTL_ITEM_IMAGE_NO_BACKGROUND)) {
        const uint32_t b = (st.styles & GM_CTL_ITEM_IMAGE_BACKGROUND_2) ? 2 : (st.styles & GM_CTL_ITEM_IMAGE_STYLE_4) ? 3 : 0;
        uint32_t argb = kWhite;
        // Only the plain background, cell 0, takes the rarity colour, and never for an unlock
        // item.
        if (hasItem && b == 0 && st.showRarity && st.kind != GM_CTL_ITEM_UNLOCK)
            argb = GmCtlItemImageRarity(st.itemFlags);
        set(M_BACKGROUND, 1, b, argb);
    }
    // The styles are tested in order of precedence, so style 4 beats faded, which beats overlay 1.
    // The overlay is set for an empty image too, as cell 0 when none of them is on.
    const uint32_t o = (st.styles & GM_CTL_ITEM_IMAGE_STYLE_4)       ? 3
                       : (st.styles & GM_CTL_ITEM_IMAGE_FADED)      ? 2
                       : (st.styles & GM_CTL_ITEM_IMAGE_OVERLAY_1)  ? 1
                                                                    : 0;
    set(M_OVERLAY, 4, o);
    // An empty image ends here with at most a background and an overlay.
    if (!hasItem)
        return draw;
    draw.unknownIcon = (st.styles & GM_CTL_ITEM_IMAGE_UNKNOWN) || !st.iconAvailable;
    set(M_ICON, 2, 0, (st.styles & GM_CTL_ITEM_IMAGE_FADED) ? 0xC0FFFFFF : kWhite);
    // Marker and badge exclude each other; the marker wins when both styles are set.
    if (st.styles & GM_CTL_ITEM_IMAGE_MARKER)
        set(M_MARKER, 5, 0);
    else if (st.styles & GM_CTL_ITEM_IMAGE_BADGE)
        set(M_BADGE, 5, kBadgeImage);
    const int32_t key = GmCtlItemImageKeyImage(st.key);
    if (key >= 0)
        set(M_KEY, 5, uint32_t(key));
    if (st.styles & GM_CTL_ITEM_IMAGE_QUANTITY) {
        uint32_t digits[4];
        const uint32_t count = GmCtlItemImageDigits(st.quantity, digits);
        // Digits run left to right in steps of 12/64 = 0.1875, less than their width of 0.3125, so
        // neighbouring quads overlap.
        for (uint32_t i = 0; i < count; ++i)
            set(M_DIGIT + i, 6, digits[i]);
    }
    return draw;
}

// Only stores the value; an image picks it up the next time its State is built.
void GmCtlItemImageShowRarity(int32_t shown) {
    s_showRarity = shown;
}

// The pointer itself is kept, so the table must outlive its use. Null goes back to the default
// icons.
void GmCtlItemImageSetIcons(const GmCtlItemImageIcons* icons) {
    s_icons = icons ? icons : &kDefaultIcons;
}

// Create and destroy are handled first because they manage the image's lifetime. The other
// messages need a live image and go to the base without one.
int32_t GmCtlItemImageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        // The image is stored in the slot before its Create runs, so a message arriving in the
        // meantime finds it.
        auto* image = new CItemImage(hdr.frameId);
        *hdr.param = reinterpret_cast<uintptr_t>(image);
        image->Create(reinterpret_cast<const GmCtlItemImageCreateParam*>(data ? *static_cast<uintptr_t*>(data) : 0));
        return FrameCallBase(hdr, data, out);
    }
    case FRAME_MSG_DESTROY:
        // Deleting the image releases its icon, and the cleared slot sends later messages straight
        // to the base.
        delete ImageOf(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    default:
        break;
    }
    CItemImage* image = ImageOf(hdr);
    if (!image)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_REPAINT:
        if (data)
            image->Paint(*static_cast<const FrameRepaintRec*>(data));
        break;
    case FRAME_MSG_MEASURE:
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired) {
            rec->desired[0] = image->Size().x;
            rec->desired[1] = image->Size().y;
            return 1;
        }
        break;
    case FRAME_MSG_NOTIFY:
        // Only the placeholder's word is taken here, as child 0; other notices go on to the base.
        if (const auto* rec = static_cast<const FrameNotifyRec*>(data);
            rec && rec->childCode == 0 && rec->notifyId == FRAME_NOTIFY_EX) {
            image->OnPlaceholderDone();
            return 1;
        }
        break;
    case GM_CTL_ITEM_IMAGE_MSG_GET_ITEM:
        if (out)
            *static_cast<uint32_t*>(out) = image->Item();
        return 1;
    case GM_CTL_ITEM_IMAGE_MSG_GET_QUANTITY:
        if (out)
            *static_cast<uint32_t*>(out) = image->Quantity();
        return 1;
    case GM_CTL_ITEM_IMAGE_MSG_SET_STACK_OVERRIDE:
        // The value travels in the pointer itself, not behind it; style and key are passed the
        // same way.
        image->SetStackOverride(uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    case GM_CTL_ITEM_IMAGE_MSG_SET_STYLE:
        image->SetStyle(uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    case GM_CTL_ITEM_IMAGE_MSG_SET_KEY:
        image->SetKey(uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    case GM_CTL_ITEM_IMAGE_MSG_SET_ITEM: {
        ASSERTMSG(data, "data");
        // The words are icon parameter, item and kind, in the order GmCtlItemImageSetItem packs
        // them.
        const auto* words = static_cast<const uint32_t*>(data);
        image->SetItem(words[0], words[1], words[2]);
        return 1;
    }
    case GM_CTL_ITEM_IMAGE_MSG_SET_SIZE: {
        ASSERTMSG(data, "data");
        const auto* size = static_cast<const float*>(data);
        image->SetSize(size[0], size[1]);
        return 1;
    }
    case GM_CTL_ITEM_IMAGE_MSG_GET_DRAW:
        if (out) {
            // There is no repaint record here to give a height, so it is taken from the frame's
            // outer rectangle.
            const MathRect r = FrameGetOuterRect(hdr.frameId);
            *static_cast<GmCtlItemImageDraw*>(out) = GmCtlItemImageBuildDraw(image->State(), r.y1 - r.y0);
        }
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

void GmCtlItemImageSetItem(FrameId frame, uint32_t iconParam, uint32_t itemId, uint32_t kind) {
    // The array lives only for this call, so the message has to be handled before FrameSend
    // returns. The getters below rely on the same when they read their result.
    uint32_t words[3] = {iconParam, itemId, kind};
    FrameSend(frame, GM_CTL_ITEM_IMAGE_MSG_SET_ITEM, words, nullptr);
}
void GmCtlItemImageSetStyle(FrameId frame, uint32_t styles) {
    FrameSend(frame, GM_CTL_ITEM_IMAGE_MSG_SET_STYLE, reinterpret_cast<void*>(uintptr_t(styles)), nullptr);
}
void GmCtlItemImageSetKey(FrameId frame, uint32_t key) {
    FrameSend(frame, GM_CTL_ITEM_IMAGE_MSG_SET_KEY, reinterpret_cast<void*>(uintptr_t(key)), nullptr);
}
void GmCtlItemImageSetStackOverride(FrameId frame, uint32_t count) {
    FrameSend(frame, GM_CTL_ITEM_IMAGE_MSG_SET_STACK_OVERRIDE, reinterpret_cast<void*>(uintptr_t(count)), nullptr);
}
void GmCtlItemImageSetSize(FrameId frame, float width, float height) {
    float size[2] = {width, height};
    FrameSend(frame, GM_CTL_ITEM_IMAGE_MSG_SET_SIZE, size, nullptr);
}
uint32_t GmCtlItemImageGetItem(FrameId frame) {
    // Stays 0 when the message is not answered.
    uint32_t item = 0;
    FrameSend(frame, GM_CTL_ITEM_IMAGE_MSG_GET_ITEM, nullptr, &item);
    return item;
}
uint32_t GmCtlItemImageGetQuantity(FrameId frame) {
    uint32_t quantity = 0;
    FrameSend(frame, GM_CTL_ITEM_IMAGE_MSG_GET_QUANTITY, nullptr, &quantity);
    return quantity;
}
GmCtlItemImageDraw GmCtlItemImageGetDraw(FrameId frame) {
    GmCtlItemImageDraw draw = {};
    FrameSend(frame, GM_CTL_ITEM_IMAGE_MSG_GET_DRAW, nullptr, &draw);
    return draw;
}
