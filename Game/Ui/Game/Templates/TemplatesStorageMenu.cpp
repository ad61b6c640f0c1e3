// The template storage menu (see TemplatesStorageMenu.h).
#include "Game/Ui/Game/Templates/TemplatesStorageMenu.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Account/AcctCliTemplate.h"
#include "Game/Ui/Controls/UiCtlDropMenu.h"
#include "Game/Ui/Controls/UiCtlDropMenuEntry.h"
#include "Game/Ui/Controls/UiCtlToggleSlot.h"
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"
#include "Game/Ui/Game/Templates/TemplatesList.h"
#include "Game/Ui/Game/Templates/TemplatesLoadDialog.h"
#include "Game/Ui/Game/Templates/TemplatesSaveDialog.h"
#include "Game/Ui/Game/Templates/TemplatesStorageMenuModel.h"
#include "Game/Ui/Game/Templates/TemplatesSummary.h"
#include "Game/Ui/UiPlaces.h"

#include <string>
#include <vector>

namespace {

// The side of the square StorageMenu asks for as its own size. The icons inside the entries use
// kIconSize.
constexpr float kEntrySize = 23;
constexpr float kIconSize = 20;
// One past the last real type. It serves as "no type set", and every use of m_type as a store type
// must first test that it is below ACCOUNT_TEMPLATE_TYPES.
constexpr uint32_t kNoType = ACCOUNT_TEMPLATE_TYPES;

// OnCreate registers these messages and OnMessage walks the same array, so an addition here takes
// effect in both. The data of each must start with the words OnMessage reads.
const uint32_t kDialogBroadcasts[] = {UI_MSG_TEMPLATES_DIALOG_CLOSE, UI_MSG_TEMPLATES_LOAD_OPEN,
                                      UI_MSG_TEMPLATES_MANAGE_OPEN, UI_MSG_TEMPLATES_SAVE_OPEN,
                                      UI_MSG_TEMPLATES_CODE_OPEN};

// Asks by broadcast: a dialog that is open marks the query, and if none does, open stays 0. The
// unused pointer is there to fit the callback that TemplatesStorageMenuEntries takes.
bool DialogIsOpen(unsigned dialog, void*) {
    TemplatesDialogQuery query{dialog, 0};
    FrameBroadcast(UI_MSG_TEMPLATES_DIALOG_QUERY, &query, nullptr);
    return query.open != 0;
}

// The menu's art, shared by every storage menu while one exists: the
// button's two backgrounds (on, off), five icons of two states each (the
// button's own and one per entry) and the highlight under the pointer.
struct Art {
    HFrameImageList background = nullptr, icons = nullptr, highlight = nullptr;
    // Counts the storage menus alive; the lists exist while it is above 0.
    unsigned users = 0;
};
Art s_art;

// The highlight differs from the other two lists in its creation arguments, not just in its
// picture.
HFrameImageList MakeList(uint32_t art, FrameImageDims image, FrameImageDims sheet, uint32_t images, bool highlight) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(art, path);
    return highlight ? FrameImageListCreate(21, 14, 0x100000, image, sheet, path, images)
                     : FrameImageListCreate(2, 7, 18, image, sheet, path, images);
}
void AcquireArt() {
    // Tests the count from before the increment: the first menu finds 0 and loads, a second finds
    // 1 and shares what is there.
    if (s_art.users++)
        return;
    s_art.background = MakeList(TEMPLATES_STORAGE_ART_BACKGROUND, {24, 24}, {64, 32}, 2, false);
    // Two states for each icon. A 128 by 64 sheet has room for five 24-wide images in a row and
    // two rows, ten in all.
    s_art.icons = MakeList(TEMPLATES_STORAGE_ART_ICONS, {24, 24}, {128, 64}, 2 * TEMPLATES_STORAGE_ICONS, false);
    s_art.highlight = MakeList(TEMPLATES_STORAGE_ART_HIGHLIGHT, {32, 32}, {32, 32}, 1, true);
}
void ReleaseArt() {
    // Tested before the decrement, since the unsigned count would wrap around from 0 and the lists
    // would never be closed.
    ASSERTMSG(s_art.users, "storage menu art held");
    if (--s_art.users)
        return;
    FrameImageListClose(s_art.background);
    FrameImageListClose(s_art.icons);
    FrameImageListClose(s_art.highlight);
    // Drops the closed handles, so the next AcquireArt starts from an empty record.
    s_art = {};
}
// An icon's image: the lit one (even) while hot, else the plain one.
uint32_t IconImage(uintptr_t icon, bool hot) {
    // Icon 3 gives image 6 when hot and 7 when plain. The remainder keeps a larger index within
    // the sheet: with five icons, index 5 draws icon 0.
    return uint32_t(icon % TEMPLATES_STORAGE_ICONS) * 2 + (hot ? 0 : 1);
}

// The drop menu's button, painted in the menu's art: the background by
// toggle state, the button's icon (its value) and the highlight.
int32_t ButtonPaintProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId != FRAME_MSG_PAINT || !data)
        return FrameCallBase(hdr, data, out);
    const auto* rec = static_cast<const FramePaintRec*>(data);
    const MathRect rect = {rec->rect[0], rec->rect[1], rec->rect[2], rec->rect[3]};
    // For the value kinds extra points to the button's value, which is the icon index. Without it
    // icon 0 is drawn.
    const uintptr_t value = rec->extra ? *static_cast<const uintptr_t*>(rec->extra) : 0;
    switch (rec->kind) {
    // Image 1 is the off background and image 0 the on one, the same lit-first order as in the
    // icon sheet. Returning 1 without calling the base keeps the button's own drawing out.
    case UI_CTL_TOGGLE_SLOT_PAINT_OFF:
        FrameAddImageListModel(hdr.frameId, rect, s_art.background, 1, rec->layer, nullptr);
        return 1;
    case UI_CTL_TOGGLE_SLOT_PAINT_ON:
        FrameAddImageListModel(hdr.frameId, rect, s_art.background, 0, rec->layer, nullptr);
        return 1;
    case UI_CTL_TOGGLE_SLOT_PAINT_HIGHLIGHT:
        FrameAddImageListModel(hdr.frameId, rect, s_art.highlight, 0, rec->layer, nullptr);
        return 1;
    case UI_CTL_TOGGLE_SLOT_PAINT_VALUE_OFF:
    case UI_CTL_TOGGLE_SLOT_PAINT_VALUE_ON:
        FrameAddImageListModel(hdr.frameId, rect, s_art.icons,
                               IconImage(value, rec->kind == UI_CTL_TOGGLE_SLOT_PAINT_VALUE_ON), rec->layer, nullptr);
        return 1;
    default:
        return FrameCallBase(hdr, data, out);
    }
}

// An entry's icon (create parameter: the icon index), lit while the entry
// is hot.
class EntryIcon : public CtlInstance {
public:
    uintptr_t m_icon = 0;
    bool m_hot = false;
    // The parameter is the index itself, not a pointer to it.
    void OnCreate(const FrameMsgHdr&, uintptr_t icon) { m_icon = icon; }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        if (rec && rec->desired)
            rec->desired[0] = rec->desired[1] = kIconSize;
        return 1;
    }
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        // Draws only when layer 0 is among those being repainted; the image is added to that same
        // layer.
        if (rec && (rec->layers & 1))
            FrameAddImageListModel(hdr.frameId, {0, 0, rec->width, rec->height}, s_art.icons, IconImage(m_icon, m_hot),
                                   0, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId != UI_CTL_DROP_MENU_ENTRY_ICON_MSG_HOT)
            return FrameCallBase(hdr, data, out);
        // The data pointer is used as a flag: any non-null value means hot.
        const bool hot = data != nullptr;
        // Repaints only on a real change, so repeated messages with the same state cost nothing.
        if (hot != m_hot) {
            m_hot = hot;
            FrameInvalidate(m_frameId);
        }
        return 1;
    }
};
int32_t EntryIconProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<EntryIcon>(hdr, data, out);
}

// The names of the entries in the logged places.
const char* EntryPlaceName(uintptr_t code) {
    switch (code) {
    case TEMPLATES_MENU_CODE:
        return "MenuCode";
    case TEMPLATES_MENU_LOAD:
        return "MenuLoad";
    case TEMPLATES_MENU_MANAGE:
        return "MenuManage";
    case TEMPLATES_MENU_SAVE:
        return "MenuSave";
    default:
        // OnTick skips entries without a name, so a new menu code is not logged until it has a
        // case here.
        return nullptr;
    }
}

// Wraps a single drop menu and keeps just the character and the type its entries depend on. The
// entries are not stored: Fill asks the model for them each time the drop menu wants filling, and
// a change of character, type or open dialogs only calls Refill. A chosen entry goes through
// Choose, which broadcasts the message that opens the dialog.
class StorageMenu : public CtlInstance {
public:
    // Passed to the model, and from there into the record of the dialog that gets opened.
    uint32_t m_agent = 0;
    uint32_t m_type = kNoType;
    std::vector<std::string> m_places;

    FrameId Menu() const { return FrameGetChild(m_frameId, TEMPLATES_STORAGE_MENU_CODE_MENU); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const UiCtlDropMenuCreate create = {nullptr, 0};
        // Taken before the button gets ButtonPaintProc, which draws from s_art.
        AcquireArt();
        const FrameId menu = FrameCreate(hdr.frameId, 0, TEMPLATES_STORAGE_MENU_CODE_MENU, UiCtlDropMenuProc,
                                         reinterpret_cast<uintptr_t>(&create), u"DropTemplates");
        FrameSubclass(UiCtlDropMenuGetButton(menu), ButtonPaintProc, 0);
        for (uint32_t message : kDialogBroadcasts)
            FrameRegisterMsg(hdr.frameId, message);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
    }
    // Pairs with the AcquireArt in OnCreate; the last menu to go closes the shared lists.
    void OnDestroy(const FrameMsgHdr&) { ReleaseArt(); }
    // Where the button and the open list's entries stand, for the scripts
    // that drive the client ("Templates: place StorageMenu x y", "MenuSave",
    // ...).
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        std::vector<std::string> places;
        const FrameId menu = Menu();
        UiPlaceAdd(&places, UiCtlDropMenuGetButton(menu), "StorageMenu");
        // With the list closed this is 0, and only the button's place is recorded.
        if (const FrameId list = UiCtlDropMenuIsOpen(menu) ? FrameGetChild(menu, UI_CTL_DROP_MENU_CODE_LIST) : 0) {
            for (FrameId entry = FrameGetRelative(list, FRAME_REL_FIRST_CHILD, 0); entry;
                 entry = FrameGetRelative(list, FRAME_REL_NEXT_CHILD, entry))
                if (const char* name = EntryPlaceName(FrameGetUserData(entry)))
                    UiPlaceAdd(&places, entry, name);
        }
        // Compares with the places from the previous tick, kept in m_places, so that a menu
        // standing still doesn't fill the log.
        UiPlacesLogChanges("Templates", std::move(places), &m_places);
        return FrameCallBase(hdr, rec, nullptr);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(TEMPLATES_STORAGE_MENU_CODE_MENU, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        // A fixed 23 by 23, whatever the drop menu inside would ask for.
        rec->desired[0] = rec->desired[1] = kEntrySize;
        return 1;
    }

    void Refill() { FrameSend(Menu(), UI_CTL_DROP_MENU_MSG_REFILL, nullptr, nullptr); }

    void Fill() {
        AcctCliTemplateStore* store = TemplatesGetStore();
        // Loads a type's templates when a menu first needs them. The range test comes first
        // because kNoType must not reach the store.
        if (m_type < ACCOUNT_TEMPLATE_TYPES && store && !AccountCliTemplateIsReady(store, m_type))
            AccountCliTemplateLoad(store, m_type);
        // The model decides which entries there are and which are enabled; DialogIsOpen is its way
        // to learn what is open at this moment.
        for (const TemplatesMenuEntry& entry :
             TemplatesStorageMenuEntries(m_type, m_agent, TemplatesWorldGet().mapKind(), DialogIsOpen, nullptr)) {
            // entry.code comes back in Choose when the entry is picked, and entry.icon becomes the
            // create parameter of EntryIcon.
            const UiCtlDropMenuItem item = {entry.code, {nullptr, EntryIconProc, entry.icon, TextEncodeId(entry.textId)}};
            UiCtlDropMenuAddEntry(Menu(), item, entry.enabled);
        }
    }
    // Each dialog takes its own record; the first words are the model's.
    void Choose(uint32_t code) {
        // Gives the message to broadcast and its first two words. The records below are locals and
        // last only for the broadcast, so a receiver has to copy what it keeps.
        const TemplatesMenuBroadcast b = TemplatesStorageMenuChoose(code, m_type, m_agent);
        switch (b.message) {
        case UI_MSG_TEMPLATES_CODE_OPEN: {
            TemplatesCodeOpen open{b.word0, b.word1, nullptr, {}, nullptr};
            FrameBroadcast(b.message, &open, nullptr);
            break;
        }
        case UI_MSG_TEMPLATES_SAVE_OPEN: {
            // Zeroed, because the words fill only type and agent, and the template data behind
            // them would otherwise be undefined.
            TemplatesSaveOpen open{};
            open.type = b.word0;
            open.agent = b.word1;
            FrameBroadcast(b.message, &open, nullptr);
            break;
        }
        case UI_MSG_TEMPLATES_LOAD_OPEN:
        case UI_MSG_TEMPLATES_MANAGE_OPEN: {
            uint32_t words[2] = {b.word0, b.word1};
            FrameBroadcast(b.message, words, nullptr);
            break;
        }
        // A message without a case here opens nothing.
        default:
            break;
        }
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || rec->childCode != TEMPLATES_STORAGE_MENU_CODE_MENU)
            return FrameCallBase(hdr, rec, out);
        if (rec->notifyId == UI_CTL_DROP_MENU_NOTIFY_FILL)
            Fill();
        else if (rec->notifyId == UI_CTL_DROP_MENU_NOTIFY_CHOSEN)
            Choose(uint32_t(rec->param));
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // The two SET messages carry a number in the pointer argument. For the broadcasts further
        // down, data is a real pointer and value is not used.
        const uint32_t value = uint32_t(reinterpret_cast<uintptr_t>(data));
        switch (hdr.msgId) {
        case TEMPLATES_STORAGE_MENU_MSG_SET_AGENT:
            // Setting the same character again must not rebuild the entries.
            if (value != m_agent) {
                m_agent = value;
                Refill();
            }
            return 1;
        case TEMPLATES_STORAGE_MENU_MSG_SET_TYPE:
            // kNoType itself is accepted and takes the menu back to "no type"; anything larger is
            // ignored.
            if (value <= kNoType && value != m_type) {
                m_type = value;
                Refill();
            }
            return 1;
        default:
            break;
        }
        for (uint32_t message : kDialogBroadcasts) {
            if (hdr.msgId != message || !data)
                continue;
            const auto* words = static_cast<const uint32_t*>(data);
            // For these two messages the second word is not read and counts as 0, so their record
            // needs only one word here.
            const uint32_t word1 = message == UI_MSG_TEMPLATES_DIALOG_CLOSE || message == UI_MSG_TEMPLATES_MANAGE_OPEN
                                       ? 0
                                       : words[1];
            // Refills only if the model finds that the message affects a menu of this type, so
            // other dialogs don't cause needless rebuilding.
            if (TemplatesStorageMenuConcerns(message, words[0], word1, m_type))
                Refill();
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t TemplatesStorageMenuProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<StorageMenu>(hdr, data, out);
}
