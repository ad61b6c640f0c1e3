// The info panel's frame (see UiChInfoFrame.h).
#include "Game/Ui/Char/UiChInfoFrame.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Ui/Char/UiChInfo.h"
#include "Game/Ui/Char/UiChShellHost.h"

#include <algorithm>

namespace {

// Space left of the lines. Walk takes it off the margins, and the measure answer adds it back to
// the width.
constexpr float kLeftInset = 15;
constexpr float kMinWidth = 256;
constexpr float kMinHeight = 140;
constexpr uint32_t kLinePlacement = 0x114;  // top, left, taking the line's height

// The frame's parameter slot holds the panel's UiChInfo, owned by the frame from create to
// destroy. The result is null without a slot or once destroy has zeroed it.
UiChInfo* Rec(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<UiChInfo*>(*hdr.param) : nullptr;
}

// Fetches the summary, lets UiChInfoShow rebuild the record, then pushes texts and visibility to
// the child frames. A null name leaves the panel as it was.
void Show(FrameId frame, UiChInfo* info, const char16_t* name) {
    if (!name) {
        LogWrite(LOG_ERROR, "Info panel: no character to show");
        return;
    }
    // Zeroed first, so a lookup that fills nothing in leaves an empty name, which UiChInfoShow
    // rejects for any character with a name.
    NetCharacterSummary summary{};
    UiChShellGet().GetSummary(name, &summary);
    // A line left empty keeps its text; the shown flags start afresh.
    for (bool& shown : info->shown)
        shown = false;
    UiChInfoShow(info, name, summary);
    for (unsigned line = 0; line < UI_CH_INFO_LINES; ++line) {
        const FrameId text = FrameGetChild(frame, line);
        if (!text)
            continue;
        // The record's lines persist between characters, so a line UiChInfoShow did not rewrite
        // sends its previous text again. Empty here means never filled so far.
        if (!info->lines[line].empty())
            CtlTextSetCodedText(text, info->lines[line].c_str());
        FrameShow(text, info->shown[line]);
    }
}

// Walks the shown lines from the top; with measure, adds up what they need.
MathVec2 Walk(FrameId frame, float width, float height, bool measure) {
    // Layout and measuring share this walk so that the size asked for matches the placement; a
    // change to the gap or placement of one branch is needed in the other as well.
    MathRect margins = {0, 0, width, height};
    FrameMarginsInset(kLeftInset, FRAME_MARGIN_EDGE_X0, &margins);
    MathVec2 occupied = {0, 0};
    // Gap put above every shown line, the first included: a font height of 16 gives 8 units.
    const float half = FrameGetFontHeight(frame) / 2;
    for (unsigned line : UI_CH_INFO_LINE_ORDER) {
        const FrameId text = FrameGetChild(frame, line);
        // Hidden lines take no room, so the lines below close up, as when a PvP character has no
        // campaign line.
        if (!text || !FrameIsShown(text))
            continue;
        if (measure) {
            FrameMarginsShrink(half, FRAME_MARGIN_EDGE_Y1, &margins, &occupied);
            FrameMarginsMeasure(text, kLinePlacement, &margins, &occupied, nullptr);
        } else {
            FrameMarginsInset(half, FRAME_MARGIN_EDGE_Y1, &margins);
            FramePlaceInMargins(text, kLinePlacement, &margins, nullptr);
        }
    }
    return occupied;
}

// Writes a query's answer as type T, which must match the type the caller reads from out. Without
// an out record it returns 0, as for an unhandled query.
template <typename T>
int32_t Answer(void* out, T value) {
    if (!out) {
        LogWrite(LOG_ERROR, "Info panel: a query without an answer record");
        return 0;
    }
    *static_cast<T*>(out) = value;
    return 1;
}

}  // namespace

int32_t UiChInfoProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frame = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            // Owned through the parameter slot and freed in FRAME_MSG_DESTROY.
            auto* info = new UiChInfo{};
            *hdr.param = reinterpret_cast<uintptr_t>(info);
            // The line number doubles as the child code, which is how Show and Walk find the text
            // frames again.
            for (unsigned line : UI_CH_INFO_LINE_ORDER) {
                const FrameId text =
                    FrameCreate(frame, line == UI_CH_INFO_INVALID ? 0 : 0x300, line, CtlTextProc, 0, nullptr);
                if (line == UI_CH_INFO_NAME)
                    FrameSetTextStyle(text, 8);
            }
            // At creation data points to a slot that holds the name pointer, whereas for
            // UI_CH_INFO_MSG_SHOW data is the name itself.
            const auto* name = reinterpret_cast<const char16_t*>(data ? *static_cast<uintptr_t*>(data) : 0);
            // Runs after the children exist, since Show skips any child it cannot find and its
            // text would not be set.
            Show(frame, info, name);
            return 1;
        }
        case FRAME_MSG_DESTROY:
            // The slot is zeroed after the delete so that a later query finds null and answers 0.
            // The break still hands the message to the base.
            delete Rec(hdr);
            *hdr.param = 0;
            break;
        case FRAME_MSG_LAYOUT: {
            const auto* rec = static_cast<const FrameLayoutRec*>(data);
            if (rec && rec->clientWidth > 0 && rec->clientHeight > 0)
                Walk(frame, rec->clientWidth, rec->clientHeight, false);
            return 1;
        }
        case FRAME_MSG_MEASURE: {
            auto* rec = static_cast<FrameMeasureRec*>(data);
            if (!rec)
                return 0;
            const MathVec2 used = Walk(frame, rec->availableWidth, rec->availableHeight, true);
            // Walk's used width leaves out the left inset, so it is added before the minimum
            // applies: 300 becomes 315, while 200 becomes 215 and is raised to 256.
            rec->desired[0] = std::max(used.x + kLeftInset, kMinWidth);
            rec->desired[1] = std::max(used.y, kMinHeight);
            return 1;
        }
        case UI_CH_INFO_MSG_CHAPTER:
            // Without a record the queries return 0 and leave out untouched.
            return Rec(hdr) ? Answer<int32_t>(out, Rec(hdr)->chapter) : 0;
        case UI_CH_INFO_MSG_IS_PVP:
            return Rec(hdr) ? Answer<uint32_t>(out, Rec(hdr)->flags & UI_CH_INFO_FLAG_PVP ? 1u : 0u) : 0;
        case UI_CH_INFO_MSG_PRIMARY:
            return Rec(hdr) ? Answer<uint32_t>(out, Rec(hdr)->profPrimary) : 0;
        case UI_CH_INFO_MSG_SECONDARY:
            return Rec(hdr) ? Answer<uint32_t>(out, Rec(hdr)->profSecondary) : 0;
        case UI_CH_INFO_MSG_SUMMARY_VALID:
            return Rec(hdr) ? Answer<uint32_t>(out, Rec(hdr)->flags & UI_CH_INFO_FLAG_VALID ? 1u : 0u) : 0;
        case UI_CH_INFO_MSG_SHOW:
            if (UiChInfo* info = Rec(hdr))
                Show(frame, info, static_cast<const char16_t*>(data));
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// Adds the art on repaint, then passes every message on to the base, repaint included.
int32_t UiChInfoBackgroundProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        if (rec && (rec->layers & 1)) {
            // The art reaches 36 units above the panel (y grows upward).
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(UI_CH_INFO_ART, path);
            // For a panel 140 high the art rectangle is 176 high.
            FrameAddArtModel(hdr.frameId, {0, 0, rec->width, rec->height + 36}, path, {128, 128}, {0, 0},
                             {128, 128}, 7, 0x12, 1, nullptr);
        }
    }
    return FrameCallBase(hdr, data, out);
}
