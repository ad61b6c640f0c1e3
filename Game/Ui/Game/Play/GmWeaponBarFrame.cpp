// The weapon bar's frames (see GmWeaponBarFrame.h).
#include "Game/Ui/Game/Play/GmWeaponBarFrame.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTexOp.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharReq.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/GmAgentDoll.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/Game/GmTipItem.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/UiMsg.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Puts the weapon bar on screen as a HUD frame with one child frame for each visible set. The bar
// frame owns the GmWeaponBar that decides about switches; a tile keeps only its set, items and
// key, and asks its parent for the zoom when it lays out or paints. Clicks and drops go up from a
// tile as notifications, the bar hands them to GmWeaponBar, and ShowSets then brings the tiles
// into line. Answers to a switch arrive as item messages that the bar registers for. Game data is
// reached through s_world, which has to be set before a bar is created.
constexpr uint32_t kTileLayer = 4;            // the tile's content layer
// Kept apart from plain FRAME_NOTIFY_EX, which a tile sends for a click.
constexpr uint32_t kNotifyDrop = FRAME_NOTIFY_EX + 1;  // param: the dropped item
constexpr uint32_t kDragItem = 5;             // an item dragged from a bag, data: its id
constexpr uint32_t kItemImageStyles = GM_CTL_ITEM_IMAGE_NO_BACKGROUND | GM_CTL_ITEM_IMAGE_NO_TIP;
constexpr uint32_t kNoKey = 0xFFFFFFFF;
// kNoKeyCell has to equal what GmWeaponKeyCell returns for a key without a label.
constexpr uint32_t kKeyCellsAcross = 5, kNoKeyCell = 24;
constexpr float kKeyCell = 24.0f;  // pixels of the label art, units of the 52-unit tile

// Shared by the bar and its tiles, which read it at each use. GmWeaponBar holds its own copy from
// construction, so a world set later does not reach the logic of a bar that already exists.
GmWeaponBarWorld s_world;

// The view sends its set and direction words by address.
bool ReadWord(const void* data, uint32_t* word) {
    // On null the caller's word stays untouched, and the false result makes OnMessage skip the
    // action.
    if (!data)
        return false;
    *word = *static_cast<const uint32_t*>(data);
    return true;
}

// The result points into the caller's buffer, so it lasts only until that buffer is filled again
// or goes out of scope. Taking the array by reference makes the compiler check its length.
const char16_t* ArtPath(uint32_t fileId, char16_t (&path)[FILE_ID_MAX_PATH]) {
    FileIdStreamToPath(fileId, 0, path);
    return path;
}

// The tile's square at a zoom: zoom of the smaller side, centred.
MathRect ZoomedSquare(float w, float h, float zoom) {
    // A 52 by 52 tile at zoom 0.75 gives a side of 39 and an offset of 6.5, so the square runs
    // from 6.5 to 45.5 both ways.
    const float side = std::min(w, h) * zoom;
    const float x = (w - side) / 2, y = (h - side) / 2;
    return {x, y, x + side, y + side};
}

// The parent frame. It translates frame messages into GmWeaponBar calls and the resulting state
// back into tile layers, positions and repaints.
class WeaponBar : public CtlInstance {
public:
    std::unique_ptr<GmWeaponBar> m_bar;
    // The grid and height of the last layout; PlaceTiles reads both, so OnLayout stores them
    // first.
    GmWeaponGrid m_grid = {GM_WEAPON_SETS, 1, 0, {0, 0}};
    float m_height = 0;

    // One list serves registering and unregistering, so a message added here is also released in
    // OnDestroy.
    static constexpr uint32_t kFollowed[] = {ITEM_MSG_SET_SELECTED, ITEM_MSG_VALUE_13B, UI_MSG_PREF_FLAG_CHANGED,
                                             FRAME_MSG_TICK};

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        // Has to exist before SyncTiles: ShowSets reads the highlight from it, and a tile asking
        // for the bar's state is answered from it.
        m_bar = std::make_unique<GmWeaponBar>(s_world);
        for (uint32_t msg : kFollowed)
            FrameRegisterMsg(hdr.frameId, msg);
        SyncTiles();
    }
    void OnDestroy(const FrameMsgHdr& hdr) {
        for (uint32_t msg : kFollowed)
            FrameUnregisterMsg(hdr.frameId, msg);
    }

    // The result tests false when the set has no tile, which is normal for a hidden set, so
    // callers check it before use.
    FrameId Tile(uint32_t set) const { return FrameGetChild(m_frameId, GmWeaponBarGetTileCode(set)); }
    bool Visible(uint32_t set) const { return !s_world.setVisible || s_world.setVisible(set); }

    // One tile for each set the preferences show.
    void SyncTiles() {
        // Compares what should be shown with the child frames that exist, and creates or destroys
        // only the difference. Calling it again with the same preferences leaves the tiles in
        // place.
        bool changed = false;
        for (uint32_t set = 0; set < GM_WEAPON_SETS; ++set) {
            const FrameId tile = Tile(set);
            if (Visible(set) && !tile) {
                char16_t name[8];
                const std::string n = "Slot" + std::to_string(set + 1);
                std::copy(n.begin(), n.end() + 1, name);
                FrameCreate(m_frameId, 0, GmWeaponBarGetTileCode(set), GmWeaponSlotProc, set, name);
                changed = true;
            } else if (!Visible(set) && tile) {
                FrameDestroy(tile);
                changed = true;
            }
        }
        if (changed)
            FrameQueueLayout(m_frameId);
        ShowSets();
    }

    // The tiles follow the highlighted set: the highlighted one on top.
    void ShowSets() const {
        for (uint32_t set = 0; set < GM_WEAPON_SETS; ++set) {
            if (const FrameId tile = Tile(set)) {
                // Tiles are placed 0.75 of a side apart, so a full-size tile reaches into its
                // neighbours' area; the higher layer keeps them from covering it.
                FrameSetLayer(tile, set == m_bar->Highlighted() ? 1 : 0);
                FrameInvalidateLayers(tile, 1u << kTileLayer);
            }
        }
        FrameQueueLayout(m_frameId);
    }

    // The position follows from the set's number, not from how many tiles exist, so a hidden set
    // leaves a gap and the others stay where they are.
    void PlaceTiles() const {
        for (uint32_t set = 0; set < GM_WEAPON_SETS; ++set)
            if (const FrameId tile = Tile(set))
                FrameSetRect(tile, GmWeaponBarTilePos(m_grid, m_height, set), {m_grid.tile, m_grid.tile});
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (!rec)
            return FrameCallBase(hdr, rec, nullptr);
        // Computed afresh from the client size, since the frame may be given a different size from
        // the one OnMeasure asked for.
        m_grid = GmWeaponBarGrid({rec->clientWidth, rec->clientHeight});
        m_height = rec->clientHeight;
        PlaceTiles();
        return 1;
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        if (!rec || !rec->desired)
            return FrameCallBase(hdr, rec, nullptr);
        // Asks for just the area the tiles cover. A size GmWeaponBarGrid rejects, such as zero
        // height or an infinite side, measures as 0 by 0.
        const GmWeaponGrid g = GmWeaponBarGrid({rec->availableWidth, rec->availableHeight});
        rec->desired[0] = g.size.x;
        rec->desired[1] = g.size.y;
        return 1;
    }

    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        if (rec) {
            // The zooms are noted before the step, so only tiles that moved are redrawn. The exact
            // comparison works because Tick clamps to the target: a tile at rest compares equal
            // and costs nothing.
            GmWeaponBarState before = State();
            m_bar->Tick(rec->smoothed);
            for (uint32_t set = 0; set < GM_WEAPON_SETS; ++set)
                if (m_bar->Zoom(set) != before.zoom[set])
                    if (const FrameId tile = Tile(set)) {
                        FrameInvalidateLayers(tile, 1u << kTileLayer);
                        // The tile's own layout sizes its item images from the zoom, so a repaint
                        // alone would leave the icons at the old size.
                        FrameQueueLayout(tile);
                    }
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // Checking the range first keeps the subtraction below from wrapping and sends
        // notifications of other children to the base.
        if (!rec || rec->childCode < GM_WEAPON_TILE_CODE_FIRST ||
            rec->childCode >= GM_WEAPON_TILE_CODE_FIRST + GM_WEAPON_SETS)
            return FrameCallBase(hdr, rec, out);
        // The set is taken from the child's code, not from the param a click carries.
        const uint32_t set = rec->childCode - GM_WEAPON_TILE_CODE_FIRST;
        if (rec->notifyId == FRAME_NOTIFY_EX) {
            Select(set);
            return 1;
        }
        if (rec->notifyId == kNotifyDrop) {
            const uint32_t item = uint32_t(rec->param);
            // Without an isWeapon callback the flag is false, and Drop refuses the item.
            m_bar->Drop(set, item, s_world.isWeapon && s_world.isWeapon(item));
            ShowSets();
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    // GmWeaponBar knows nothing of frames, so each call that may move the highlight is followed by
    // ShowSets, here and in the handlers for drops, cycling and answers.
    void Select(uint32_t set) {
        m_bar->Select(set);
        ShowSets();
    }

    GmWeaponBarState State() const {
        GmWeaponBarState s = {m_bar->Current(), m_bar->Pending(), m_bar->Highlighted(), {}};
        for (uint32_t set = 0; set < GM_WEAPON_SETS; ++set)
            s.zoom[set] = m_bar->Zoom(set);
        return s;
    }

    // The bar's own three messages end here with 1, even when a null pointer made them do nothing.
    // The messages it merely follows go on to the base after being handled.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case GM_WEAPON_BAR_MSG_SELECT_SET:
                if (uint32_t set = 0; ReadWord(data, &set))
                    Select(set);
                return 1;
            case GM_WEAPON_BAR_MSG_CYCLE_SET:
                if (uint32_t next = 0; ReadWord(data, &next)) {
                    m_bar->Cycle(next != 0);
                    ShowSets();
                }
                return 1;
            case GM_WEAPON_BAR_MSG_GET_STATE:
                if (out)
                    *static_cast<GmWeaponBarState*>(out) = State();
                return 1;
            case ITEM_MSG_SET_SELECTED:
                // {inventory, set}: a hero's set selection is no answer to
                // the player's switch.
                if (const auto* msg = static_cast<const uint32_t*>(data);
                    msg && (!s_world.ownInventory || msg[0] == s_world.ownInventory())) {
                    m_bar->OnSetChanged(msg[1]);
                    ShowSets();
                    LogWrite(LOG_DEBUG, "Weapon bar: set %u is current", m_bar->Current());
                }
                return FrameCallBase(hdr, data, out);
            case ITEM_MSG_VALUE_13B:
                // Taken as the refusal of the pending switch; the payload is not read.
                m_bar->OnSetRefused();
                ShowSets();
                return FrameCallBase(hdr, data, out);
            case UI_MSG_PREF_FLAG_CHANGED:
                // Flags 13 to 16 belong to sets 0 to 3; a change of another flag leaves the tiles
                // alone.
                if (const auto* msg = static_cast<const PrefChangeMsg*>(data);
                    msg && msg->pref >= GM_WEAPON_PREF_FIRST && msg->pref < GM_WEAPON_PREF_FIRST + GM_WEAPON_SETS)
                    SyncTiles();
                return FrameCallBase(hdr, data, out);
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

// One set's tile. It never changes the selection itself: clicks and drops are only reported to the
// parent, and the look follows from the state the parent returns.
class WeaponSlot : public CtlInstance {
public:
    uint32_t m_set = 0;
    uint32_t m_items[2] = {0, 0};  // weapon, off-hand
    // False until the first ReadItems, so that the first read runs in full even for an empty set,
    // whose two zeros equal the initial m_items.
    bool m_read = false;
    uint32_t m_key = kNoKey;

    static constexpr uint32_t kFollowed[] = {ITEM_MSG_SET_CHANGED, UI_MSG_ITEM_ICON_CHANGED, FRAME_MSG_KEYMAP_CHANGED};

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t set) {
        // The clamp keeps m_set a valid index into the state's zoom array: a parameter of 9
        // becomes 3.
        m_set = uint32_t(std::min<uintptr_t>(set, GM_WEAPON_SETS - 1));
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_DROP, 0);
        FrameSetTooltipPlacement(hdr.frameId, FRAME_TIP_LEFT | FRAME_TIP_TOP, FRAME_TIP_BOTTOM | FRAME_TIP_LEFT, {0, 0});
        for (uint32_t code : {GM_WEAPON_TILE_CHILD_OFF_HAND, GM_WEAPON_TILE_CHILD_WEAPON}) {
            const FrameId image = FrameCreate(hdr.frameId, kItemImageStyles, code, GmCtlItemImageProc, 0, nullptr);
            FrameSetMouseFlags(image, 0, ~0u);
            // Hidden until ReadItems finds an item for it.
            FrameShow(image, false);
        }
        for (uint32_t msg : kFollowed)
            FrameRegisterMsg(hdr.frameId, msg);
        // Comes after the loop that creates the images, because ReadItems looks them up by their
        // codes.
        ReadItems();
        ReadKey();
    }
    void OnDestroy(const FrameMsgHdr& hdr) {
        for (uint32_t msg : kFollowed)
            FrameUnregisterMsg(hdr.frameId, msg);
    }

    GmWeaponBarState BarState() const {
        // Zeroed first, so if nobody answers the zoom is 0: Paint then draws nothing and OnLayout
        // gives the images an empty square.
        GmWeaponBarState s = {};
        FrameSend(FrameGetParent(m_frameId), GM_WEAPON_BAR_MSG_GET_STATE, nullptr, &s);
        return s;
    }

    // The set's items: the icons and the tip.
    void ReadItems() {
        uint32_t items[2] = {0, 0};
        if (s_world.setItems)
            s_world.setItems(m_set, &items[0], &items[1]);
        // The same pair again means the icons, tooltip and painting are still right, so repeated
        // messages cost only this read.
        if (m_read && items[0] == m_items[0] && items[1] == m_items[1])
            return;
        m_read = true;
        m_items[0] = items[0];
        m_items[1] = items[1];
        // The order has to match m_items, weapon first; the creation and layout loops name the
        // codes the other way round.
        const uint32_t codes[2] = {GM_WEAPON_TILE_CHILD_WEAPON, GM_WEAPON_TILE_CHILD_OFF_HAND};
        for (int i = 0; i < 2; ++i) {
            const FrameId image = FrameGetChild(m_frameId, codes[i]);
            if (m_items[i]) {
                uint32_t picture[3] = {0, m_items[i], GM_CTL_ITEM_CLIENT};
                FrameSend(image, GM_CTL_ITEM_IMAGE_MSG_SET_ITEM, picture, nullptr);
            }
            FrameShow(image, m_items[i] != 0);
        }
        // Two items share a pair tip, a single one gets the plain item tip whichever hand it is
        // for, and an empty set clears the tip so that the previous one does not linger.
        if (m_items[0] && m_items[1]) {
            const GmTipItemPairRecord tip = {m_items[0], m_items[1], GM_TIP_ITEM_NAME_ALL};
            FrameSetTooltip(m_frameId, 0, GmTipItemPairProc, reinterpret_cast<uintptr_t>(&tip), sizeof(tip));
        } else if (m_items[0] || m_items[1]) {
            const GmTipItemRecord tip = {m_items[0] ? m_items[0] : m_items[1], GM_TIP_ITEM_NAME_ALL};
            FrameSetTooltip(m_frameId, 0, GmTipItemProc, reinterpret_cast<uintptr_t>(&tip), sizeof(tip));
        } else {
            FrameClearTooltip(m_frameId);
        }
        FrameInvalidateLayers(m_frameId, 1u << kTileLayer);
    }

    // The first key bound to the set's key action.
    void ReadKey() {
        // The cursor starts at 0 and the enumeration is asked just once, so further bindings of
        // the action are ignored. With no binding m_key becomes kNoKey, and Paint leaves the label
        // out.
        uint32_t cursor = 0, key = 0;
        const uint32_t found = FrameEnumOsKey(GM_WEAPON_ACTION_FIRST + m_set, &cursor, &key) ? key : kNoKey;
        if (found == m_key)
            return;
        m_key = found;
        FrameInvalidateLayers(m_frameId, 1u << kTileLayer);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (!rec)
            return FrameCallBase(hdr, rec, nullptr);
        const float zoom = BarState().zoom[m_set];
        const MathRect sq = ZoomedSquare(rec->clientWidth, rec->clientHeight, zoom);
        // Both images get the whole zoomed square, the same one Paint uses for the background, so
        // icons and art grow together.
        for (uint32_t code : {GM_WEAPON_TILE_CHILD_OFF_HAND, GM_WEAPON_TILE_CHILD_WEAPON})
            FrameSetRect(FrameGetChild(m_frameId, code), {sq.x0, sq.y0}, {sq.x1 - sq.x0, sq.y1 - sq.y0});
        return 1;
    }

    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        // The art lives in a single layer and is added only when that layer is being repainted;
        // the base still sees every repaint.
        if (rec && (rec->layers & (1u << kTileLayer)))
            Paint(*rec);
        return FrameCallBase(hdr, rec, nullptr);
    }

    void Paint(const FrameRepaintRec& rec) const {
        const GmWeaponBarState state = BarState();
        const float zoom = state.zoom[m_set];
        const MathRect sq = ZoomedSquare(rec.width, rec.height, zoom);
        // Written as a negated comparison so that a NaN size stops here as well as an empty
        // square.
        if (!(sq.x1 > sq.x0))
            return;
        char16_t path[FILE_ID_MAX_PATH];
        // The plain half, then the active half over it, as opaque as the
        // tile has grown.
        FrameAddArtModel(m_frameId, sq, ArtPath(GM_WEAPON_ART_BACKGROUND, path), {128, 64}, {0, 0}, {64, 64},
                         GR_TEXOP_BLEND, 0, kTileLayer, nullptr);
        // Zoom 0.75 gives 0, 0.875 gives 127.5 and 1.0 gives 255. Below 1 the value would be cut
        // to 0, so the active half is not added at all.
        const float alpha = (zoom - GM_WEAPON_ZOOM_INACTIVE) * 4.0f * 255.0f;
        if (alpha >= 1.0f) {
            HGrModel active = nullptr;
            // The path still holds the background art from the call above; the active half is the
            // right 64 pixels of the same 128 by 64 picture.
            FrameAddArtModel(m_frameId, sq, path, {128, 64}, {64, 0}, {64, 64}, GR_TEXOP_BLEND, 0, kTileLayer,
                             &active);
            if (active) {
                GrModelSetAlpha(active, uint32_t(std::min(alpha, 255.0f)));
                // The handle was requested only to set the alpha, and is closed once that is done.
                GrModelClose(active);
            }
        }
        // The set's key in the square's top left corner, 24 of its 52 units.
        const uint32_t cell = GmWeaponKeyCell(m_key == kNoKey ? 0 : m_key, false);
        if (m_key != kNoKey && cell != kNoKeyCell) {
            // The label shrinks with the tile: a square of 52 gives a side of 24, and one of 39,
            // at zoom 0.75, gives 18.
            const float side = (sq.x1 - sq.x0) * kKeyCell / GM_WEAPON_TILE;
            const MathRect label = {sq.x0, sq.y1 - side, sq.x0 + side, sq.y1};
            // Cells run row by row, five across: cell 7 is column 2 of row 1, so its art starts at
            // (48, 24).
            FrameAddArtModel(m_frameId, label, ArtPath(GM_WEAPON_ART_KEYS, path), {128, 128},
                             {float(cell % kKeyCellsAcross) * kKeyCell, float(cell / kKeyCellsAcross) * kKeyCell},
                             {kKeyCell, kKeyCell}, GR_TEXOP_BLEND, 0, kTileLayer, nullptr);
        }
    }

    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // Only button 0 selects; other buttons go to the base.
        if (!rec || rec->button != 0)
            return FrameCallBase(hdr, rec, out);
        FrameNotify(m_frameId, FRAME_NOTIFY_EX, m_set, nullptr);
        return 1;
    }

    // A usable weapon or off-hand item dragged from a bag.
    static uint32_t DraggedWeapon(const FrameDragRec* rec) {
        if (!rec || rec->type != kDragItem || !rec->data)
            return 0;
        const uint32_t item = *static_cast<const uint32_t*>(rec->data);
        // Zero stands for anything that cannot be dropped. Hovering and dropping both ask here, so
        // they follow the same test, and the drop asks again in case the item has changed
        // meanwhile.
        return item && s_world.isWeapon && s_world.isWeapon(item) ? item : 0;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case FRAME_MSG_DRAG_OVER: {
                const auto* rec = static_cast<const FrameDragRec*>(data);
                // Other kinds of drag belong to the base. A bag item that is no weapon is still
                // handled here, with the answer 0.
                if (!rec || rec->type != kDragItem)
                    return FrameCallBase(hdr, data, out);
                if (rec->resultOut)
                    *rec->resultOut = DraggedWeapon(rec) ? GM_WEAPON_DROP_TAKEN : 0;
                return 1;
            }
            case FRAME_MSG_DROP: {
                const auto* rec = static_cast<const FrameDragRec*>(data);
                if (!rec || rec->type != kDragItem)
                    return FrameCallBase(hdr, data, out);
                // An unsuitable item ends here without a notification, so the bar never hears of
                // it.
                if (const uint32_t item = DraggedWeapon(rec))
                    FrameNotify(m_frameId, kNotifyDrop, item, nullptr);
                return 1;
            }
            // The inventory word is not compared; ReadItems reads the set again and returns early
            // if its items are the same.
            case ITEM_MSG_SET_CHANGED:
                // {inventory, set}
                if (data && static_cast<const uint32_t*>(data)[1] == m_set)
                    ReadItems();
                return FrameCallBase(hdr, data, out);
            case UI_MSG_ITEM_ICON_CHANGED:
                // A null payload counts as item 0, which is skipped because 0 also marks an empty
                // hand in m_items.
                if (const uint32_t item = data ? *static_cast<const uint32_t*>(data) : 0;
                    item && (item == m_items[0] || item == m_items[1]))
                    FrameInvalidateLayers(m_frameId, 1u << kTileLayer);
                return FrameCallBase(hdr, data, out);
            case FRAME_MSG_KEYMAP_CHANGED:
                ReadKey();
                return FrameCallBase(hdr, data, out);
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

// The running client's answers.
bool DefaultVisible(uint32_t set) {
    // Until the preferences are initialized no set is visible; a later change of one of the flags
    // makes the bar run SyncTiles.
    return set < GM_WEAPON_SETS && PrefIsInitialized() && PrefGetFlag(GM_WEAPON_PREF_FIRST + set);
}
// The controlled character's inventory may not have come yet (the HUD is
// made as the map loads): no sets, set 0 current.
uint32_t DefaultActiveSet() {
    return ItemCliHasInventory() ? ItemCliGetWeaponSet() : 0;
}
// Both results are cleared first, so a bad set or a missing inventory reads as empty hands. The
// pointers must not be null.
void DefaultItems(uint32_t set, uint32_t* weapon, uint32_t* offHand) {
    *weapon = *offHand = 0;
    if (set < GM_WEAPON_SETS && ItemCliHasInventory())
        ItemCliGetWeaponSetItems(set, weapon, offHand);
}
uint32_t DefaultOwnInventory() {
    return ItemCliHasInventory() ? ItemCliGetInventoryId() : 0;
}
bool DefaultCarriesBundle() {
    return CharCliGetControlledBundle() != 0;
}
bool DefaultCallKey() {
    // Without that callback the key counts as not held, and selecting a set calls no weapons.
    return GmSkWorldGet().callKeyDown && GmSkWorldGet().callKeyDown();
}
// Equipping is announced as a UI message holding item and agent, in that order, and left to
// whoever handles it.
void DefaultEquip(uint32_t item, uint32_t agent) {
    uint32_t msg[2] = {item, agent};
    FrameBroadcast(UI_MSG_EQUIP_ITEM, msg, nullptr);
}
bool DefaultIsWeapon(uint32_t item) {
    // The server may have taken the item away while it was dragged.
    if (!ItemCliValidate(item) || !ItemCliIsDetailHigh(item))
        return false;
    // Equipment slots 0 and 1 are the hands.
    return ItemCliIsUsable(item) && (ItemCliGetEquipMask(item) & 0x3) != 0;
}

}  // namespace

// The receiver gets the address of this function's own parameter, so it has to read the word
// before FrameSend returns, as ReadWord does.
void GmWeaponBarSendWord(FrameId bar, uint32_t msg, uint32_t word) {
    FrameSend(bar, msg, &word, nullptr);
}

const GmWeaponBarWorld& GmWeaponBarGetWorld() {
    return s_world;
}
void GmWeaponBarSetWorld(const GmWeaponBarWorld& world) {
    s_world = world;
}

// Fills in every callback. A world with some left null also works, since each is tested before it
// is called.
GmWeaponBarWorld GmWeaponBarWorldDefault() {
    GmWeaponBarWorld w;
    w.setVisible = DefaultVisible;
    w.activeSet = DefaultActiveSet;
    w.setItems = DefaultItems;
    w.controlledAgent = CharCliAgentGetControlled;
    w.carriesBundle = DefaultCarriesBundle;
    w.callKeyDown = DefaultCallKey;
    w.sendWeaponSet = CharCliSendWeaponSet;
    w.callWeapons = CharCliSendCallWeapons;
    w.dropBundle = CharCliDropBundle;
    w.equipItem = DefaultEquip;
    w.isWeapon = DefaultIsWeapon;
    w.ownInventory = DefaultOwnInventory;
    return w;
}

int32_t GmWeaponBarProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<WeaponBar>(hdr, data, out);
}
int32_t GmWeaponSlotProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<WeaponSlot>(hdr, data, out);
}

void GmWeaponBarInstall() {
    // The world comes before the registration, so that a bar created through the HUD code finds
    // its callbacks in place.
    GmWeaponBarSetWorld(GmWeaponBarWorldDefault());
    GmViewRegisterHudProc(GM_WEAPON_BAR_HUD_CODE, GmWeaponBarProc);
}
