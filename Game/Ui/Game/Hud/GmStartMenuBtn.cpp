// The start button and where its menu opens (see GmStartMenuBtn.h).
#include "Game/Ui/Game/Hud/GmStartMenuBtn.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Hud/GmStartMenuList.h"
#include "Game/Ui/UiPlaces.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs the start button as a frame procedure whose state is a Button record, allocated on create
// and kept in the frame's parameter slot until destroy. The menu is a child frame looked up by its
// code when needed, so whether it is open is not stored separately. It is placed when opened, on
// layout, and on a tick that finds its size changed. The menu's choices and drops come back
// through OnNotify, which closes it before telling the button's own parent.
constexpr uint32_t kCodeLabel = 1;
constexpr uint32_t kMenuStyles = 0x300;
constexpr uint32_t kLabelStyles = 0x20000;  // vertically centred
constexpr uint32_t kLabelColor = 0xfff0f0f0;
constexpr uint32_t kTextStyle = 7;
constexpr uint32_t kTexOp = 7;
constexpr float kWidth = 84, kHeight = 21;
constexpr float kArtSize = 128, kImageHeight = 27;
// The menu overlaps the button by this much.
constexpr float kMenuOverlap = 15;
constexpr uint32_t kDragTypeShortcut = 10, kDragAnswerShortcut = 9;

struct Button {
    FrameId frame = 0;
    // Where the last press landed, in the button's coordinates; the drag distance is measured from
    // it.
    MathVec2 press = {0, 0};
    bool dragging = false;
    // Set before layout; turns the art round and decides which end the label leans to.
    bool leftSide = true;
    // Whether letting go after a drag is passed to the menu. False after a gamepad press opened
    // it, until one drag release has been used up.
    bool openOnRelease = false;
    bool pushed = false;
    // The size the menu was last placed for; the tick compares against it.
    MathVec2 menuSize = {0, 0};
    std::vector<std::string> places;
};

FrameId Menu(const Button& b) {
    return FrameGetChild(b.frame, GM_START_MENU_CODE_MENU);
}

// Places the open menu beside the button for its measured size.
void PlaceMenu(Button& b) {
    const FrameId menu = Menu(b);
    if (!menu)
        return;
    MathVec2 offset{}, size{}, parentSize{};
    FrameGetMetrics(b.frame, &offset, &size, &parentSize, nullptr);
    const MathVec2 menuSize = FrameMeasureUnconstrained(menu);
    const GmStartMenuPlacement place =
        GmStartMenuPlace({offset.x, offset.y, offset.x + size.x, offset.y + size.y}, parentSize, menuSize);
    // The placement is in the parent's coordinates, but the menu is the button's child, so the
    // button's offset is taken off again.
    FrameSetRect(menu, {place.rect.x0 - offset.x, place.rect.y0 - offset.y}, menuSize);
    b.menuSize = menuSize;
}

void Open(Button& b) {
    const FrameId menu = FrameCreate(b.frame, kMenuStyles, GM_START_MENU_CODE_MENU, GmStartMenuListProc, b.frame, nullptr);
    // PlaceMenu finds the menu by its child code, so it has to come after the create.
    PlaceMenu(b);
    FrameSetGamepadFocus(menu);
    FrameInvalidate(b.frame);
    uint32_t entries = 0;
    // Entries use their item number as child code, so counting the codes that exist counts the
    // entries.
    for (uint32_t item = 0; item < START_MENU_ITEMS; ++item)
        entries += FrameGetChild(menu, item) != 0;
    LogWrite(LOG_DEBUG, "Start menu: opened with %u entries and %u separators", entries,
             GmStartMenuListSeparators(menu));
}

void Close(Button& b) {
    if (const FrameId menu = Menu(b))
        FrameDestroy(menu);
}

// Picks one of four images stacked in the art: 0 plain, 1 lit, 2 down, 3 down and lit. Paint turns
// the number into a texel row, so image 3 starts at 3 * 27 = 81.
uint32_t Image(const Button& b) {
    const bool lit = FrameIsMouseOver(b.frame) || FrameIsFocused(b.frame);
    const bool down = Menu(b) || b.pushed;
    return (down ? 2 : 0) + (lit ? 1 : 0);
}

void Paint(const Button& b, const FrameRepaintRec& rec) {
    // The art is drawn at 21 units to 27 texels, three above and below the
    // button, and cut off where the button ends.
    const float u = rec.height / kHeight;
    const float top = -3 * u, bottom = rec.height + 3 * u, width = kArtSize * u;
    const float y = kImageHeight * float(Image(b));
    char16_t path[3];
    FileIdToPath(GM_START_MENU_ART_BUTTON, path);
    // On the right side the art hangs from the button's right edge and is read backwards, from
    // texel 128 with a negative width, which mirrors it.
    if (b.leftSide)
        FrameAddArtModel(b.frame, {0, top, width, bottom}, path, {128, 128}, {0, y}, {kArtSize, kImageHeight},
                         kTexOp, 0, 0, nullptr);
    else
        FrameAddArtModel(b.frame, {rec.width - width, top, rec.width, bottom}, path, {128, 128}, {kArtSize, y},
                         {-kArtSize, kImageHeight}, kTexOp, 0, 0, nullptr);
}

void LayoutLabel(const Button& b, const FrameLayoutRec& rec) {
    const FrameId label = FrameGetChild(b.frame, kCodeLabel);
    if (!label)
        return;
    const float textWidth = FrameMeasureUnconstrained(label).x;
    const float free = rec.clientWidth - 9 - textWidth;
    // The label keeps 9 units clear at one end and takes up to 22 spare units at the other. With a
    // width of 84 and text 60 wide, 15 are free: the label runs from 15 to 75 on the left side and
    // from 9 to 69 on the right. Text too wide for the button gives a slack of 0.
    const float slack = std::fmin(std::fmax(free, 0.0f), 22.0f);
    const float x0 = b.leftSide ? slack : 9;
    const float x1 = b.leftSide ? rec.clientWidth - 9 : rec.clientWidth - slack;
    FrameSetRect(label, {x0, 0}, {std::fmax(x1 - x0, 0.0f), rec.clientHeight});
}

// The scripts that drive the client under a virtual display read where the
// button and the open menu's entries are ("Start menu: place StartItem4 60
// 500", then "Start menu: places logged") whenever the places change.
void LogPlaces(Button& b) {
    std::vector<std::string> places;
    UiPlaceAdd(&places, b.frame, "StartButton");
    if (const FrameId menu = Menu(b))
        for (uint32_t item = 0; item < START_MENU_ITEMS; ++item)
            UiPlaceAdd(&places, FrameGetChild(menu, item), ("StartItem" + std::to_string(item)).c_str());
    // The list is rebuilt on each tick but logged only when it differs from the last one, so a
    // still screen adds nothing to the log.
    if (places == b.places)
        return;
    b.places = std::move(places);
    for (const std::string& line : b.places)
        LogWrite(LOG_DEBUG, "Start menu: place %s", line.c_str());
    // Written last, so a reader of the log knows the list above it is complete.
    LogWrite(LOG_DEBUG, "Start menu: places logged");
}

// Returns 1 when the notice was dealt with; 0 lets the caller pass it to the base procedure.
int32_t OnNotify(Button& b, const FrameNotifyRec& n) {
    if (n.childCode != GM_START_MENU_CODE_MENU)
        return 0;
    switch (n.notifyId) {
        case FRAME_NOTIFY_DESTROY:
            // With the menu gone the button may leave its down image, so it needs a repaint.
            FrameInvalidate(b.frame);
            LogWrite(LOG_DEBUG, "Start menu: closed");
            return 1;
        case GM_START_MENU_NOTIFY_ENTRY_DROPPED:
            if (n.param) {
                // Copied before Close, because the record comes from the menu that Close destroys.
                // The parent gets a pointer to this local and must read it during the
                // notification.
                const GmStartMenuDrop drop = *reinterpret_cast<const GmStartMenuDrop*>(n.param);
                Close(b);
                FrameNotify(b.frame, GM_START_MENU_NOTIFY_DROPPED, reinterpret_cast<uintptr_t>(&drop), nullptr);
            }
            return 1;
        case GM_START_MENU_NOTIFY_ENTRY_CHOSEN: {
            const uint32_t item = uint32_t(n.param);
            if (item >= START_MENU_ITEMS || !GmStartMenuIsItemUsable(item))
                return 1;  // the menu stays open
            LogWrite(LOG_DEBUG, "Start menu: item %u chosen", item);
            // Closed first, so the parent's handler already finds no menu when it hears the
            // choice.
            Close(b);
            FrameNotify(b.frame, GM_START_MENU_NOTIFY_CHOSEN, item, nullptr);
            return 1;
        }
        case GM_START_MENU_NOTIFY_CANCEL:
            Close(b);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// Works out the menu's rectangle in the parent's coordinates. For a button at x 0 to 84, y 579 to
// 600 in an 800 by 600 parent and a menu of 120 by 200, the button is upper left: the menu gets y0
// = 579 + 15 - 200 = 394 and y1 = 594, so it hangs down and covers the button's lowest 15 units.
// In the lower half it rises from 15 below the button's top.
GmStartMenuPlacement GmStartMenuPlace(const MathRect& button, MathVec2 parentSize, MathVec2 menuSize) {
    // Units run upwards: the upper half is above the parent's middle.
    const float cx = (button.x0 + button.x1) / 2, cy = (button.y0 + button.y1) / 2;
    // A button centred exactly counts as upper and right for the position, yet mirrors neither
    // way, since the mirror tests below are strict.
    const bool upper = cy >= parentSize.y / 2, left = cx < parentSize.x / 2;
    const float y0 = upper ? button.y0 + kMenuOverlap - menuSize.y : button.y1 - kMenuOverlap;
    const float x0 = left ? button.x0 : button.x1 - menuSize.x;
    // The background mirrors when the button lies right of or below the
    // parent's centre.
    return {{x0, y0, x0 + menuSize.x, y0 + menuSize.y}, cx > parentSize.x / 2, cy < parentSize.y / 2};
}

int32_t GmStartMenuBtnProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);
    // The slot holds 0 until create fills it, so b can be null here; the check after the first
    // switch sends such messages to the base.
    auto* b = reinterpret_cast<Button*>(*hdr.param);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            b = new Button;
            b->frame = hdr.frameId;
            *hdr.param = reinterpret_cast<uintptr_t>(b);
            FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_DROP, 0);
            FrameRegisterMsg(hdr.frameId, FRAME_MSG_GAMEPAD_MODE);
            FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
            const FrameId label = FrameCreate(hdr.frameId, kLabelStyles, kCodeLabel, CtlTextProc, 0, nullptr);
            // The label gives up its mouse flags so that presses on the text reach the button.
            FrameSetMouseFlags(label, 0, 0xFFFFFFFF);
            FrameSetTextStyle(label, kTextStyle);
            CtlTextSetColor(label, kLabelColor);
            CtlTextSetCodedText(label, TextEncodeId(GM_START_MENU_TEXT_BUTTON));
            return FrameCallBase(hdr, data, out);
        }
        case FRAME_MSG_DESTROY:
            // The slot is cleared before the base call, so a message arriving during the rest of
            // the teardown finds no record instead of a deleted one.
            delete b;
            *hdr.param = 0;
            return FrameCallBase(hdr, data, out);
        default:
            break;
    }
    if (!b)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case FRAME_MSG_GAMEPAD_MODE:
        case FRAME_MSG_MOUSE_OVER:
        case FRAME_MSG_FOCUS:
            FrameInvalidate(hdr.frameId);
            break;
        case FRAME_MSG_REPAINT:
            // Repaints name the layers wanted; the art belongs to the first one alone.
            if (data && (static_cast<const FrameRepaintRec*>(data)->layers & 1))
                Paint(*b, *static_cast<const FrameRepaintRec*>(data));
            break;
        case FRAME_MSG_GET_INSETS:
            return 0;  // none: the art fills the button
        case FRAME_MSG_MEASURE: {
            auto* rec = static_cast<FrameMeasureRec*>(data);
            if (rec && rec->desired) {
                rec->desired[0] = kWidth;
                rec->desired[1] = kHeight;
            }
            return 1;
        }
        case FRAME_MSG_LAYOUT_PRE:
            if (const auto* rec = static_cast<const FrameLayoutPreRec*>(data)) {
                // The side is judged by the button's left edge here, while GmStartMenuPlace judges
                // by its centre. A change of side needs a repaint because the art turns round.
                const bool left = rec->x < rec->parentWidth / 2;
                if (left != b->leftSide) {
                    b->leftSide = left;
                    FrameInvalidate(hdr.frameId);
                }
            }
            break;
        case FRAME_MSG_LAYOUT: {
            // The base lays out first; the label and the open menu are then set over its result,
            // which is kept as the return value.
            const int32_t r = FrameCallBase(hdr, data, out);
            if (data)
                LayoutLabel(*b, *static_cast<const FrameLayoutRec*>(data));
            PlaceMenu(*b);
            return r;
        }
        case FRAME_MSG_TICK:
            if (const FrameId menu = Menu(*b)) {
                // The menu can change size while the button's own layout stays the same, so no
                // layout message would move it.
                const MathVec2 size = FrameMeasureUnconstrained(menu);
                if (size.x != b->menuSize.x || size.y != b->menuSize.y)
                    PlaceMenu(*b);
            }
            LogPlaces(*b);
            break;
        case FRAME_MSG_MOUSE_DOWN: {
            const auto* rec = static_cast<const FrameMouseRec*>(data);
            if (!rec || rec->button != 0)
                return 1;
            b->press = {rec->x, rec->y};
            b->dragging = false;
            // Keeps the down image until the release, even when this press closes the menu.
            b->pushed = true;
            if (Menu(*b)) {
                Close(*b);
            } else {
                // A mouse press opens the menu and may go on as a drag to an entry; a gamepad
                // press may not, so its first drag release is ignored.
                b->openOnRelease = !(rec->clickFlags & FRAME_CLICK_GAMEPAD);
                Open(*b);
            }
            return 1;
        }
        case FRAME_MSG_MOUSE_MOVE: {
            const auto* rec = static_cast<const FrameMouseRec*>(data);
            const FrameId menu = Menu(*b);
            if (!rec || !(rec->buttonState & 1) || !menu)
                return 1;
            // Small movements still count as a click. Once dragging has begun the distance is no
            // longer tested, so the pointer may come back near the press point.
            if (!b->dragging && std::hypot(rec->x - b->press.x, rec->y - b->press.y) < GM_START_MENU_DRAG_START)
                return 1;
            // The menu expects the point in its own coordinates, not the button's.
            MathVec2 point = FrameMapPoint(hdr.frameId, {rec->x, rec->y}, menu);
            FrameSend(menu, GM_START_MENU_MSG_HOVER_AT, &point, nullptr);
            b->dragging = true;
            return 1;
        }
        case FRAME_MSG_MOUSE_UP: {
            const auto* rec = static_cast<const FrameMouseRec*>(data);
            if (!rec || rec->button != 0)
                return 1;
            b->pushed = false;
            FrameInvalidate(hdr.frameId);
            if (!b->dragging)
                return 1;  // a click: the menu stays open
            b->dragging = false;
            // Uses up the one release held back after a gamepad press; later drags pick entries as
            // usual.
            if (!b->openOnRelease) {
                b->openOnRelease = true;
                return 1;
            }
            // The menu may have closed during the drag, in which case there is nothing to release
            // on.
            if (const FrameId menu = Menu(*b)) {
                MathVec2 point = FrameMapPoint(hdr.frameId, {rec->x, rec->y}, menu);
                FrameSend(menu, GM_START_MENU_MSG_RELEASE_AT, &point, nullptr);
            }
            return 1;
        }
        case FRAME_MSG_DRAG_OVER: {
            const auto* rec = static_cast<const FrameDragRec*>(data);
            // Other drag types get no answer written, though the message still ends here.
            if (rec && rec->resultOut && rec->type == kDragTypeShortcut)
                *rec->resultOut = kDragAnswerShortcut;
            return 1;
        }
        case GM_START_MENU_MSG_TOGGLE:
            if (Menu(*b)) {
                Close(*b);
            } else {
                b->openOnRelease = true;
                Open(*b);
            }
            return 1;
        case FRAME_MSG_NOTIFY:
            if (data && OnNotify(*b, *static_cast<const FrameNotifyRec*>(data)))
                return 1;
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

void GmStartMenuToggle(FrameId button) {
    // The class check keeps the message from frames of another kind, where the same number could
    // mean something else.
    if (button && FrameHasClass(button, GmStartMenuBtnProc))
        FrameSend(button, GM_START_MENU_MSG_TOGGLE, nullptr, nullptr);
}

// Gives 0 while the menu is closed as well as for a null button.
FrameId GmStartMenuGetMenu(FrameId button) {
    return button ? FrameGetChild(button, GM_START_MENU_CODE_MENU) : 0;
}

FrameId GmStartMenuGetEntry(FrameId menu, uint32_t item) {
    // The bound keeps a number past the last item from finding some other child of the menu.
    return menu && item < START_MENU_ITEMS ? FrameGetChild(menu, item) : 0;
}
