// The message-of-the-day panel and its items.
#include "Game/Ui/Account/ActMotd.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Account/ActMotdRead.h"
#include "Game/Ui/Account/ActShell.h"
#include "Game/Ui/Account/ActUrl.h"

#include <string>
#include <vector>

namespace {

// Builds a panel of expandable announcements and keeps it current. ActMotdProc makes the title and
// the list frame, and Rebuild refills the list on creation, on a text reload and on two posted
// results. Rebuild collects the items into a local vector and turns each into a frame run by
// ItemProc, which fills its header and body while the vector is still alive. Expanding or
// collapsing goes through SetExpanded, which rearranges the item and then restacks the whole list.
constexpr uint32_t kTextAnnounce = 33250;
constexpr uint32_t kTextLiteral = 8;  // shows its literal as it is
constexpr float kItemWidth = 330;
constexpr float kTextWidth = 310;
constexpr float kHeaderHeight = 20;
constexpr float kBodyHeight = 80;
constexpr uint32_t kItemMsgExpand = FRAME_MSG_EX;

// One record per item frame, allocated on create, kept as an integer in the frame's param slot and
// deleted on destroy.
struct Item {
    bool expanded;
};

Item* ItemRec(const FrameMsgHdr& hdr) {
    return reinterpret_cast<Item*>(*hdr.param);
}

// Calendar items carry a text id, which is encoded directly. Items from the file carry
// ACT_MOTD_TEXT_SHOWN, and their own string is wrapped as the literal of text 8.
std::u16string Coded(const std::u16string& text, uint32_t textId) {
    if (textId != ACT_MOTD_TEXT_SHOWN)
        return TextEncodeId(textId);
    return TextEncode(kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, text.c_str())});
}

// A collapsed item is 20 + 20 = 40 high and an expanded one 40 + 90 = 130. The margins here must
// match the offsets in PlaceItemChildren.
float ItemHeight(FrameId item) {
    const bool expanded = ActMotdItemIsExpanded(item);
    return kHeaderHeight + 20 + (expanded ? kBodyHeight + 10 : 0);
}

// Items stack from the top of the list down, inside it (frames are placed
// by their lower-left corner, so each is placed by its distance from the
// list's top edge); an item below the list's bottom would show but take no
// clicks.
void LayOutList(FrameId list) {
    float top = 0;
    for (FrameId item = FrameGetRelative(list, FRAME_REL_FIRST_CHILD, 0); item;
         item = FrameGetRelative(list, FRAME_REL_NEXT_CHILD, item)) {
        const float height = ItemHeight(item);
        // The size is set before the move because the lower-left corner follows from both the
        // distance from the top and the height. With the first of three items expanded, the tops
        // are 0, 130 and 170.
        FrameSetSize(item, {kItemWidth, height});
        FrameMoveToFromTop(item, 0, top);
        top += height;
    }
}

void PlaceItemChildren(FrameId item, bool expanded) {
    const FrameId header = FrameGetChild(item, ACT_MOTD_ITEM_HEADER);
    const FrameId body = FrameGetChild(item, ACT_MOTD_ITEM_BODY);
    // Expanded, the body fills 10 to 90 and the header 100 to 120 of the 130 high item; collapsed,
    // the header fills 10 to 30 of 40.
    const float headerY = expanded ? kBodyHeight + 20 : 10;
    if (expanded)
        FrameSetRect(body, {20, 10}, {kTextWidth, kBodyHeight});
    FrameSetRect(header, {20, headerY}, {kTextWidth, kHeaderHeight});
    FrameSetRect(FrameGetChild(item, ACT_MOTD_ITEM_BUTTON), {0, headerY + kHeaderHeight - 13}, {16, 16});
}

// The body must be shown or hidden before LayOutList runs, since ItemHeight reads the expanded
// state from the body and not from the record. Setting the button's check keeps it in step when
// the change came from a header link or from kItemMsgExpand.
void SetExpanded(FrameId item, Item* rec, bool expanded) {
    rec->expanded = expanded;
    FrameShow(FrameGetChild(item, ACT_MOTD_ITEM_BODY), expanded);
    CtlBtnSetChecked(FrameGetChild(item, ACT_MOTD_ITEM_BUTTON), expanded);
    PlaceItemChildren(item, expanded);
    LayOutList(FrameGetParent(item));
}

// The link's parameter is its target; a link without one is taken to name its target in its
// visible text. What reaches the shell is the string returned by ActUrlCheck, and an empty result
// means the link is logged and not opened.
void OpenLink(FrameId body, int32_t linkId) {
    char16_t target[257] = {};
    CtlTextMlGetLinkParamText(body, linkId, target, 257);
    if (!target[0])
        CtlTextMlGetLinkText(body, linkId, target, 257);
    const std::string address = ActUrlCheck(target);
    if (address.empty()) {
        // The target has at most 256 UTF-16 units, each at most 3 bytes in UTF-8, so 769 bytes
        // with the terminator fit.
        char text[800];
        StrToUtf8(text, target, sizeof(text));
        LogWrite(LOG_ERROR, "Motd: the link \"%s\" is no web address; not opened", text);
        return;
    }
    ActShellGet().openUrlText(address.c_str());
}

int32_t ItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId item = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            ASSERTMSG(!*hdr.param, "!*hdr.param");
            // The create data holds a pointer into Rebuild's vector, valid just during this
            // message, so everything needed from the source is taken here and the pointer is not
            // kept.
            const auto* source = reinterpret_cast<const ActMotdItem*>(*static_cast<uintptr_t*>(data));
            auto* rec = new Item{};
            *hdr.param = reinterpret_cast<uintptr_t>(rec);
            const FrameId header = FrameCreate(item, 0, ACT_MOTD_ITEM_HEADER, CtlTextMlProc, 0, u"Header");
            CtlTextMlSetCodedText(header, Coded(source->header, source->headerId).c_str());
            const FrameId body =
                FrameCreate(item, FRAME_STYLE_HIDDEN, ACT_MOTD_ITEM_BODY, CtlTextMlProc, 0, u"Body");
            CtlTextMlSetCodedText(body, Coded(source->body, source->bodyId).c_str());
            FrameCreate(item, CTL_BTN_STYLE_CHECK, ACT_MOTD_ITEM_BUTTON, CtlBtnProc, 0, u"Expand");
            // The list is not restacked here; Rebuild does that once all items exist.
            PlaceItemChildren(item, false);
            break;
        }
        case kItemMsgExpand:
            if (Item* rec = ItemRec(hdr))
                SetExpanded(item, rec, true);
            return 1;
        case FRAME_MSG_DESTROY:
            delete ItemRec(hdr);
            *hdr.param = 0;
            break;
        case FRAME_MSG_NOTIFY:
            if (Item* rec = ItemRec(hdr)) {
                const auto& n = *static_cast<const FrameNotifyRec*>(data);
                // Child codes have a meaning just among the item's direct children, so notices
                // from elsewhere go to the base handler before any code is compared.
                if (FrameGetParent(n.childFrameId) != item || n.childFrameId == item)
                    break;
                // A click on the button, in either direction, and a link in the header both flip
                // the recorded state.
                const bool toggle = (n.childCode == ACT_MOTD_ITEM_BUTTON &&
                                     (n.notifyId == CTL_BTN_NOTIFY_CHECKED || n.notifyId == CTL_BTN_NOTIFY_UNCHECKED)) ||
                                    (n.childCode == ACT_MOTD_ITEM_HEADER && n.notifyId == CTL_TEXTML_NOTIFY_LINK);
                if (toggle) {
                    SetExpanded(item, rec, !rec->expanded);
                    return 1;
                }
                if (n.childCode == ACT_MOTD_ITEM_BODY && n.notifyId == CTL_TEXTML_NOTIFY_LINK) {
                    OpenLink(n.childFrameId, int32_t(n.param));
                    return 1;
                }
            }
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

void Rebuild(FrameId panel) {
    const ActShell& shell = ActShellGet();
    const FrameId list = FrameGetChild(panel, ACT_MOTD_CHILD_LIST);
    int32_t territory = -1;
    // The two values of -1 differ: as the return value it means the answer is still pending, while
    // a territory left at -1 after an answer falls back to 0 below.
    if (shell.serverTerritory(&territory) == -1) {
        // Which sections the player sees waits for the server's territory
        // (posted result 10 rebuilds the list).
        FrameShow(panel, false);
        return;
    }
    if (territory == -1)
        territory = 0;
    // The old items go first, so the child codes can start from 0 again. Their expanded states go
    // with them, and the new first item opens instead.
    FrameDestroyChildren(list);
    std::vector<ActMotdItem> items;
    HProfile profile = ProfileCreate();
    if (shell.readMotd(profile))
        ActMotdReadProfile(profile, ActMotdPlayerMask(territory, TextGetLanguage()), &items);
    ProfileClose(profile);
    // One reading of the clock serves both calendars, so they describe the same moment.
    const int64_t now = shell.now();
    ActMotdAddWindows(now, &items);
    ActMotdAddWeekly(now, &items);
    uint32_t code = 0;
    // The vector must not grow in this loop, because each create parameter is the address of one
    // of its elements.
    for (const ActMotdItem& source : items) {
        const FrameId item = FrameCreate(list, 0, code++, ItemProc, reinterpret_cast<uintptr_t>(&source), u"Item");
        // The create call has already raised code, so 1 here means the item with child code 0.
        if (code == 1)
            FrameSend(item, kItemMsgExpand, nullptr, nullptr);  // the first starts expanded
    }
    LayOutList(list);
    FrameShow(panel, !items.empty());
}

}  // namespace

bool ActMotdItemIsExpanded(FrameId item) {
    const FrameId body = FrameGetChild(item, ACT_MOTD_ITEM_BODY);
    return body && FrameIsShown(body);
}

int32_t ActMotdProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId panel = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            const FrameId announce = FrameCreate(panel, 0, ACT_MOTD_CHILD_ANNOUNCE, CtlTextProc, 0, u"Announce");
            CtlTextSetCodedText(announce, TextEncodeId(kTextAnnounce));
            FrameCreate(panel, 0, ACT_MOTD_CHILD_LIST, nullptr, 0, u"List");
            FrameRegisterMsg(panel, FRAME_MSG_APP_EVENT);
            FrameRegisterMsg(panel, FRAME_MSG_TEXT_RELOAD);
            // Needs the list child created above, which it fills.
            Rebuild(panel);
            FrameApplyForm(panel, u"Motd");
            break;
        }
        // The language is part of the player mask, so a change can alter which sections are listed
        // as well as their texts.
        case FRAME_MSG_TEXT_RELOAD:
            Rebuild(panel);
            break;
        case FRAME_MSG_APP_EVENT: {
            const auto& event = *static_cast<const FrameAppEventRec*>(data);
            if (event.code == ACT_RESULT_SERVER_TERRITORY || event.code == ACT_RESULT_MOTD_FILE)
                Rebuild(panel);
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
