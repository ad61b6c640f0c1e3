// The game dialog class (see UiCtlDlg.h).
#include "Game/Ui/Controls/UiCtlDlg.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrModel.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiMsg.h"

#include <cstdio>

namespace {

// Runs a dialog's look and behaviour as a layer over the window's own procedure: UiCtlDlgProc
// answers some messages itself and passes the rest on to the base. The class flags choose the
// layout, and painting, insets and hit testing all derive from them through the same small
// helpers, so what is drawn and what the pointer finds stay in step. The button images are one
// list shared by all dialogs, made when the class registers and closed when it unregisters. The
// tint lives in the frame's class slot, the pin in the frame's position flags.
constexpr uint32_t kPrefFlagEscapeDisabled = 69;
constexpr uint32_t kArtButtons = 134733;
constexpr uint32_t kArtFrame = 134710;
constexpr uint32_t kArtTitle = 134731;
constexpr uint32_t kArtBody = 134712;
constexpr uint32_t kArtBodyTinted = 158484;
constexpr uint32_t kArtBodyX = 293020;
constexpr uint32_t kArtBodyY = 293021;
constexpr uint32_t kArtBodyXY = 134711;
constexpr uint32_t kTranslucent = 0x50FFFFFF;
constexpr uint32_t kTitleColor = 0xFFDCDCDC;
// The placement flag a pinned dialog keeps (the pin is the frame's toggle
// element).
constexpr uint32_t kPinned = FRAME_ANCHOR_TOGGLED;

// Null outside the class's registration; Paint then leaves out the buttons.
HFrameImageList s_imgList;

// Ask this instead of testing UI_CTL_DLG_TITLE: a dialog with only a size flag has a title bar
// too, and its insets, buttons and caption must all agree on that.
bool HasTitle(uint32_t flags) {
    return flags & (UI_CTL_DLG_TITLE | UI_CTL_DLG_SIZE_X | UI_CTL_DLG_SIZE_Y);
}

bool IsPinned(FrameId frame) {
    FramePosition position;
    FrameGetPosition(frame, &position);
    return position.flags & kPinned;
}

void RefreshCloseKeys(FrameId frame, uint32_t flags) {
    UiCtlDlgSetCloseKeys(frame, flags & UI_CTL_DLG_CLOSE, !(flags & UI_CTL_DLG_NO_CLOSE_KEYS));
}

void Placed(FrameId frame) {
    uint32_t id = frame;
    FrameBroadcast(UI_MSG_DIALOG_PLACED, &id, nullptr);
}

// The close and pin buttons' rectangles in a frame of width w, height h.
MathRect CloseRect(uint32_t flags, float w, float h) {
    // Offsets run from the top right corner, so Paint can pass that corner's coordinates where the
    // hit test passes a size. For 200 by 100 the box is {176, 82, 192, 98} with a title and {174,
    // 86, 190, 102} without.
    const float x = HasTitle(flags) ? -8.0f : -10.0f, y = HasTitle(flags) ? -2.0f : 2.0f;
    return {w + x - 16, h + y - 16, w + x, h + y};
}

MathRect PinRect(uint32_t flags, float w, float h) {
    // The pin sits 18 units left of the close button, 16 for its width and 2 of gap, and keeps
    // that place when there is no close button.
    const float x = HasTitle(flags) ? -26.0f : -28.0f, y = HasTitle(flags) ? -2.0f : 2.0f;
    return {w + x - 16, h + y - 16, w + x, h + y};
}

bool Inside(const MathRect& r, float x, float y) {
    return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}

void ArtThirds(FrameId frame, const MathRect& rect, uint32_t fileId, uint32_t w, uint32_t h, HGrModel* model) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    FrameAddArtModelThirds(frame, rect, path, {w, h}, 7, 0, 1, model);
}

void Paint(FrameId frame, uint32_t flags, uint32_t tint, const FrameRepaintRec& rec) {
    const float* f = rec.frameRect;
    // The art overhangs the frame's rectangle: a frame {0, 0, 200, 100} is painted over {-3, -5,
    // 203, 112}. With a title, the top 32 units (80 to 112) are the title strip and the rest is
    // the body.
    const MathRect r = {f[0] - 3, f[1] - 5, f[2] + 3, f[3] + 12};
    const uint32_t layers = rec.layers;
    if (!HasTitle(flags)) {
        if (layers & 2) {
            HGrModel model = nullptr;
            ArtThirds(frame, r, kArtFrame, 128, 128, (flags & UI_CTL_DLG_TRANSLUCENT) ? &model : nullptr);
            if (model)
                GrModelSetColor(model, kTranslucent);
        }
    } else {
        if (layers & 2)
            ArtThirds(frame, {r.x0, r.y1 - 32, r.x1, r.y1}, kArtTitle, 128, 32, nullptr);
        const MathRect body = {r.x0, r.y0, r.x1, r.y1 - 32};
        // The tint goes on its own layer, inset so that it stays within the body art's edges; in
        // the example above it fills {7, 9, 193, 80}. Alpha 0 draws nothing.
        if ((layers & 1) && (tint >> 24))
            FrameAddSolidModel(frame, {body.x0 + 10, body.y0 + 14, body.x1 - 10, body.y1}, tint, 0, nullptr);
        if (layers & 2)
            ArtThirds(frame, body, UiCtlDlgBodyArt(flags, tint), 128, 128, nullptr);
    }
    const float x0 = f[0], x1 = f[2], y1 = f[3];
    if ((layers & 8) && HasTitle(flags)) {
        const char16_t* title = FrameGetTitle(frame);
        const char16_t* hotkey = FrameGetHotkeyText(frame);
        char16_t text[64] = {};
        // The hotkey is left out in gamepad mode, which is why a mode change invalidates the
        // frame. A null title leaves the text empty.
        if (title && hotkey && hotkey[0] && !FrameIsGamepadActive())
            StrPrintf(text, 64, u"%s  [%s]", title, hotkey);
        else if (title)
            StrCopy(text, title, 64);
        // Stopping 46 short clears the close button and also the pin's slot, whose left edge is at
        // x1 - 42.
        const float right = (flags & UI_CTL_DLG_CLOSE) ? x1 - 46 : x1 - 16;
        const uint32_t options[4] = {0x14, 1, 0x40, kTitleColor};
        FrameAddTextModels(frame, text, uint32_t(StrLen(text)), {x0 + 16, y1 - 20, right, y1}, options, nullptr,
                           nullptr, 3);
    }
    if ((layers & 4) && (flags & UI_CTL_DLG_CLOSE) && s_imgList) {
        // Image 0 is idle, 1 tracked, 2 tracked while clicked; a click held with the pointer off
        // the button shows 0.
        const uint32_t image = rec.ncTracked == UI_CTL_DLG_HIT_CLOSE ? (rec.ncClicked == UI_CTL_DLG_HIT_CLOSE ? 2 : 1) : 0;
        FrameAddImageListModel(frame, CloseRect(flags, x1, y1), s_imgList, image, 2, nullptr);
    }
    if ((layers & 4) && (flags & UI_CTL_DLG_PIN) && s_imgList) {
        // Images 3 and 4 are unpinned, 5 and 6 pinned; the second of each pair shows while tracked
        // but not clicked. A pinned, tracked button gives 3 + 2 + 1 = 6.
        const uint32_t image = 3 + 2 * (IsPinned(frame) ? 1 : 0) +
                               (rec.ncTracked == UI_CTL_DLG_HIT_PIN && rec.ncClicked != UI_CTL_DLG_HIT_PIN ? 1 : 0);
        FrameAddImageListModel(frame, PinRect(flags, x1, y1), s_imgList, image, 2, nullptr);
    }
}

}  // namespace

void UiCtlDlgGetInsets(uint32_t flags, float insets[4]) {
    insets[0] = 9, insets[1] = 10, insets[2] = 9, insets[3] = 3;
    if (!(flags & UI_CTL_DLG_THIN)) {
        insets[0] += 5, insets[1] += 6, insets[2] += 5, insets[3] += 7;
    }
    // A title adds to the top inset, so a normal titled dialog gets 3 + 7 + 20 = 30. Buttons
    // without a title replace it with 16, whether thin or not.
    if (HasTitle(flags))
        insets[3] += 20;
    else if (flags & (UI_CTL_DLG_CLOSE | UI_CTL_DLG_PIN))
        insets[3] = 16;
}

uint32_t UiCtlDlgHitTest(uint32_t flags, float x, float y, float w, float h, uint32_t element) {
    // The grip is the bottom right corner, 28 wide and 24 high, and is tested first, so it wins
    // wherever areas overlap on a small dialog.
    if ((flags & (UI_CTL_DLG_SIZE_X | UI_CTL_DLG_SIZE_Y)) && x >= w - 28 && x < w && y >= 0 && y < 24) {
        if (flags & UI_CTL_DLG_SIZE_X)
            return (flags & UI_CTL_DLG_SIZE_Y) ? UI_CTL_DLG_HIT_GRIP : UI_CTL_DLG_HIT_GRIP_X;
        return UI_CTL_DLG_HIT_GRIP_Y;
    }
    // The buttons must come before the caption: with a title they lie inside its 20-unit strip and
    // would otherwise never be hit.
    if ((flags & UI_CTL_DLG_CLOSE) && Inside(CloseRect(flags, w, h), x, y))
        return UI_CTL_DLG_HIT_CLOSE;
    if ((flags & UI_CTL_DLG_PIN) && Inside(PinRect(flags, w, h), x, y))
        return UI_CTL_DLG_HIT_PIN;
    if (HasTitle(flags) && x >= 0 && x < w && y >= h - 20 && y < h)
        return UI_CTL_DLG_HIT_CAPTION;
    // Nothing matched, so the element the caller passed in stands.
    return element;
}

uint32_t UiCtlDlgBodyArt(uint32_t flags, uint32_t tint) {
    const bool x = flags & UI_CTL_DLG_SIZE_X, y = flags & UI_CTL_DLG_SIZE_Y;
    // A dialog that cannot be resized keeps the same body art even when tinted.
    if (!x && !y)
        return kArtBody;
    if (tint >> 24)
        return kArtBodyTinted;
    return x && y ? kArtBodyXY : x ? kArtBodyX : kArtBodyY;
}

void UiCtlDlgSetCloseKeys(FrameId frame, bool closable, bool keysAllowed) {
    // A pinned dialog gives up both keys, so the pin state must be settled before this call.
    if (closable && keysAllowed && !IsPinned(frame)) {
        // Until the preferences are initialized, Escape counts as enabled.
        const bool escapeOff = PrefIsInitialized() && PrefGetFlag(kPrefFlagEscapeDisabled);
        // This runs repeatedly on the same frame, so a key registered earlier has to be taken off
        // explicitly. The preference affects Escape alone; the close command stays.
        if (escapeOff)
            FrameUnregisterHotkey(frame, UI_CTL_DLG_KEY_ESCAPE, 0);
        else
            FrameRegisterHotkey(frame, UI_CTL_DLG_KEY_ESCAPE, 0);
        FrameRegisterHotkey(frame, UI_CTL_DLG_KEY_CLOSE_COMMAND, 0);
    } else {
        FrameUnregisterHotkey(frame, UI_CTL_DLG_KEY_ESCAPE, 0);
        FrameUnregisterHotkey(frame, UI_CTL_DLG_KEY_CLOSE_COMMAND, 0);
    }
}

int32_t UiCtlDlgProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frame = hdr.frameId;
    const uint32_t flags = hdr.classFlags & ~CLASS_FLAG_DISPATCHABLE;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_REGISTER: {
            ASSERTMSG(!s_imgList, "!s_imgList");
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(kArtButtons, path);
            s_imgList = FrameImageListCreate(0, 7, 18, {16, 16}, {128, 16}, path, 7);
            return FrameCallBase(hdr, data, out);
        }
        case FRAME_MSG_CLASS_UNREGISTER:
            if (s_imgList)
                FrameImageListClose(s_imgList);
            // Cleared so that the assertion holds if the class is registered again.
            s_imgList = nullptr;
            return FrameCallBase(hdr, data, out);
        case FRAME_MSG_CREATE:
            // Without a title, the close and pin elements reach above the
            // rect (see CloseRect): the hit tests must ask there too.
            FrameSetMouseFlags(frame, FRAME_MOUSE_HIT_OUTSIDE, 0);
            RefreshCloseKeys(frame, flags);
            FrameRegisterMsg(frame, UI_MSG_PREF_FLAG_CHANGED);
            FrameRegisterMsg(frame, FRAME_MSG_GAMEPAD_MODE);
            break;
        case UI_MSG_PREF_FLAG_CHANGED: {
            uintptr_t change[2] = {};
            if (data)
                memcpy(change, data, sizeof(change));
            // With null data the zeroed change matches no flag handled here, and the keys stay as
            // they are.
            if (change[0] == kPrefFlagEscapeDisabled)
                RefreshCloseKeys(frame, flags);
            break;
        }
        case FRAME_MSG_GAMEPAD_MODE:
            FrameInvalidate(frame);
            break;
        case FRAME_MSG_CHAR: {
            const auto* key = static_cast<const FrameKeyCodeRec*>(data);
            // Only the close flag is checked here; the pin, the preference and
            // UI_CTL_DLG_NO_CLOSE_KEYS act through hotkey registration instead. The frame can be
            // gone after FrameClose, so the message is not passed on to the base.
            if (key && (key->key == UI_CTL_DLG_KEY_ESCAPE || key->key == UI_CTL_DLG_KEY_CLOSE_COMMAND) &&
                (flags & UI_CTL_DLG_CLOSE)) {
                FrameClose(frame);
                return 1;
            }
            break;
        }
        case FRAME_MSG_NONCLIENT_STATE: {
            const auto* rec = static_cast<const FrameNonClientRec*>(data);
            // The mask has one bit per element number, here bits 2 and 13. The layers invalidated
            // include 4, where Paint draws the buttons, but not those of the title text or body.
            if (rec && (rec->changedMask & ((1u << UI_CTL_DLG_HIT_CLOSE) | (1u << UI_CTL_DLG_HIT_PIN))))
                FrameInvalidateLayers(frame, 0x24);
            break;
        }
        case FRAME_MSG_TOGGLE:
            // A toggle is announced even with UI_CTL_DLG_NO_PLACE_NOTIFY, which silences moves and
            // resizes only. The close keys follow because they depend on the pin.
            Placed(frame);
            RefreshCloseKeys(frame, flags);
            break;
        case FRAME_MSG_LAYOUT_PRE:
            // A position can carry the pinned flag into a dialog that has no pin button. It is
            // dropped before the keys are refreshed, or IsPinned would keep them off.
            if (!(flags & UI_CTL_DLG_PIN) && IsPinned(frame)) {
                FramePosition position;
                FrameGetPosition(frame, &position);
                position.flags &= ~kPinned;
                FrameSetPosition(frame, position);
            }
            RefreshCloseKeys(frame, flags);
            break;
        case FRAME_MSG_MOVE_END:
        case FRAME_MSG_SIZE_END:
            if (!(flags & UI_CTL_DLG_NO_PLACE_NOTIFY))
                Placed(frame);
            break;
        case UI_CTL_DLG_MSG_SET_TINT: {
            uint32_t tint = 0;
            if (data)
                memcpy(&tint, data, sizeof(tint));
            // The slot is compared first, so sending the same tint again costs no repaint; without
            // a slot the tint is dropped. The answer is 1 either way.
            if (hdr.param && *hdr.param != tint) {
                *hdr.param = tint;
                FrameInvalidate(frame);
            }
            return 1;
        }
        case FRAME_MSG_GET_INSETS:
            if (out)
                UiCtlDlgGetInsets(flags, static_cast<float*>(out));
            return 1;
        case FRAME_MSG_HIT_TEST: {
            auto* rec = static_cast<FrameHitTestRec*>(data);
            // The result is both input and output: the element already there is kept unless a part
            // of the dialog is hit.
            if (rec && rec->result)
                *rec->result = UiCtlDlgHitTest(flags, rec->x, rec->y, rec->width, rec->height, *rec->result);
            return 1;
        }
        case FRAME_MSG_REPAINT:
            if (data)
                Paint(frame, flags, hdr.param ? uint32_t(*hdr.param) : 0, *static_cast<const FrameRepaintRec*>(data));
            break;
        default:
            break;
    }
    // Messages that left the switch by a break still reach the window's own procedure, so this
    // layer adds to its handling of them.
    return FrameCallBase(hdr, data, out);
}
