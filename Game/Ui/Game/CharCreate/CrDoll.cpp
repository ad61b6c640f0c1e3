/*
 * Keeps the preview figure in step with the creation context. The driver listens to the context's
 * broadcasts and sends the pregame frame the appearance word and one piece per equipment slot. A
 * piece whose model file is not there yet is taken off, marked in m_loading and listed in the
 * download row, and every prepare asks again until the file is ready or given up. The answers come
 * from a file cache that outlives a single driver and is emptied when the doll's class is
 * unregistered. Inventory, files, model time and the texture budget are reached through a host
 * that tests can replace.
 */
#include "Game/Ui/Game/CharCreate/CrDoll.h"

#include <unordered_map>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Text/Text.h"
#include "Game/Download/Download.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Controls/UiCtlInstance.h"
#include "Game/Ui/Game/CharCreate/CrContext.h"
#include "Game/Ui/Game/CharCreate/CrPregameMsg.h"
#include "Game/Ui/Game/CharCreate/CrPreview.h"
#include "Game/Ui/Game/CharCreate/CrScreenFrame.h"

namespace {

// Not owned, and read only when a driver is created: a replacement must be set before that and
// outlive the driver. Null selects the driver's own live host.
CrDollHost* s_testHost = nullptr;

constexpr uint32_t kEquipSlots = 9;
constexpr uint32_t kWaitTextId = 684;
constexpr float kIconSize = 24.0f;
constexpr float kIconFade = 0.5f;
constexpr uint32_t kIconColor = 0xFFC8A050;

// The file cache: a node per file id asked about.
struct FileNode {
    // Held open only while waiting for the file to become readable; null again once the state is
    // ready or given up.
    HFile file = nullptr;
    CrDollFileState state = CR_DOLL_FILE_WAITING;
};
// References to map entries stay valid when other ids are added, so a caller may keep its node
// while it works.
std::unordered_map<uint32_t, FileNode>& Files() {
    static std::unordered_map<uint32_t, FileNode> files;
    return files;
}

// The row of icons for pieces still coming, with a text that shows while the row has any. m_row
// decides which icons exist and where they stand, and the frames follow it. An icon's child id is
// its equipment slot plus one, so slot 0 uses id 1.
class CrDownload : public UiCtlInstance {
public:
    void OnCreate(void*) override {
        m_text = FrameCreate(m_frameId, 0x22000, CR_DOWNLOAD_CHILD_TEXT, CtlTextProc, 0, u"Text");
        CtlTextSetCodedText(m_text, TextEncodeId(kWaitTextId));
        FrameSetOpacity(m_text, 0.0f);
        FrameRegisterMsg(m_frameId, FRAME_MSG_PREPARE);
    }

    void OnPrepare(void* data) override {
        const float dt = data ? static_cast<const FrameTickRec*>(data)->smoothed : 0.0f;
        CrDownloadTick(&m_row, dt);
        Place();
    }

    void OnLayout(void* data) override {
        const auto& rec = *static_cast<const FrameLayoutRec*>(data);
        FrameSetRect(m_text, {0, 0}, {rec.clientWidth, rec.clientHeight});
    }

    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void*, int32_t* result) override {
        // The slot number travels in the pointer itself, so slot 0 arrives as null and is valid.
        // The driver's context messages differ: there data points to the number.
        const uint32_t slot = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
        if (hdr.msgId == CR_DOWNLOAD_MSG_WAIT) {
            // Taken before the add, which changes it: only the first icon of an empty row fades
            // the text in.
            const bool wasEmpty = m_row.icons.empty();
            m_row.textWidth = FrameMeasureUnconstrained(m_text).x;
            if (CrDownloadAdd(&m_row, slot)) {
                if (wasEmpty)
                    FrameFadeOpacity(m_text, 0.0f, 1.0f, kIconFade, 0);
                // DONE only starts a fade, so an icon from an earlier wait can still hold this id.
                // It must go before the new frame takes the id.
                if (const FrameId old = FrameGetChild(m_frameId, slot + 1))
                    FrameDestroy(old);
                const FrameId icon = FrameCreate(m_frameId, 0, slot + 1, IconProc, slot, nullptr);
                FrameSetSize(icon, {kIconSize, kIconSize});
                FrameFadeOpacity(icon, 0.0f, 1.0f, kIconFade, 4);
                Place();
            }
            *result = 1;
            return true;
        }
        if (hdr.msgId == CR_DOWNLOAD_MSG_DONE) {
            // The driver sends DONE for each piece it sets, also for slots that never waited; the
            // result keeps those from starting a fade.
            if (CrDownloadRemove(&m_row, slot)) {
                if (const FrameId icon = FrameGetChild(m_frameId, slot + 1))
                    FrameFadeOpacity(icon, 1.0f, 0.0f, kIconFade, 1);
                if (m_row.icons.empty())
                    FrameFadeOpacity(m_text, 1.0f, 0.0f, kIconFade, 0);
            }
            *result = 1;
            return true;
        }
        return false;
    }

    // Runs on every prepare and right after an add, so a new icon does not wait for the next
    // prepare to get its position.
    void Place() {
        for (const CrDownloadIcon& icon : m_row.icons)
            if (const FrameId frame = FrameGetChild(m_frameId, icon.equipSlot + 1))
                FrameMoveTo(frame, {CrDownloadIconX(icon), 0});
    }

    // An icon: its image of the shared icon art stands for the slot's
    // piece; a plain mark until that art exists.
    static int32_t IconProc(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == FRAME_MSG_REPAINT) {
            const auto* rec = static_cast<const FrameRepaintRec*>(data);
            if (rec->layers & 1)
                FrameAddSolidModel(hdr.frameId, {4, 4, rec->width - 4, rec->height - 4}, kIconColor, 0, nullptr);
            return 0;
        }
        return FrameCallBase(hdr, data, out);
    }

    FrameId m_text = 0;
    CrDownloadRow m_row;
};

// Holds what the figure was last built from, so that a message can be told apart as a change of
// body or of appearance only. The context belongs to the screen and must outlive this control.
class CrDollDriver : public UiCtlInstance {
public:
    void OnCreate(void* data) override {
        // The create parameter points to a value that is itself the context's address, so both
        // levels must be non-null.
        ASSERTMSG(data && *static_cast<uintptr_t*>(data), "msg.createParam");
        m_ctx = reinterpret_cast<CrContext*>(*static_cast<uintptr_t*>(data));
        m_host = s_testHost ? s_testHost : &m_live;
        m_host->SetTextureBudget(0);
        // Must exist before the first slot update below, because that update already sends it WAIT
        // and DONE messages.
        FrameCreate(m_frameId, FRAME_STYLE_FILL_PARENT, CR_DOLL_CHILD_DOWNLOAD, CrDownloadProc, 0, u"Download");
        for (uint32_t msg : {CR_MSG_APPEARANCE, CR_MSG_SEX, 0x20000007u, CR_MSG_SLOT_ITEM, CR_MSG_SHOW_HEAD, CR_MSG_STATE,
                             uint32_t(FRAME_MSG_PREPARE), 0x100000f0u})
            FrameRegisterMsg(m_frameId, msg);
        SendAppearance();
        // Brought up to date before UpdateAll, since the choice of each shown piece depends on
        // this flag.
        if (CrContextIsShowHead(*m_ctx) != m_showHead) {
            m_showHead = CrContextIsShowHead(*m_ctx);
            UpdateSlot(0);
        }
        UpdateAll();
        FrameApplyForm(m_frameId, u"CharCreate-Doll");
    }

    void OnDestroy() override { m_host->SetTextureBudget(60); }

    void OnShow(void* data) override {
        uint32_t shown = data ? 1 : 0;
        CrPregameSend(m_ctx->pregameFrame, CR_PREGAME_MSG_SHOW, &shown, nullptr);
    }

    void OnPrepare(void* data) override {
        // While the parent reports play as pending, pieces are not polled and model time stands
        // still.
        if (PlayPending())
            return;
        for (unsigned s = 0; s < EQUIPMENT_SLOTS; ++s) {
            const uint32_t e = CrSlotGetEquipSlot(s);
            if (e >= kEquipSlots || !(m_loading & (1u << e)))
                continue;
            // Asked afresh instead of remembered, because the equipped item may have changed
            // during the wait. An emptied slot counts as ready, which ends the wait with no piece.
            const uint32_t item = m_host->EquippedItem(e);
            const CrDollFileState files = item ? m_host->ItemFiles(item) : CR_DOLL_FILE_READY;
            if (files == CR_DOLL_FILE_READY)
                SetPiece(e, item);
            else if (files == CR_DOLL_FILE_GIVEN_UP)
                LeaveOff(e);
        }
        m_host->Tick(data ? static_cast<const FrameTickRec*>(data)->smoothed : 0.0f);
    }

    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void*, int32_t*) override {
        const uint32_t param = data ? *static_cast<const uint32_t*>(data) : 0;
        switch (hdr.msgId) {
        case CR_MSG_APPEARANCE:
        case CR_MSG_SEX:
        case 0x20000007u:
            // A different sex, profession or campaign means a different body: all pieces come off
            // first, then the new word is sent, then the slots are filled again. Slots with a dye
            // request under way are skipped by that refill and stay bare until a later update.
            // Otherwise the word alone is enough.
            if (m_ctx->sex != m_sex || m_ctx->profession != m_profession || m_ctx->campaign != m_campaign) {
                m_sex = m_ctx->sex;
                m_profession = m_ctx->profession;
                m_campaign = m_ctx->campaign;
                for (uint32_t e = 0; e < kEquipSlots; ++e)
                    SendPiece(0, e);
                SendAppearance();
                UpdateAll();
            } else {
                SendAppearance();
            }
            break;
        case CR_MSG_SLOT_ITEM:
            if (param < EQUIPMENT_SLOTS)
                UpdateSlot(param);
            break;
        case CR_MSG_SHOW_HEAD:
            if (CrContextIsShowHead(*m_ctx) != m_showHead) {
                m_showHead = CrContextIsShowHead(*m_ctx);
                UpdateSlot(0);
            }
            break;
        // The step is one of the inputs that decide which piece a slot shows, so a new step can
        // affect each slot.
        case CR_MSG_STATE:
            UpdateAll();
            break;
        default:
            break;
        }
        return false;
    }

    // The result starts at 0, so a parent that does not answer counts as not pending.
    bool PlayPending() {
        uint32_t pending = 0;
        FrameSend(FrameGetParent(m_frameId), CR_UI_MSG_QUERY_PLAY_PENDING, nullptr, &pending);
        return pending != 0;
    }

    // The bytes go out lowest first whatever the machine's byte order: 0x11223344 becomes 44 33 22
    // 11. The record points to a local array that is valid only during the send.
    void SendAppearance() {
        const uint32_t word = CrContextGetAppearanceWord(*m_ctx);
        uint8_t bytes[4];
        for (unsigned i = 0; i < 4; ++i)
            bytes[i] = uint8_t(word >> (8 * i));
        UiPregameAppearanceRec rec{bytes, sizeof(bytes)};
        CrPregameSend(m_ctx->pregameFrame, CR_PREGAME_MSG_APPEARANCE, &rec, nullptr);
    }

    void UpdateAll() {
        for (unsigned s = 0; s < EQUIPMENT_SLOTS; ++s)
            UpdateSlot(s);
    }

    // Does nothing for a busy slot, whose item is about to change, or for creation slots 7 and 8,
    // which have no equipment slot. A piece still waiting for its file is replaced by none, so the
    // figure does not keep wearing the previous one.
    void UpdateSlot(unsigned s) {
        const uint32_t e = CrSlotGetEquipSlot(s);
        if (CrContextIsSlotBusy(*m_ctx, s) || e >= kEquipSlots)
            return;
        const uint32_t item = m_host->EquippedItem(e);
        const CrDollFileState files = item ? m_host->ItemFiles(item) : CR_DOLL_FILE_READY;
        if (files == CR_DOLL_FILE_WAITING) {
            SendPiece(0, e);
            m_loading |= 1u << e;
            FrameSend(Download(), CR_DOWNLOAD_MSG_WAIT, reinterpret_cast<void*>(uintptr_t(e)), nullptr);
            return;
        }
        if (files == CR_DOLL_FILE_GIVEN_UP) {
            LeaveOff(e);
            return;
        }
        SetPiece(e, item);
    }

    // A slot's wait ends however it ends (the piece came, was taken off or
    // was given up), so the download row lists only pieces still coming.
    void EndWait(uint32_t e) {
        m_loading &= ~(1u << e);
        FrameSend(Download(), CR_DOWNLOAD_MSG_DONE, reinterpret_cast<void*>(uintptr_t(e)), nullptr);
    }

    // A piece whose files will not come: the figure goes without it.
    void LeaveOff(uint32_t e) {
        EndWait(e);
        SendPiece(0, e);
    }

    // Ends any wait before showing the piece. An empty slot passes as known because there is no
    // item to look up, and the piece sent may differ from the item, depending on step and head
    // flag.
    void SetPiece(uint32_t e, uint32_t item) {
        EndWait(e);
        SendPiece(CrPreviewPieceToShow(m_ctx->state, m_showHead, e, item, item == 0 || m_host->ItemKnown(item)), e);
    }

    void SendPiece(uint32_t item, uint32_t e) {
        UiPregameSetItemRec piece{item, e};
        CrPregameSend(m_ctx->pregameFrame, CR_PREGAME_MSG_PIECE, &piece, nullptr);
    }

    FrameId Download() const { return FrameGetChild(m_frameId, CR_DOLL_CHILD_DOWNLOAD); }

    CrContext* m_ctx = nullptr;
    CrDollHostLive m_live;
    CrDollHost* m_host = nullptr;
    // Start values that differ from every real one, so the first change
    // always rebuilds.
    uint32_t m_profession = 0, m_campaign = 3, m_sex = 2;
    // One bit per equipment slot, not creation slot: a wait on equipment slot 3 sets 0x8.
    uint32_t m_loading = 0;
    bool m_showHead = false;
};

}  // namespace

// Without an inventory a slot reads as empty, the same 0 the callers treat as no item.
uint32_t CrDollHostLive::EquippedItem(uint32_t equipSlot) {
    if (!ItemCliHasInventory())
        return 0;
    return ItemCliGetEquipped(ItemCliGetInventoryId(), equipSlot, nullptr);
}

bool CrDollHostLive::ItemKnown(uint32_t item) {
    return ItemCliValidate(item);
}

// The item's model file; the composite layer's list of an item's files
// (items with flag 4) comes with that layer.
CrDollFileState CrDollHostLive::ItemFiles(uint32_t item) {
    // An item without data yet counts as waiting and is asked about again on the next prepare.
    // File id 0 means there is nothing to load, so it is ready at once.
    const ItemData* data = ItemCliGetData(item);
    if (!data)
        return CR_DOLL_FILE_WAITING;
    return data->fileId == 0 ? CR_DOLL_FILE_READY : CrDollFileIsReady(data->fileId);
}

void CrDollHostLive::Tick(float seconds) {
    ModelTick(seconds);
}

// Only zero or non-zero matters here: the driver's 0 turns the budget off and its 60 turns it on.
void CrDollHostLive::SetTextureBudget(uint32_t updatesPerFrame) {
    GrTextureSetModificationBudget(updatesPerFrame != 0);
}

void CrDollSetHost(CrDollHost* host) {
    s_testHost = host;
}

// Meant to be called repeatedly while a file is waiting; ready and given up are final until the
// cache is cleared. The archive is tried first, then a download, and an opened file is kept
// between calls until it can be read.
CrDollFileState CrDollFileIsReady(uint32_t fileId) {
    FileNode& node = Files()[fileId];
    if (node.state != CR_DOLL_FILE_WAITING)
        return node.state;
    if (!node.file) {
        uint32_t error = 0;
        node.file = FileOpenId(fileId, FILE_OPEN_READ, &error);
    }
    if (!node.file) {
        // Not in the archive: fetched, and given up once the fetch has
        // ended and the file is still not there.
        if (DownloadFetchFile(fileId) == DOWNLOAD_FETCH_WAITING)
            return CR_DOLL_FILE_WAITING;
        // The first attempt came before the fetch had ended, so only this second one can tell
        // whether the file arrived.
        uint32_t error = 0;
        node.file = FileOpenId(fileId, FILE_OPEN_READ, &error);
        if (!node.file) {
            node.state = CR_DOLL_FILE_GIVEN_UP;
            LogWrite(LOG_ERROR, "Ui: model file %u did not arrive; the creation preview goes without it", fileId);
            return node.state;
        }
    }
    if (!FileIsReady(node.file))
        return CR_DOLL_FILE_WAITING;
    node.state = CR_DOLL_FILE_READY;
    // The handle served only to learn that the file is readable, so it is closed and just the
    // state is kept.
    HandleClose(HandleRecOf(node.file));
    node.file = nullptr;
    return node.state;
}

// Closes the files still being waited for and forgets every result, so a file that was given up
// gets a new attempt afterwards.
void CrDollFileCacheClear() {
    for (auto& [id, node] : Files())
        if (node.file)
            HandleClose(HandleRecOf(node.file));
    Files().clear();
}

int32_t CrDollProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_UNREGISTER)
        CrDollFileCacheClear();
    return UiCtlInstanceProc<CrDollDriver>(hdr, data, out);
}

int32_t CrDownloadProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return UiCtlInstanceProc<CrDownload>(hdr, data, out);
}
