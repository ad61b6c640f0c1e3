// The chat window's tab strip (see GmChatPage.h).
#include "Game/Ui/Game/Chat/GmChatPage.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Font/GrFont.h"
#include "Game/Ui/Controls/UiCtlPages.h"

#include <algorithm>

namespace {

constexpr uint32_t kArtTexOp = 7;

struct PageState {
    uint32_t state = CHAT_PAGE_STATE_NONE;
};

uint32_t TabCount(FrameId frameId) {
    uint32_t n = 0;
    for (FrameId child = FrameGetRelative(frameId, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(frameId, FRAME_REL_NEXT_CHILD, child))
        if (CtlPageIsBtnCode(int32_t(FrameGetChildCode(child))))
            ++n;
    return n;
}

PageState* StateOf(const FrameMsgHdr& hdr) {
    return reinterpret_cast<PageState*>(*hdr.param);
}

}  // namespace

int32_t GmChatPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiCtlPageProc;
        return 0;
    case FRAME_MSG_CREATE:
        *hdr.param = reinterpret_cast<uintptr_t>(new PageState);
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFFu);
        break;
    case FRAME_MSG_DESTROY:
        delete StateOf(hdr);
        *hdr.param = 0;
        break;
    case CTL_PAGE_MSG_GET_METRICS: {
        const int32_t result = FrameCallBase(hdr, data, out);
        // The game's page art, the chat's own tabs: a row as high as the
        // strip from its left edge, the tabs sharing it evenly, since the
        // labels are short and the tab has no insets to part them.
        if (auto* metrics = static_cast<CtlPageMetrics*>(out)) {
            metrics->tabProc = GmChatPageTabProc;
            const uint32_t tabs = TabCount(hdr.frameId);
            const MathRect rect = FrameGetClientRect(hdr.frameId);
            metrics->left = 0;
            metrics->spacing = 0;
            if (rect.y1 > rect.y0)
                metrics->tabHeight = rect.y1 - rect.y0;
            if (tabs)
                metrics->minWidth = std::max(0.0f, (rect.x1 - rect.x0) / float(tabs));
        }
        return result;
    }
    case CHAT_PAGE_MSG_SET_STATE:
        if (PageState* state = StateOf(hdr)) {
            const uint32_t value = uint32_t(reinterpret_cast<uintptr_t>(data));
            if (value != state->state) {
                state->state = value;
                FrameInvalidate(hdr.frameId);
            }
        }
        return 1;
    case CHAT_PAGE_MSG_GET_STATE:
        if (out)
            *static_cast<uint32_t*>(out) = StateOf(hdr) ? StateOf(hdr)->state : CHAT_PAGE_STATE_NONE;
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmChatPageTabProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_PAINT:
        return 1;  // the tab art and the label replace the button's parts
    case CTL_BTN_MSG_DRAW_LABEL: {
        const auto* label = static_cast<const CtlBtnLabelRec*>(data);
        if (!label || (label->color & 1))
            return 1;
        const FrameId frameId = hdr.frameId;
        const uint32_t color = !FrameIsEnabled(frameId)   ? CHAT_PAGE_COLOR_DISABLED
                               : CtlBtnIsChecked(frameId) ? CHAT_PAGE_COLOR_CHOSEN
                                                          : CHAT_PAGE_COLOR_OTHER;
        // An underlined link at the tab's left, as the chat's other links.
        const CtlTextOptions opts =
            CtlTextOpts(FRAME_TEXT_VCENTER, GR_TEXT_UNDERLINE, color, FrameGetTextStyle(frameId));
        FrameAddTextModels(frameId, label->text, label->length,
                           {label->rect[0], label->rect[1], label->rect[2], label->rect[3]}, opts.words, nullptr,
                           nullptr, CTL_LAYER_TEXT);
        return 1;
    }
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        const int32_t result = FrameCallBase(hdr, data, out);
        if (rec && (rec->layers & 1) && FrameIsValid(hdr.frameId)) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(CHAT_PAGE_ART_TAB, path);
            FrameAddArtModelThirds(hdr.frameId,
                                   {rec->frameRect[0], rec->frameRect[1], rec->frameRect[2], rec->frameRect[3]},
                                   path, {32, 32}, kArtTexOp, 0, 0, nullptr);
        }
        return result;
    }
    case FRAME_MSG_GET_INSETS:
        if (float* insets = static_cast<float*>(out))
            insets[0] = insets[1] = insets[2] = insets[3] = 0;
        return 1;
    case FRAME_MSG_MEASURE: {
        // Every tab takes its even share of the strip (the metrics' least
        // width), however long its label: a long one is cut at the tab's
        // edge rather than pushing the others aside.
        const int32_t result = FrameCallBase(hdr, data, out);
        if (const auto* rec = static_cast<const FrameMeasureRec*>(data); rec && rec->desired)
            rec->desired[0] = 0;
        return result;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

bool GmChatPageUsable(FrameId tabs, uint32_t code) {
    if (!tabs || code > uint32_t(INT32_MAX) || !FrameGetChild(tabs, code))
        return false;
    return CtlPageIsPageEnabled(tabs, int32_t(code));
}
