// The animation monitor (see GmAnim.h).
#include "Game/Ui/Game/Hud/GmAnim.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlDlg.h"

#include <algorithm>
#include <string>

namespace {

// Keeps a live table of what agents are playing, one row per agent, entirely in the frame tree: a
// row's child code is its agent's id, so lookup, update and removal need no separate list. A
// report makes the monitor on first use and is sent to it; the monitor passes it to the agent's
// row or creates one, then asks for a new layout, which stacks the rows. The window shows itself
// when a row is added and hides when the last one goes or the user closes it. Closing keeps the
// rows, and reports go on filling them.
constexpr uint32_t kHeadingStyles = 0x80300, kRowTextStyles = 0x300;
constexpr uint32_t kHeadingColor = 0xFF80FFFF;
constexpr float kRowHeight = 16.0f, kHeadingHeight = 18.0f, kSeparator = 2.0f;
const char16_t* const kHeadings[4] = {u"Agent", u"Name", u"Sequence", u"Animation"};
// Column places and widths as fractions of the width.
constexpr float kColumnX[4] = {0.0f, 0.1f, 0.45f, 0.625f};
// Each column ends 0.015 of the width before the next begins, and the last ends at 1. At a width
// of 600 the columns start at 0, 60, 270 and 375. A change here has to be matched in the places
// above.
constexpr float kColumnWidth[4] = {0.085f, 0.335f, 0.16f, 0.375f};

int32_t PlainProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// A null, empty or invalid coded string clears the text, so a reused row never keeps the value of
// an earlier report.
void SetCoded(FrameId text, TextCodedString coded) {
    if (coded && coded[0] && TextValidateCoded(coded))
        CtlTextSetCodedText(text, coded);
    else
        CtlTextSetText(text, u"");
}

// Rewrites all four columns, both for a new row and for an update. Sixteen characters hold the
// longest 32-bit number, ten digits, and its terminator.
void Fill(FrameId row, const GmAnimReport& report) {
    char16_t number[16];
    StrPrintf(number, 16, u"%u", report.agent);
    CtlTextSetText(FrameGetChild(row, GM_ANIM_ROW_AGENT), number);
    SetCoded(FrameGetChild(row, GM_ANIM_ROW_NAME), report.name);
    SetCoded(FrameGetChild(row, GM_ANIM_ROW_SEQUENCE), report.sequence);
    SetCoded(FrameGetChild(row, GM_ANIM_ROW_ANIMATION), report.animation);
}

// Serves the headings and the rows alike, which keeps them aligned. The four children must have
// consecutive codes in column order; a missing one is skipped, and a negative width is held to 0.
void PlaceColumns(FrameId parent, uint32_t firstCode, float x0, float y, float width, float height) {
    for (uint32_t i = 0; i < 4; ++i)
        if (const FrameId text = FrameGetChild(parent, firstCode + i))
            FrameSetRect(text, {x0 + kColumnX[i] * width, y}, {std::max(0.0f, kColumnWidth[i] * width), height});
}

FrameId Rows(FrameId monitor) {
    return FrameGetChild(monitor, GM_ANIM_CHILD_ROWS);
}

}  // namespace

int32_t GmAnimRowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId row = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        // The creation data points to a word that itself holds the report's address, as passed to
        // FrameCreate by the monitor. The report is used only during this message.
        const auto* report = data ? reinterpret_cast<const GmAnimReport*>(*static_cast<uintptr_t*>(data)) : nullptr;
        for (uint32_t i = 0; i < 4; ++i) {
            // The codes 0 to 3 given here are the ones Fill looks up as GM_ANIM_ROW_ codes and
            // PlaceColumns counts from GM_ANIM_ROW_AGENT, so the two must stay in step.
            const FrameId text = FrameCreate(row, kRowTextStyles, i, CtlTextProc, 0, nullptr);
            FrameSetMouseFlags(text, 0, FRAME_MOUSE_DEFAULT);
        }
        if (report)
            Fill(row, *report);
        return 1;
    }
    case GM_MSG_ANIMATION:
        if (data)
            Fill(row, *static_cast<const GmAnimReport*>(data));
        return 1;
    case FRAME_MSG_LAYOUT: {
        const int32_t r = FrameCallBase(hdr, data, out);
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
            PlaceColumns(row, GM_ANIM_ROW_AGENT, rec->x0, rec->y0, rec->x1 - rec->x0, rec->y1 - rec->y0);
        return r;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmAnimMonitorProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId monitor = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        if (auto* rec = static_cast<FrameClassCreateRec*>(data))
            *rec->styles |= 0x20;
        break;
    case FRAME_MSG_CREATE: {
        const int32_t r = FrameCallBase(hdr, data, out);
        // Text 8 is a bare literal: the title is the same in every language.
        FrameSetTitle(monitor, TextEncode(8, {TextParam::Str(7, u"Animation Monitor")}));
        for (uint32_t i = 0; i < 4; ++i) {
            const FrameId heading = FrameCreate(monitor, kHeadingStyles, GM_ANIM_CHILD_HEADINGS + i, CtlTextProc, 0,
                                                nullptr);
            FrameSetMouseFlags(heading, 0, FRAME_MOUSE_DEFAULT);
            CtlTextSetText(heading, kHeadings[i]);
            CtlTextSetColor(heading, kHeadingColor);
        }
        FrameCreate(monitor, kRowTextStyles, GM_ANIM_CHILD_SEPARATOR, PlainProc, 0, nullptr);
        const FrameId rows = FrameCreate(monitor, kRowTextStyles, GM_ANIM_CHILD_ROWS, PlainProc, 0, nullptr);
        FrameSetMouseFlags(rows, 0, FRAME_MOUSE_DEFAULT);
        // Starts hidden; the first row added brings it up.
        FrameShow(monitor, false);
        return r;
    }
    // Hides the window without destroying it. A later report for an agent already listed leaves it
    // hidden, while one for a new agent shows it again.
    case FRAME_MSG_CLOSE:
        FrameShow(monitor, false);
        if (out)
            *static_cast<uint32_t*>(out) = 1;
        return 1;
    case GM_MSG_ANIMATION: {
        const auto* report = static_cast<const GmAnimReport*>(data);
        const FrameId rows = Rows(monitor);
        if (!report || !rows)
            return 1;
        if (const FrameId row = FrameGetChild(rows, report->agent)) {
            FrameSend(row, GM_MSG_ANIMATION, const_cast<GmAnimReport*>(report), nullptr);
        } else {
            // The report travels as the creation word, and the row fills itself from it before
            // this call returns, so no second message is needed.
            FrameCreate(rows, kRowTextStyles, report->agent, GmAnimRowProc, reinterpret_cast<uintptr_t>(report),
                        nullptr);
            FrameShow(monitor, true);
        }
        // A new row has no place until the monitor's layout gives it one.
        FrameInvalidateLayout(monitor);
        return 1;
    }
    case GM_MSG_ANIM_AGENT_GONE: {
        const FrameId rows = Rows(monitor);
        // The agent's id is the data pointer's own value, not something it points to;
        // GmAnimMonitorAgentGone packs it the same way.
        const uint32_t agent = uint32_t(reinterpret_cast<uintptr_t>(data));
        if (const FrameId row = rows ? FrameGetChild(rows, agent) : 0)
            FrameDestroy(row);
        // The count leaves out rows being destroyed, so the row just removed cannot keep an empty
        // window open.
        if (GmAnimMonitorRowCount(monitor) == 0)
            FrameShow(monitor, false);
        FrameInvalidateLayout(monitor);
        return 1;
    }
    case FRAME_MSG_LAYOUT: {
        const int32_t r = FrameCallBase(hdr, data, out);
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        if (!rec)
            return r;
        // Frame y grows upward: the headings on top, then the separator,
        // then the rows from the top down in the order they came.
        const float width = rec->x1 - rec->x0;
        // For a record from 0,0 to 600,300 the headings start at y 282, the separator at 280 and
        // the rows fill 0 to 280, with the first row at 264 and the second at 248.
        float y = rec->y1 - kHeadingHeight;
        PlaceColumns(monitor, GM_ANIM_CHILD_HEADINGS, rec->x0, y, width, kHeadingHeight);
        y -= kSeparator;
        if (const FrameId separator = FrameGetChild(monitor, GM_ANIM_CHILD_SEPARATOR))
            FrameSetRect(separator, {rec->x0, y}, {width, kSeparator});
        if (const FrameId rows = Rows(monitor)) {
            // In a window too low for the headings the height left over would be negative, so it
            // is held to 0.
            FrameSetRect(rows, {rec->x0, rec->y0}, {width, std::max(0.0f, y - rec->y0)});
            // Rows are placed relative to their own parent, hence the subtraction of y0 here and
            // the x of 0 below.
            float rowTop = y - rec->y0;
            for (FrameId row = FrameGetRelative(rows, FRAME_REL_FIRST_CHILD, 0); row;
                 row = FrameGetRelative(rows, FRAME_REL_NEXT_CHILD, row)) {
                // A row on its way out gets no slot, so those below it close up at once.
                if (FrameIsDestroying(row))
                    continue;
                rowTop -= kRowHeight;
                FrameSetRect(row, {0, rowTop}, {width, kRowHeight});
            }
        }
        return r;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Makes the monitor under the view on the first report and finds it by its code afterwards. If it
// cannot be created, the report is dropped.
void GmAnimMonitorReport(FrameId view, const GmAnimReport& report) {
    FrameId monitor = FrameGetChild(view, GM_VIEW_CODE_ANIM_MONITOR);
    if (!monitor) {
        monitor = FrameCreate(view, 0, GM_VIEW_CODE_ANIM_MONITOR, GmAnimMonitorProc, 0, u"AnimMonitor");
        if (monitor) {
            FrameSubclass(monitor, UiCtlDlgProc, UI_CTL_DLG_CLOSE | UI_CTL_DLG_SIZE_X | UI_CTL_DLG_SIZE_Y);
            // Set only at creation, so later reports do not undo a size the user has given the
            // window.
            FrameSetRect(monitor, {20, 200}, {600, 300});
        }
    }
    if (monitor)
        FrameSend(monitor, GM_MSG_ANIMATION, const_cast<GmAnimReport*>(&report), nullptr);
}

// Does nothing when no monitor exists, and never creates one.
void GmAnimMonitorAgentGone(FrameId view, uint32_t agent) {
    if (const FrameId monitor = FrameGetChild(view, GM_VIEW_CODE_ANIM_MONITOR))
        FrameSend(monitor, GM_MSG_ANIM_AGENT_GONE, reinterpret_cast<void*>(uintptr_t(agent)), nullptr);
}

// Returns 0 for a missing monitor, an unknown agent or a row already being destroyed, so a caller
// never gets a row that is going away.
FrameId GmAnimMonitorGetRow(FrameId monitor, uint32_t agent) {
    const FrameId rows = monitor ? Rows(monitor) : 0;
    const FrameId row = rows ? FrameGetChild(rows, agent) : 0;
    return row && !FrameIsDestroying(row) ? row : 0;
}

// Counts the same rows that the layout places; a monitor of 0 counts as empty.
uint32_t GmAnimMonitorRowCount(FrameId monitor) {
    const FrameId rows = monitor ? Rows(monitor) : 0;
    uint32_t count = 0;
    for (FrameId row = rows ? FrameGetRelative(rows, FRAME_REL_FIRST_CHILD, 0) : 0; row;
         row = FrameGetRelative(rows, FRAME_REL_NEXT_CHILD, row))
        count += !FrameIsDestroying(row);
    return count;
}
