// Lists of every style driven by any sequence of row operations, keys,
// clicks, wheel turns, scroll-bar notifications and resizes: no assertion
// fires, the selection is none or a selectable row, the top row stays
// within the rows, hit tests name rows that exist, and a header row stays
// row 0 through clears. Cells carry no text (decodes need the text system):
// each is a separator line three units high, with its state, value, images
// and data.
#include "Engine/Controls/CtlList.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"       // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Base/Os/OsInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Reads the input a byte at a time and yields 0 once it is used up, so an operation cut off by the
// end of the input still runs, with zeros for its missing operands.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
};

// Borrowed view of the current input, set before the first check can run, so that a failing check
// can save the bytes that led to it.
const uint8_t* s_input = nullptr;
size_t s_inputSize = 0;

// Writes the input to a file before aborting, since nothing can be saved once the process is gone.
// A failed fopen only skips the copy; the abort still happens.
void CheckAt(bool ok, int line) {
    if (ok)
        return;
    fprintf(stderr, "ListOpsFuzz: check at line %d failed\n", line);
    if (FILE* file = fopen("list-ops-failure.bin", "wb")) {
        fwrite(s_input, 1, s_inputSize, file);
        fclose(file);
    }
    abort();
}
// A macro rather than a function, so that __LINE__ is the line of the failing check and not one
// inside CheckAt.
#define Check(ok) CheckAt((ok), __LINE__)

// A parent that measures owner-drawn cells by their value.
int32_t OwnerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // The height comes from the row index: row 5 measures 15, row 6 measures 18, and rows 0 and 7
    // measure 0, so layout and hit tests also meet rows without height. The message goes on to the
    // base handler even after it is answered.
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const FrameNotifyRec* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec->notifyId == CTL_LIST_NOTIFY_MEASURE_ITEM) {
            const auto* measure = reinterpret_cast<const CtlListMeasureItem*>(rec->param);
            *measure->size = {40, float(measure->row % 7) * 3};
        }
    }
    return FrameCallBase(hdr, data, out);
}

// Styles and columns are kept as they were at creation, because the checks judge a list by them.
struct ListRec {
    FrameId frame;
    uint32_t styles;
    uint32_t columns;
};

uint32_t Count(const ListRec& list) {
    return CtlListGetCount(list.frame);
}

// The index must come back unchanged and the row must not be disabled.
bool Selectable(const ListRec& list, uint32_t row) {
    CtlListItem item = {};
    item.fieldMask = CtlListItem::FIELD_STATE;
    item.index = row;
    CtlListGetItem(list.frame, &item);
    return item.index == row && !(item.state & CtlListItem::STATE_DISABLED);
}

void CheckList(const ListRec& list) {
    const uint32_t count = Count(list);
    const bool header = list.styles & CTL_LIST_STYLE_HEADER;
    if (header)
        Check(count >= 1);
    const uint32_t selection = CtlListGetSelection(list.frame);
    if (list.styles & CTL_LIST_STYLE_NO_SELECT)
        Check(selection == CTL_LIST_INDEX_NULL);
    if (selection != CTL_LIST_INDEX_NULL) {
        Check(selection < count);
        Check(!header || selection != 0);
        Check(Selectable(list, selection));
    }
    // Equality is allowed because an empty list has top 0 and count 0.
    Check(CtlListGetTop(list.frame) <= count);
    for (float y : {1.0f, 20.0f, 60.0f, 119.0f}) {
        const CtlListHitTest hit = CtlListHitTestPoint(list.frame, {5, y});
        Check(hit.row == CTL_LIST_INDEX_NULL || (hit.row < count && hit.column < list.columns));
    }
}

// The item points into the caller's arrays and copies nothing, so both must outlive its use.
// Counts run from 0 to 4, the length of those arrays. One byte value in four makes the cell
// disabled.
CtlListItem Row(Reader& in, uint32_t images[4], uint8_t data[4]) {
    CtlListItem item = {};
    item.fieldMask = CtlListItem::FIELD_STATE | CtlListItem::FIELD_VALUE;
    item.state = in.Byte() % 4 == 0 ? uint32_t(CtlListItem::STATE_DISABLED) : 0u;
    item.value = in.Byte();
    if (in.Byte() & 1) {
        item.fieldMask |= CtlListItem::FIELD_IMAGES | CtlListItem::FIELD_DATA;
        item.imageCount = in.Byte() % 5;
        item.images = images;
        item.dataBytes = in.Byte() % 5;
        item.data = data;
    }
    return item;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process; the frame root, by contrast, is built and destroyed for each input.
    static const bool installed = [] {
        FrameInputInstall();
        FrameDrawRegister();
        return true;
    }();
    (void)installed;
    FrameRootCreate();
    FrameApplyScreenSize(1000, 1000, 1);
    s_input = data;
    s_inputSize = size;
    Reader in = {data, data + size};

    const FrameId parent = FrameCreate(0, 0, 1, OwnerProc, 0, nullptr);
    FrameSetRect(parent, {0, 0}, {800, 800});
    std::vector<ListRec> lists;
    uint32_t images[4] = {0, 1, 2, 3};
    uint8_t bytes[4] = {1, 2, 3, 4};
    for (uint32_t i = 0; i < 2; ++i) {
        const uint8_t bits = in.Byte();
        uint32_t styles = 0;
        // Header wins when both bits are set: bits 3 gives a header and no bottom origin.
        if (bits & 1)
            styles |= CTL_LIST_STYLE_HEADER;
        else if (bits & 2)
            styles |= CTL_LIST_STYLE_ORIGIN_BOTTOM;
        if (bits & 4)
            styles |= CTL_LIST_STYLE_NO_SELECT;
        if (bits & 8)
            styles |= CTL_LIST_STYLE_OWNER_DRAW;
        if (bits & 16)
            styles |= CTL_LIST_STYLE_SCROLL_ALWAYS;
        if (bits & 32)
            styles |= CTL_LIST_STYLE_SCROLL_LEFT;
        // The top two bits give 1, 2, 3 or 1 columns, never more than the three cells that the
        // header and row arrays hold.
        const uint32_t columns = 1 + (bits >> 6) % 3;
        const float widths[2] = {0.5f, 0.25f};
        CtlListItem header[3] = {};
        for (CtlListItem& h : header)
            h.fieldMask = CtlListItem::FIELD_VALUE;
        // This record and the arrays it points to live only for this iteration, so the pointer
        // given to FrameCreate is good no longer than that.
        const CtlListCreate create = {columns, widths, header};
        const FrameId frame = FrameCreate(parent, styles, 10 + i, CtlListProc, uintptr_t(&create), nullptr);
        FrameSetRect(frame, {10, float(i) * 200}, {160, 120});
        lists.push_back({frame, styles, columns});
    }
    FrameRectPass();

    while (in.at < in.end) {
        const uint8_t op = in.Byte();
        ListRec& list = lists[in.Byte() % lists.size()];
        const FrameId frame = list.frame;
        const uint32_t count = Count(list);
        const bool header = list.styles & CTL_LIST_STYLE_HEADER;
        // With a header, 4 rows and a byte of 5, the data row is 1 + 5 % 3 = 3. Without data rows
        // no byte is read.
        const uint32_t first = header ? 1 : 0;
        // A data row, or the end when there is none.
        const uint32_t dataRow = count > first ? first + in.Byte() % (count - first) : count;
        switch (op % 14) {
        case 0:
        case 1: {
            CtlListItem row[3];
            // All three cells are filled whatever the column count, so the bytes an insert
            // consumes do not depend on it.
            for (uint32_t c = 0; c < 3; ++c)
                row[c] = Row(in, images, bytes);
            if (in.Byte() & 1) {
                row[0].fieldMask |= CtlListItem::FIELD_INDEX;
                // With a header and 3 rows the index is 1 to 3, so nothing lands above the header.
                // Without one it is 0 to 4, one beyond the append position.
                row[0].index = header && count ? 1 + in.Byte() % count : in.Byte() % (count + 2);
            }
            CtlListInsert(frame, row);
            break;
        }
        case 2:
            if (count > first)
                CtlListDelete(frame, dataRow);
            else
                CtlListDelete(frame, 1000 + in.Byte());  // past the end: nothing
            break;
        case 3:
            if (CtlListGetSelection(frame) != CTL_LIST_INDEX_NULL || !header)
                CtlListDelete(frame, CTL_LIST_INDEX_NULL);
            break;
        case 4:
            // A move needs two data rows, and its target is also a data row, which keeps the
            // header at row 0.
            if (count > first + 1)
                CtlListMoveRow(frame, dataRow, first + in.Byte() % (count - first));
            break;
        case 5:
            // The row may be the header or a disabled one; CheckList then verifies that neither
            // ended up selected.
            CtlListSelect(frame, count && (in.Byte() & 3) ? in.Byte() % count : CTL_LIST_INDEX_NULL);
            break;
        case 6: {
            static const uint32_t kKeys[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_TAB, KEY_A};
            FrameKeyCodeRec rec = {kKeys[in.Byte() % 6], 0, 0};
            FrameSendSys(frame, FRAME_MSG_CHAR, &rec, nullptr);
            break;
        }
        case 7:
        case 8: {
            FrameMouseRec rec = {uint32_t(in.Byte() % 3), uint32_t(in.Byte() & 1), float(in.Byte() % 170),
                                 float(in.Byte() % 130), 1, 0, 0};
            // The remainder picks the case, while the higher bits of the same byte pick button
            // state and message: 21 is a press with the button held, 35 a release, 64 a move.
            rec.buttonState = (op & 0x10) ? 1u << rec.button : 0u;
            const uint32_t msg = (op & 0x20) ? FRAME_MSG_MOUSE_UP : (op & 0x40) ? FRAME_MSG_MOUSE_MOVE
                                                                                : FRAME_MSG_MOUSE_DOWN;
            FrameSendSys(frame, msg, &rec, nullptr);
            break;
        }
        case 9: {
            FrameMouseRec rec = {};
            const float delta = float(int8_t(in.Byte())) * 15;
            // Copies the float's bits into the integer field; an assignment would convert the
            // number instead.
            std::memcpy(&rec.button, &delta, sizeof(delta));
            FrameSendSys(frame, FRAME_MSG_WHEEL, &rec, nullptr);
            break;
        }
        case 10: {
            const FrameId bar = FrameGetChild(frame, 0);
            if (bar)
                FrameNotify(bar, CTL_SCROLL_NOTIFY_STEP_FORWARD + in.Byte() % 5, in.Byte() * 3u, nullptr);
            break;
        }
        case 11:
            CtlListSetTop(frame, in.Byte() % 64);
            break;
        case 12:
            if (in.Byte() & 1)
                CtlListClear(frame);
            else
                CtlListInvalidate(frame, in.Byte() & 1 ? CTL_LIST_INDEX_NULL : dataRow % (count + 1),
                                  in.Byte() & 1 ? CTL_LIST_INDEX_NULL : in.Byte() % list.columns);
            break;
        default:
            // Sides run from 1 to 200, never 0, so later clicks and hit tests can fall outside a
            // shrunken list.
            FrameSetSize(frame, {float(1 + in.Byte() % 200), float(1 + in.Byte() % 200)});
            FrameRectPass();
            break;
        }
        // Layout and content are brought up to date before checking. Both lists are checked, so an
        // operation on one that disturbs the other is noticed.
        FrameRectPass();
        FrameContentUpdate(0);
        for (const ListRec& l : lists)
            CheckList(l);
    }
    // Frames, ids, keyboard and mouse state are cleared so that a result depends on this input
    // alone and a saved failure can be replayed by itself.
    FrameRootDestroy();
    FrameReleaseDeadIds();
    FrameKbReset();
    FrameMouseReset();
    return 0;
}
