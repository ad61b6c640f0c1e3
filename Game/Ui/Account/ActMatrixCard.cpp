// The matrix card dialog, its grid picture and its digit keypad.
#include "Game/Ui/Account/ActMatrixCard.h"
#include "Game/Ui/Account/ActDlgParts.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Shows a grid in which three cells are marked 1 to 3, and takes the user's answer from an edit or
// from a keypad with shuffled digits. The dialog procedure builds the children and hands the cell
// indexes on to the grid, which marks its cells by messages. Keypad clicks travel up as digit or
// clear notices, and the dialog turns them into changes of the edit's text. Submit passes that
// text to the dialog's parent with notice 8, then wipes its copy and empties the edit; cancel
// sends notice 7. The submit button is enabled only while the edit holds text.
constexpr uint32_t kTextTitle = 58760;
constexpr uint32_t kTextHelp = 58761;
constexpr uint32_t kTextSubmit = 31;
constexpr uint32_t kTextCancel = 24;
constexpr uint32_t kTextClear = 61655;
// With 30 characters in the edit a key still adds the 31st; from 31 on, digits from the keypad are
// dropped.
constexpr uint32_t kKeypadFillLimit = 30;  // the keypad appends while the edit holds at most this many
constexpr float kKeySize = 32.0f;
constexpr float kLineHeight = 16.0f;
// The card's look: header cells dark, asked cells lit, every cell framed.
constexpr uint32_t kHeaderColor = 0xFF2B3A50;
constexpr uint32_t kAskedColor = 0xFF6B4F22;
constexpr uint32_t kCellFrameColor = 0xFF55647A;

// Cell ----------------------------------------------------------------------------

struct Cell {
    // The record lives on the heap from the cell frame's create message to its destroy message,
    // and the frame's param slot holds the pointer.
    uint32_t type = ACT_MATRIX_CELL_EMPTY;
};

// ch is a character code carried in a pointer-sized value, never an address. The text goes to
// child 0, which the cell creates for itself, and the repaint is requested because the background
// colour depends on the type.
void CellSet(FrameId cell, Cell* rec, uint32_t type, uintptr_t ch) {
    ASSERTMSG(type < 3, "m_type < TYPES");
    rec->type = type;
    const char16_t text[2] = {char16_t(ch), 0};
    CtlTextSetText(FrameGetChild(cell, 0), text);
    FrameInvalidate(cell);
}

void CellPaint(FrameId cell, const Cell* rec, const FrameRepaintRec& paint) {
    if (!(paint.layers & 1))
        return;
    const float w = paint.width, h = paint.height;
    // Empty cells, and cells without a record, get no background, only the frame lines below.
    if (rec && rec->type != ACT_MATRIX_CELL_EMPTY)
        FrameAddSolidModel(cell, {0, 0, w, h}, rec->type == ACT_MATRIX_CELL_HEADER ? kHeaderColor : kAskedColor, 0,
                           nullptr);
    FrameAddSolidModel(cell, {0, 0, w, 1}, kCellFrameColor, 0, nullptr);
    FrameAddSolidModel(cell, {0, h - 1, w, h}, kCellFrameColor, 0, nullptr);
    // The side lines start and end one unit short, because the top and bottom lines already cover
    // the corners.
    FrameAddSolidModel(cell, {0, 1, 1, h - 1}, kCellFrameColor, 0, nullptr);
    FrameAddSolidModel(cell, {w - 1, 1, w, h - 1}, kCellFrameColor, 0, nullptr);
}

// Grid ----------------------------------------------------------------------------

int32_t GridLayout(const std::vector<FrameId>& items, const FrameLayoutRec& layout) {
    const float w = layout.clientWidth / ACT_MATRIX_GRID_SIDE;
    const float h = layout.clientHeight / ACT_MATRIX_GRID_SIDE;
    for (size_t i = 0; i < items.size() && i < ACT_MATRIX_GRID_CELLS; ++i) {
        // Items fill the grid row by row, so i is row * side + column. With ten cells to a side
        // and a 256 x 256 area, item 11 is column 1 of row 1: x = 25.6 and y = 256 - 25.6 * 2 =
        // 204.8.
        const float x = w * float(i % ACT_MATRIX_GRID_SIDE);
        // Frame coordinates grow upward: row 0 is the top one.
        const float y = layout.clientHeight - h * float(i / ACT_MATRIX_GRID_SIDE + 1);
        FrameSetRect(items[i], {x, y}, {w, h});
    }
    return 1;
}

// indexes may be null, which leaves no cell marked; otherwise it must point to three values. They
// are read only during this call, and the pointer is not kept.
void GridCreate(FrameId grid, const uint32_t* indexes) {
    const FrameId list = FrameCreate(grid, 128, 0, CtlFrameListProc, 0, u"LstCells");
    CtlFrameListSetLayoutFunc(list, GridLayout);
    // All cells must exist before the first send, which looks up a cell's frame by its index.
    for (uint32_t i = 0; i < ACT_MATRIX_GRID_CELLS; ++i)
        CtlFrameListAddItem(list, 0, i, ActMatrixCardCellProc, 0);
    // The character itself travels in the message's data pointer; the cell procedure casts it back
    // and must not dereference it.
    auto send = [list](uint32_t index, uint32_t msg, char16_t ch) {
        FrameSend(CtlFrameListGetItemFrameId(list, index), msg, reinterpret_cast<void*>(uintptr_t(ch)), nullptr);
    };
    // Both header loops start at 1, so the corner cell 0 stays empty. Row headers count from '1'
    // and column headers from 'A'.
    for (uint32_t row = 1; row < ACT_MATRIX_GRID_SIDE; ++row)
        send(row * ACT_MATRIX_GRID_SIDE, ACT_MATRIX_CELL_MSG_SET_HEADER, char16_t('0' + row));
    for (uint32_t column = 1; column < ACT_MATRIX_GRID_SIDE; ++column)
        send(column, ACT_MATRIX_CELL_MSG_SET_HEADER, char16_t('A' + column - 1));
    // The number shown is the position in indexes. If the second index is not on the card, it is
    // skipped and the others still show 1 and 3; if two are equal, the later number replaces the
    // earlier one.
    for (uint32_t i = 0; i < 3 && indexes; ++i) {
        uint32_t gridIndex;
        if (ActMatrixCardGridIndex(indexes[i], &gridIndex))
            send(gridIndex, ACT_MATRIX_CELL_MSG_SET_ASKED, char16_t('1' + i));
    }
}

// Keypad --------------------------------------------------------------------------

void KeypadCreate(FrameId pad) {
    // Each button's child code is its digit, so a click names the digit wherever the layout has
    // put the key.
    for (uint32_t key = 0; key < ACT_MATRIX_KEYS; ++key) {
        const FrameId button = FrameCreate(pad, CTL_BTN_STYLE_NO_BOX, key, UiCtlBtnProc, 0, nullptr);
        const char16_t caption[2] = {char16_t('0' + key), 0};
        CtlBtnSetText(button, caption);
    }
    ActMakeButton(pad, CTL_BTN_STYLE_NO_BOX, ACT_MATRIX_KEY_CLEAR, kTextClear, u"BtnClear");
}

void KeypadLayout(FrameId pad, const FrameLayoutRec& layout) {
    uint8_t order[ACT_MATRIX_KEYS];
    // The order is drawn anew on every layout message, so a resize also moves the digits. Captions
    // and child codes stay with their buttons.
    ActMatrixKeypadShuffle(order, RandGetIntRange);
    const float p = kLineHeight / 2 + kKeySize;
    const float top = layout.clientHeight;
    // Here i is the digit and order[i] its slot, counted from the top left in rows of three. With
    // a pitch p of 40, slot 4 lands at x = 40, y = top - 80, and slot 9 stands alone at the left
    // of the fourth row.
    for (uint32_t i = 0; i < ACT_MATRIX_KEYS; ++i) {
        const uint32_t v = order[i];
        FrameSetRect(FrameGetChild(pad, i), {p * float(v % 3), top - p * float(v / 3 + 1)}, {kKeySize, kKeySize});
    }
    // The clear key takes the two places right of slot 9: it starts at x = 40 and is 32 + 40 = 72
    // wide.
    FrameSetRect(FrameGetChild(pad, ACT_MATRIX_KEY_CLEAR), {p, top - 4 * p}, {kKeySize + p, kKeySize});
}

// Dialog --------------------------------------------------------------------------

void UpdateSubmit(FrameId dlg) {
    FrameEnable(FrameGetChild(dlg, ACT_MATRIX_CHILD_SUBMIT),
                CtlEditGetTextLength(FrameGetChild(dlg, ACT_MATRIX_CHILD_EDIT)) != 0);
}

// indexes is handed through to the grid as its create parameter, so it must stay valid while the
// dialog is being created.
void DialogCreate(FrameId dlg, const uint32_t* indexes) {
    const FrameId title = ActMakeText(dlg, 256, ACT_MATRIX_CHILD_TITLE, kTextTitle, u"TxtTitle");
    CtlTextSetTextFlags(title, 7);
    FrameCreate(dlg, 768, ACT_MATRIX_CHILD_GRID, ActMatrixCardGridProc, reinterpret_cast<uintptr_t>(indexes),
                u"Grid");
    // Starts disabled because the edit is still empty; UpdateSubmit enables it once there is text.
    ActMakeButton(dlg, 0x40100 | FRAME_STYLE_DISABLED, ACT_MATRIX_CHILD_SUBMIT, kTextSubmit, u"BtnSubmit");
    ActMakeButton(dlg, 0x40100, ACT_MATRIX_CHILD_CANCEL, kTextCancel, u"BtnCancel");
    ActMakeText(dlg, 256, ACT_MATRIX_CHILD_HELP, kTextHelp, u"TxtHelp");
    const FrameId edit = FrameCreate(dlg, 0x1000100, ACT_MATRIX_CHILD_EDIT, CtlEditProc, 0, u"EditValues");
    CtlEditSetMaxChars(edit, ACT_MATRIX_EDIT_CHARS + 1);
    FrameCreate(dlg, 768, ACT_MATRIX_CHILD_KEYPAD, ActMatrixKeypadProc, 0, u"Keypad");
    FrameApplyForm(dlg, u"ActMatrixCard");
    FrameSetFocus(edit);
}

void Submit(FrameId dlg) {
    const FrameId edit = FrameGetChild(dlg, ACT_MATRIX_CHILD_EDIT);
    char16_t text[ACT_MATRIX_EDIT_CHARS + 1] = {};
    CtlEditGetText(edit, text, ACT_MATRIX_EDIT_CHARS + 1);
    // The parent receives a pointer to this stack buffer, so it has to copy the text if it needs
    // it after the notice returns.
    FrameNotify(dlg, 8, reinterpret_cast<uintptr_t>(text), nullptr);
    OsWipeMemory(text, sizeof(text));
    // The parent may close the dialog while handling the notice, so the edit is checked before it
    // is touched again.
    if (FrameIsValid(edit) && !FrameIsDestroying(edit)) {
        CtlEditSetText(edit, u"");
        UpdateSubmit(dlg);
    }
}

void OnDigit(FrameId dlg, uint32_t digit) {
    const FrameId edit = FrameGetChild(dlg, ACT_MATRIX_CHILD_EDIT);
    // One unit longer than the read below can fill, which leaves room for the new digit and its
    // terminator.
    char16_t text[ACT_MATRIX_EDIT_CHARS + 2] = {};
    CtlEditGetText(edit, text, ACT_MATRIX_EDIT_CHARS + 1);
    const size_t length = std::char_traits<char16_t>::length(text);
    // The digit goes to the end of the text, wherever the caret stands. A full edit or a value
    // that is no digit leaves the text as it was.
    if (length <= kKeypadFillLimit && digit < ACT_MATRIX_KEYS) {
        text[length] = char16_t('0' + digit);
        text[length + 1] = 0;
        CtlEditSetText(edit, text);
    }
    // The typed answer must not linger on the stack, so this copy is wiped on both paths.
    OsWipeMemory(text, sizeof(text));
    UpdateSubmit(dlg);
}

void DialogNotify(FrameId dlg, const FrameNotifyRec& n) {
    switch (n.childCode) {
        case ACT_MATRIX_CHILD_CANCEL:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameNotify(dlg, 7, 0, nullptr);
            break;
        case ACT_MATRIX_CHILD_SUBMIT:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                Submit(dlg);
            break;
        // Enter works only while the submit button is enabled, so an empty answer cannot be sent
        // from the keyboard either.
        case ACT_MATRIX_CHILD_EDIT:
            if (n.notifyId == CTL_EDIT_NOTIFY_CHANGED)
                UpdateSubmit(dlg);
            else if (n.notifyId == CTL_EDIT_NOTIFY_ENTER && FrameIsEnabled(FrameGetChild(dlg, ACT_MATRIX_CHILD_SUBMIT)))
                Submit(dlg);
            break;
        case ACT_MATRIX_CHILD_KEYPAD:
            if (n.notifyId == ACT_MATRIX_KEYPAD_NOTIFY_DIGIT) {
                OnDigit(dlg, uint32_t(n.param));
            } else if (n.notifyId == ACT_MATRIX_KEYPAD_NOTIFY_CLEAR) {
                // Keypad changes refresh the submit button directly instead of relying on a change
                // notice from the edit.
                CtlEditSetText(FrameGetChild(dlg, ACT_MATRIX_CHILD_EDIT), u"");
                UpdateSubmit(dlg);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// Turns an index on the card into one on the grid, which has an extra header row and column; the
// 11 skips both. Card index 0 becomes 11, the cell under 'A' and beside '1'. With nine cells to a
// card row and ten to a grid row, index 10 gives 1 + 10 + 11 = 22, under 'B' and beside '2'. On
// failure *gridIndex is not written, so callers must check the result.
bool ActMatrixCardGridIndex(uint32_t cardIndex, uint32_t* gridIndex) {
    // A 9-row check alone would let 81..89 through and address cells past
    // the grid's 100.
    if (cardIndex >= ACT_MATRIX_CARD_CELLS) {
        LogWrite(LOG_ERROR, "Matrix card: cell index %u is not on the card", cardIndex);
        return false;
    }
    *gridIndex = cardIndex % ACT_MATRIX_CARD_ROWS + cardIndex / ACT_MATRIX_CARD_ROWS * ACT_MATRIX_GRID_SIDE + 11;
    return true;
}

// Fisher-Yates shuffle from the back: each step swaps entry i with a random one from 0 to i. The
// generator is a parameter, so a caller can supply a predictable one.
void ActMatrixKeypadShuffle(uint8_t order[ACT_MATRIX_KEYS], int (*random)(int a, int b)) {
    for (uint32_t i = 0; i < ACT_MATRIX_KEYS; ++i)
        order[i] = uint8_t(i);
    for (uint32_t i = ACT_MATRIX_KEYS - 1; i > 0; --i) {
        const int j = random(0, int(i) + 1);
        // A result outside 0 to i swaps the entry with itself. The array thus stays a permutation,
        // and no two keys share a slot, whatever random returns.
        std::swap(order[i], order[j >= 0 && uint32_t(j) <= i ? j : i]);
    }
}

namespace {

// The title at the top, the grid below it with the keypad beside it, the
// help text and the edit under the grid, the buttons at the bottom right.
void DialogLayout(FrameId dlg, const FrameLayoutRec& layout) {
    const float w = layout.clientWidth;
    const float h = layout.clientHeight;
    constexpr float kGap = 8, kText = 20, kGrid = 256, kButtonW = 120, kButtonH = 28;
    FrameSetRect(FrameGetChild(dlg, ACT_MATRIX_CHILD_TITLE), {0, h - kText}, {w, kText});
    // Everything down to the edit hangs from the top edge: with h = 400 the title is at 380, the
    // grid at 116, the help text at 88 and the edit at 60. The buttons stand on the bottom edge
    // instead.
    const float gridY = h - kText - kGap - kGrid;
    FrameSetRect(FrameGetChild(dlg, ACT_MATRIX_CHILD_GRID), {0, gridY}, {kGrid, kGrid});
    const FrameId pad = FrameGetChild(dlg, ACT_MATRIX_CHILD_KEYPAD);
    // The keypad reports its own size through its measure message; its top is then lined up with
    // the grid's top.
    const MathVec2 padSize = FrameMeasure(pad, {w, h});
    FrameSetRect(pad, {kGrid + 2 * kGap, gridY + kGrid - padSize.y}, padSize);
    const float helpY = gridY - kGap - kText;
    FrameSetRect(FrameGetChild(dlg, ACT_MATRIX_CHILD_HELP), {0, helpY}, {w, kText});
    FrameSetRect(FrameGetChild(dlg, ACT_MATRIX_CHILD_EDIT), {0, helpY - kGap - kText}, {kButtonW, kText});
    FrameSetRect(FrameGetChild(dlg, ACT_MATRIX_CHILD_CANCEL), {w - kButtonW, 0}, {kButtonW, kButtonH});
    FrameSetRect(FrameGetChild(dlg, ACT_MATRIX_CHILD_SUBMIT), {w - 2 * kButtonW - kGap, 0}, {kButtonW, kButtonH});
}

}  // namespace

int32_t ActMatrixCardProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId dlg = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_LAYOUT:
            DialogLayout(dlg, *static_cast<const FrameLayoutRec*>(data));
            break;
        // Naming the base procedure here is what lets FrameCallBase at the end reach the default
        // dialog behaviour.
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
            return 1;
        case FRAME_MSG_CREATE:
            DialogCreate(dlg, reinterpret_cast<const uint32_t*>(*static_cast<const uintptr_t*>(data)));
            break;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            // Notices from the dialog's children end here; the rest go on to the base procedure.
            if (ActIsChildNotice(dlg, n)) {
                DialogNotify(dlg, n);
                return 1;
            }
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t ActMatrixCardGridProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            GridCreate(hdr.frameId, reinterpret_cast<const uint32_t*>(*static_cast<const uintptr_t*>(data)));
            break;
        case FRAME_MSG_LAYOUT: {
            const auto& layout = *static_cast<const FrameLayoutRec*>(data);
            // Child 0 is the cell list; giving it the whole client area lets GridLayout divide
            // that into cells.
            FrameSetRect(FrameGetChild(hdr.frameId, 0), {0, 0}, {layout.clientWidth, layout.clientHeight});
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t ActMatrixCardCellProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId cell = hdr.frameId;
    // Read before the switch, so it is the slot's value from before this message; the create case
    // fills the slot itself.
    auto* rec = hdr.param ? reinterpret_cast<Cell*>(*hdr.param) : nullptr;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            *hdr.param = reinterpret_cast<uintptr_t>(new Cell{});
            FrameCreate(cell, 0x24080, 0, CtlTextProc, 0, nullptr);
            break;
        // The slot is cleared after the delete, so a later message finds null and not a dangling
        // pointer.
        case FRAME_MSG_DESTROY:
            delete rec;
            *hdr.param = 0;
            break;
        case FRAME_MSG_LAYOUT: {
            const auto& layout = *static_cast<const FrameLayoutRec*>(data);
            FrameSetRect(FrameGetChild(cell, 0), {0, 0}, {layout.clientWidth, layout.clientHeight});
            break;
        }
        case FRAME_MSG_REPAINT:
            CellPaint(cell, rec, *static_cast<const FrameRepaintRec*>(data));
            break;
        case ACT_MATRIX_CELL_MSG_SET_HEADER:
        case ACT_MATRIX_CELL_MSG_SET_ASKED:
            // Without a record the request is dropped, yet still reported as handled.
            if (rec)
                CellSet(cell, rec,
                        hdr.msgId == ACT_MATRIX_CELL_MSG_SET_HEADER ? ACT_MATRIX_CELL_HEADER : ACT_MATRIX_CELL_ASKED,
                        reinterpret_cast<uintptr_t>(data));
            return 1;
        case ACT_MATRIX_CELL_MSG_GET_TYPE:
            *static_cast<uint32_t*>(out) = rec ? rec->type : 0;
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t ActMatrixKeypadProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId pad = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            KeypadCreate(pad);
            break;
        case FRAME_MSG_LAYOUT:
            KeypadLayout(pad, *static_cast<const FrameLayoutRec*>(data));
            break;
        case FRAME_MSG_MEASURE: {
            auto* measure = static_cast<FrameMeasureRec*>(data);
            // Three keys and two gaps make 3 * 32 + 2 * 8 = 112, the right edge of the last column
            // in KeypadLayout.
            measure->desired[0] = 2 * (kLineHeight / 2) + 3 * kKeySize;
            measure->desired[1] = 3 * (kLineHeight / 2) + 4 * kKeySize;
            return 1;
        }
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (ActIsChildNotice(pad, n) && n.notifyId == CTL_BTN_NOTIFY_CLICK) {
                // The clear key is tested first because its code is not a digit; the other codes
                // are passed on unchanged as the digit.
                if (n.childCode == ACT_MATRIX_KEY_CLEAR)
                    FrameNotify(pad, ACT_MATRIX_KEYPAD_NOTIFY_CLEAR, 0, nullptr);
                else if (n.childCode < ACT_MATRIX_KEYS)
                    FrameNotify(pad, ACT_MATRIX_KEYPAD_NOTIFY_DIGIT, n.childCode, nullptr);
                return 1;
            }
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
