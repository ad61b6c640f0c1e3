// The store's item tile (see StoreTile.h).
#include "Game/Ui/Store/StoreTile.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Ui/Store/StoreFile.h"
#include "Game/Ui/Store/StoreFrame.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/UiSound.h"

namespace {

using Ui::CLayout;

// Shows one store offer as a picture and a name, with the name in another colour while that offer
// is the shown one. The picture is set at creation when StoreFileRequest returns true, or later
// when STORE_MSG_FILE_READY names its file; both ways go through SetPicture, which leaves the file
// id in the picture child for PictureProc to draw. A click changes no colour itself: it broadcasts
// the index, and a tile that gets the message compares it with its own.
constexpr uint32_t kSelectedColor = 0xFFFFEAB8, kNormalColor = 0xFFF0F0F0;
constexpr float kPicture = 96, kSpacing = 8;

// The tile's picture: the item's first picture once the cache has it.
int32_t PictureProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        // The file id stored by SetPicture; with 0 nothing is drawn here.
        const uint32_t file = uint32_t(FrameGetUserData(hdr.frameId));
        if (rec && (rec->layers & 1) && file) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(file, path);
            FrameAddArtModel(hdr.frameId, {0, 0, rec->width, rec->height}, path, {256, 256}, {0, 0}, {256, 256}, 7,
                             0, 0, nullptr);
        }
    }
    return FrameCallBase(hdr, data, out);
}

class Tile : public CtlInstance {
public:
    uint32_t m_index = STORE_NO_ITEM;
    bool m_selected = false;
    bool m_column = false;

    // Null for an index outside the table, so callers test the result. Such a tile gets no name
    // text or picture and leaves clicks to the base.
    const ConstStoreOffer* Offer() const { return m_index < CONST_STORE_OFFERS ? ConstStoreGetData(m_index) : nullptr; }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t index) {
        const FrameId f = hdr.frameId;
        m_index = uint32_t(index);
        // Read once; BuildLayout goes by the stored flag, so changing the style later does not
        // turn the tile.
        m_column = FrameTestStyles(f, STORE_TILE_STYLE_COLUMN) != 0;
        const FrameId picture = FrameCreate(f, 0x300, STORE_TILE_CODE_PICTURE, PictureProc, 0, u"ImgItem");
        const FrameId name = FrameCreate(f, 0x20300, STORE_TILE_CODE_NAME, CtlTextProc, 0, u"TxtName");
        // The children give up their mouse flags so that a click on the picture or the name
        // reaches the tile, which takes the default flags below.
        for (FrameId child : {picture, name})
            FrameSetMouseFlags(child, 0, 0xFFFFFFFFu);
        if (const ConstStoreOffer* offer = Offer()) {
            CtlTextSetCodedText(name, TextEncodeId(offer->nameTextId));
            if (offer->fileId[0] && StoreFileRequest(offer->fileId[0], true))
                SetPicture();
        }
        CtlTextSetColor(name, kNormalColor);
        FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
        // Without the first registration a tile would miss the broadcast that moves the mark to
        // another item; without the second, a picture that arrives late would not appear.
        FrameRegisterMsg(f, STORE_MSG_ITEM_SHOW_DETAILS);
        FrameRegisterMsg(f, STORE_MSG_FILE_READY);
    }
    void BuildLayout(CLayout& layout) override {
        if (m_column) {
            layout.BeginColumn(CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true);
            layout.AddFrame(STORE_TILE_CODE_PICTURE, CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true)
                ->SetDims({kPicture, kPicture}, CLayout::DIMS_FIXED);
            layout.AddFrame(STORE_TILE_CODE_NAME, CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true)
                ->SetMargins(kSpacing, kSpacing, kSpacing, kSpacing);
        } else {
            layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true);
            layout.AddFrame(STORE_TILE_CODE_PICTURE, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
                ->SetDims({kPicture / 2, kPicture / 2}, CLayout::DIMS_FIXED);
            layout.AddFrame(STORE_TILE_CODE_NAME, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)
                ->SetMargins(kSpacing, kSpacing / 2, kSpacing, kSpacing / 2);
        }
        layout.EndGroup();
    }
    void SetPicture() {
        const FrameId picture = FrameGetChild(m_frameId, STORE_TILE_CODE_PICTURE);
        FrameSetUserData(picture, Offer() ? Offer()->fileId[0] : 0);
        // PictureProc reads the id only while repainting, so a new id needs a repaint to become
        // visible.
        FrameInvalidate(picture);
    }
    void SetShown(uint32_t shown) {
        // Marks and unmarks alike: when 12 is shown, tile 12 takes kSelectedColor and tile 13 goes
        // back to kNormalColor.
        m_selected = shown == m_index;
        CtlTextSetColor(FrameGetChild(m_frameId, STORE_TILE_CODE_NAME), m_selected ? kSelectedColor : kNormalColor);
    }
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec && rec->button == 0 && Offer()) {
            // The category goes out before the item. Both broadcasts carry the number itself in
            // the data pointer, not the address of one.
            FrameBroadcast(STORE_MSG_SET_CATEGORY, reinterpret_cast<void*>(uintptr_t(ConstStoreOfferCategory(*Offer()))),
                           nullptr);
            FrameBroadcast(STORE_MSG_ITEM_SHOW_DETAILS, reinterpret_cast<void*>(uintptr_t(m_index)), nullptr);
            UiPlaySoundFile(STORE_CLICK_SOUND_FILE);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // An index or a file id sent as a pointer value; it must not be dereferenced. The two
        // queries ignore it and write to out.
        const uint32_t word = uint32_t(reinterpret_cast<uintptr_t>(data));
        switch (hdr.msgId) {
            case STORE_TILE_MSG_GET_INDEX:
                if (out)
                    *static_cast<uint32_t*>(out) = m_index;
                return 0;
            case STORE_TILE_MSG_IS_SELECTED:
                if (out)
                    *static_cast<uint32_t*>(out) = m_selected ? 1 : 0;
                return 0;
            case STORE_TILE_MSG_SET_SHOWN:
            case STORE_MSG_ITEM_SHOW_DETAILS:
                SetShown(word);
                return 0;
            case STORE_MSG_FILE_READY:
                // The message may name another tile's file, so only a match with this offer's
                // first file sets the picture.
                if (Offer() && word == Offer()->fileId[0])
                    SetPicture();
                return 0;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t StoreTileProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Tile>(hdr, data, out);
}
