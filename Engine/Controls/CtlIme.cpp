// The input method's candidate and reading windows (see CtlIme.h).
#include "Engine/Controls/CtlIme.h"

#include "Base/Os/OsInput.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextSelectable.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBackground = 0x80000000;
constexpr uint32_t kReadingSelection = 0xC8C83232;
constexpr float kReadingGapHorizontal = 3;
constexpr float kReadingGapVertical = 2;
constexpr uint32_t kReadingMinLines = 4;

void WindowCommand(uint32_t command, uint32_t a, uint32_t b) {
    if (HGrDevice device = FrameGetDevice())
        GrDevWindowCommand(device, command, a, b);
}

// Consecutive zero-terminated strings within bytes: at most count of them;
// a string cut by the end of the block is kept as far as it goes.
std::vector<std::u16string> ReadStrings(const void* data, uint32_t bytes, uint32_t count) {
    std::vector<std::u16string> strings;
    const char16_t* units = static_cast<const char16_t*>(data);
    const uint32_t total = data ? bytes / 2 : 0;
    uint32_t at = 0;
    while (strings.size() < count && at < total) {
        uint32_t end = at;
        while (end < total && units[end])
            ++end;
        strings.emplace_back(units + at, end - at);
        at = end + 1;
    }
    return strings;
}

int32_t PrevButtonProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t NextButtonProc(const FrameMsgHdr& hdr, void* data, void* out);

// A button labelled with an arrow when it is made.
int32_t ArrowButton(const FrameMsgHdr& hdr, void* data, void* out, const char16_t* label) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlBtnProc;
        return 0;
    }
    if (hdr.msgId == FRAME_MSG_POST_CREATE) {
        const int32_t result = FrameCallBase(hdr, data, out);
        CtlBtnSetText(hdr.frameId, label);
        return result;
    }
    return FrameCallBase(hdr, data, out);
}
int32_t PrevButtonProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return ArrowButton(hdr, data, out, u"<");
}
int32_t NextButtonProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return ArrowButton(hdr, data, out, u">");
}

// A selectable text that centres its number.
int32_t CandidateItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlTextSelectableProc;
        return 0;
    }
    if (hdr.msgId == CTL_TEXTSEL_MSG_DRAW_NUMBER) {
        CtlTextSelDrawRec rec = *static_cast<CtlTextSelDrawRec*>(data);
        rec.layoutFlags |= FRAME_TEXT_CENTER;
        return FrameCallBase(hdr, &rec, out);
    }
    return FrameCallBase(hdr, data, out);
}

class CtlImeCandObj : public CtlInstance {
public:
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        if (rec->layers & CtlLayerBit(CTL_LAYER_BACKGROUND))
            CtlAddSolid(hdr.frameId, {rec->frameRect[0], rec->frameRect[1], rec->frameRect[2], rec->frameRect[3]},
                        kBackground, CTL_LAYER_BACKGROUND);
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        const uint32_t code = rec->childCode;
        if (code == CTL_IME_CHILD_NEXT && rec->notifyId == FRAME_NOTIFY_EX) {
            OsInputSendPageDown();
        } else if (code == CTL_IME_CHILD_PREV && rec->notifyId == FRAME_NOTIFY_EX) {
            OsInputSendPageUp();
        } else if (code >= CTL_IME_CHILD_CANDIDATE_FIRST && code < CTL_IME_CHILD_CANDIDATE_TERM &&
                   rec->notifyId == CTL_TEXTSEL_NOTIFY_ACTIVATE) {
            WindowCommand(OS_IME_SELECT_CANDIDATE, 0, m_pageStart + code - CTL_IME_CHILD_CANDIDATE_FIRST);
            WindowCommand(OS_IME_CLOSE_CANDIDATES, 0, 0);
        } else if (code == CTL_IME_CHILD_SCROLL) {
            const FrameId bar = rec->childFrameId;
            const int32_t page = int32_t(CtlScrollGetPage(bar));
            int32_t first = int32_t(m_pageStart);
            switch (rec->notifyId) {
            case CTL_SCROLL_NOTIFY_STEP_FORWARD: first += 1; break;
            case CTL_SCROLL_NOTIFY_STEP_BACK: first -= 1; break;
            case CTL_SCROLL_NOTIFY_PAGE_FORWARD: first += page - 1; break;
            case CTL_SCROLL_NOTIFY_PAGE_BACK: first -= page - 1; break;
            case CTL_SCROLL_NOTIFY_POSITION: first = int32_t(intptr_t(rec->param)); break;
            default: return FrameCallBase(hdr, rec, out);
            }
            CtlScrollSetPos(bar, first);
            WindowCommand(OS_IME_SET_CANDIDATE_PAGE, 0, uint32_t(std::max(0, CtlScrollGetPos(bar))));
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const CtlImeCandParts parts = Parts(hdr.frameId);
        // Paging pieces from the right edge leftwards, each followed by its gap.
        const struct {
            uint32_t code;
            float gap;
        } pieces[] = {{CTL_IME_CHILD_COUNTER, parts.gapAfterCounter},
                      {CTL_IME_CHILD_NEXT, 0},
                      {CTL_IME_CHILD_PREV, parts.gapAfterPrev},
                      {CTL_IME_CHILD_SCROLL, parts.gapAfterScroll}};
        float right = rec->clientWidth;
        for (const auto& piece : pieces) {
            const FrameId child = FrameGetChild(hdr.frameId, piece.code);
            if (!child || !FrameIsShown(child))
                continue;
            const MathVec2 size = FrameMeasure(child, {right, rec->clientHeight});
            right -= size.x;
            FrameSetRect(child, {right, 0}, {size.x, rec->clientHeight});
            right -= piece.gap;
        }
        float x = 0, y = rec->clientHeight;
        for (uint32_t code = CTL_IME_CHILD_CANDIDATE_FIRST; code < CTL_IME_CHILD_CANDIDATE_TERM; ++code) {
            const FrameId item = FrameGetChild(hdr.frameId, code);
            if (!item || !FrameIsShown(item))
                continue;
            const MathVec2 size = FrameMeasure(item, {std::max(0.0f, right - x), rec->clientHeight});
            if (m_vertical) {
                y -= size.y;
                FrameSetRect(item, {0, y}, {std::max(0.0f, right), size.y});
            } else {
                FrameSetRect(item, {x, 0}, {size.x, rec->clientHeight});
                x += size.x;
            }
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const CtlImeCandParts parts = Parts(hdr.frameId);
        float width = 0, height = 0;
        for (uint32_t code = CTL_IME_CHILD_CANDIDATE_FIRST; code < CTL_IME_CHILD_CANDIDATE_TERM; ++code) {
            const FrameId item = FrameGetChild(hdr.frameId, code);
            if (!item || !FrameIsShown(item))
                continue;
            const MathVec2 size = FrameMeasure(item, {0, 0});
            if (m_vertical) {
                width = std::max(width, size.x);
                height += size.y;
            } else {
                width += size.x;
                height = std::max(height, size.y);
            }
        }
        if (m_vertical)
            width = std::max(width, parts.minWidthVertical);
        const struct {
            uint32_t code;
            float gap;
        } pieces[] = {{CTL_IME_CHILD_COUNTER, parts.gapAfterCounter},
                      {CTL_IME_CHILD_NEXT, 0},
                      {CTL_IME_CHILD_PREV, parts.gapAfterPrev},
                      {CTL_IME_CHILD_SCROLL, parts.gapAfterScroll}};
        for (const auto& piece : pieces) {
            const FrameId child = FrameGetChild(hdr.frameId, piece.code);
            if (child && FrameIsShown(child)) {
                const MathVec2 size = FrameMeasure(child, {0, 0});
                width += size.x + piece.gap;
                height = std::max(height, size.y);
            }
        }
        FrameCallBase(hdr, rec, nullptr);
        rec->desired[0] = width;
        rec->desired[1] = height;
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == FRAME_MSG_POST_CREATE)
            CreateChildren(hdr.frameId);
        else if (hdr.msgId == CTL_IME_MSG_UPDATE && data)
            Update(hdr.frameId, *static_cast<const FrameImeBlockRec*>(data));
        return FrameCallBase(hdr, data, out);
    }

private:
    static CtlImeCandParts Parts(FrameId frameId) {
        CtlImeCandParts parts = {NextButtonProc, PrevButtonProc, CandidateItemProc, CtlScrollProc, CtlTextProc,
                                 2.0f, 0.0f, 6.0f, 16.0f, 60.0f, 24.0f};
        FrameSend(frameId, CTL_IME_MSG_GET_PARTS, nullptr, &parts);
        return parts;
    }

    static void CreateChildren(FrameId frameId) {
        const CtlImeCandParts parts = Parts(frameId);
        FrameCreate(frameId, 0x40000, CTL_IME_CHILD_NEXT, parts.nextProc, 0, nullptr);
        FrameCreate(frameId, 0x40000, CTL_IME_CHILD_PREV, parts.prevProc, 0, nullptr);
        for (uint32_t code = CTL_IME_CHILD_CANDIDATE_FIRST; code < CTL_IME_CHILD_CANDIDATE_TERM; ++code)
            FrameCreate(frameId, 0x4300, code, parts.itemProc, 0, nullptr);
        FrameCreate(frameId, 0, CTL_IME_CHILD_SCROLL, parts.scrollProc, 0, nullptr);
        FrameCreate(frameId, 0x90000, CTL_IME_CHILD_COUNTER, parts.counterProc, 0, nullptr);
    }

    static void Show(FrameId frameId, uint32_t code, bool shown) {
        if (const FrameId child = FrameGetChild(frameId, code))
            FrameShow(child, shown);
    }

    void Update(FrameId frameId, const FrameImeBlockRec& rec) {
        const bool vertical = rec.header[0] != 0;
        const uint32_t count = rec.header[1];
        const uint32_t firstNumber = rec.header[2];
        const uint32_t selected = rec.header[3];
        const uint32_t pageStart = rec.header[4];
        uint32_t pageSize = rec.header[5];
        uint32_t onPage = rec.header[6];
        // The record comes from the input method: a page over ten is cut.
        if (pageSize > CTL_IME_PAGE_MAX || onPage > CTL_IME_PAGE_MAX) {
            LogWrite(LOG_ERROR, "Ime: candidate page of %u (%u shown) cut to %u", pageSize, onPage, CTL_IME_PAGE_MAX);
            pageSize = std::min(pageSize, CTL_IME_PAGE_MAX);
            onPage = std::min(onPage, CTL_IME_PAGE_MAX);
        }
        onPage = std::min(onPage, pageSize);  // a page never holds more than its size
        const bool hasSelection = selected != 0xFFFFFFFF;
        const CtlImeCandParts parts = Parts(frameId);
        const float numberWidth = vertical ? parts.numberWidthVertical : parts.numberWidthHorizontal;
        const std::vector<std::u16string> strings = ReadStrings(rec.data, rec.header[7], onPage);
        for (uint32_t slot = 0; slot < CTL_IME_PAGE_MAX; ++slot) {
            const FrameId item = FrameGetChild(frameId, CTL_IME_CHILD_CANDIDATE_FIRST + slot);
            if (!item)
                continue;
            const bool shown = slot < pageSize;
            FrameShow(item, shown);
            if (!shown)
                continue;
            const bool enabled = slot < onPage;
            FrameEnable(item, enabled);
            CtlTextSelectableSetSelectable(item, hasSelection);
            CtlTextSelectableSetNumber(item, int32_t((firstNumber + slot) % 10), numberWidth);
            const char16_t* text = enabled && slot < strings.size() ? strings[slot].c_str() : u"";
            CtlTextSelectableSetText(item, text);
        }
        // Paging: none without a selection; a scroll bar for a vertical
        // list, the two buttons and a page counter for a horizontal one.
        Show(frameId, CTL_IME_CHILD_SCROLL, hasSelection && vertical);
        Show(frameId, CTL_IME_CHILD_NEXT, hasSelection && !vertical);
        Show(frameId, CTL_IME_CHILD_PREV, hasSelection && !vertical);
        if (hasSelection && vertical) {
            const FrameId bar = FrameGetChild(frameId, CTL_IME_CHILD_SCROLL);
            CtlScrollSetRange(bar, 0, int32_t(std::max(count, 1u) - 1));
            CtlScrollSetPage(bar, std::max(pageSize, 1u));
            CtlScrollSetPos(bar, int32_t(pageStart));
        } else if (hasSelection) {
            FrameEnable(FrameGetChild(frameId, CTL_IME_CHILD_NEXT), pageStart + onPage < count);
            FrameEnable(FrameGetChild(frameId, CTL_IME_CHILD_PREV), pageStart != 0);
        }
        const FrameId counter = FrameGetChild(frameId, CTL_IME_CHILD_COUNTER);
        Show(frameId, CTL_IME_CHILD_COUNTER, !vertical);
        if (!vertical && counter) {
            char text[32];
            if (hasSelection)
                snprintf(text, sizeof(text), "%u/%u", selected + 1, count);
            else if (pageSize)
                snprintf(text, sizeof(text), "%u/%u", pageStart / pageSize + 1, (count + pageSize - 1) / pageSize);
            else
                snprintf(text, sizeof(text), "%u/%u", 1u, 1u);
            const std::u16string wide(text, text + strlen(text));
            CtlTextSetText(counter, wide.c_str());
        }
        const int32_t slot = hasSelection && selected >= pageStart && selected - pageStart < onPage
                                 ? int32_t(selected - pageStart)
                                 : -1;
        if (slot != m_selectedSlot) {
            const FrameId old =
                m_selectedSlot >= 0 ? FrameGetChild(frameId, CTL_IME_CHILD_CANDIDATE_FIRST + uint32_t(m_selectedSlot)) : 0;
            if (old && CtlTextSelectableIsSelected(old))
                FrameSend(old, CTL_TEXTSEL_MSG_DESELECT, nullptr, nullptr);
            const FrameId now = slot >= 0 ? FrameGetChild(frameId, CTL_IME_CHILD_CANDIDATE_FIRST + uint32_t(slot)) : 0;
            if (now && CtlTextSelectableIsSelectable(now) && !CtlTextSelectableIsSelected(now))
                FrameSend(now, CTL_TEXTSEL_MSG_SELECT, nullptr, nullptr);
            m_selectedSlot = slot;
        }
        if (vertical != m_vertical)
            FrameQueueLayout(frameId);
        FrameInvalidateLayout(frameId);
        m_pageStart = pageStart;
        m_vertical = vertical;
    }

    uint32_t m_pageStart = 0;
    int32_t m_selectedSlot = -1;
    bool m_vertical = false;
};

class CtlImeReadingObj : public CtlInstance {
public:
    int32_t OnPaint(const FrameMsgHdr& hdr, FramePaintRec* rec) {
        const uint32_t color = rec->kind == 0 ? kBackground : rec->kind == 1 ? kReadingSelection : 0;
        if (color)
            CtlAddSolid(hdr.frameId, {rec->rect[0], rec->rect[1], rec->rect[2], rec->rect[3]}, color, rec->layer,
                        static_cast<HGrModel*>(rec->extra));
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        const FrameId frameId = hdr.frameId;
        if (rec->layers & CtlLayerBit(CTL_LAYER_TEXT)) {
            const float width = rec->clientRect[2] - rec->clientRect[0];
            const float height = rec->clientRect[3] - rec->clientRect[1];
            float x = 0, y = height;
            for (uint32_t i = 0; i < m_strings.size(); ++i) {
                const std::u16string& s = m_strings[i];
                const MathVec2 size = Measure(frameId, s, {std::max(0.0f, width - x), height});
                if (m_horizontal) {
                    const float rect[4] = {x, 0, x + size.x, height};
                    FrameSendTextMsg(frameId, CTL_IME_READING_MSG_DRAW_TEXT, s.c_str(), uint32_t(s.size()), rect,
                                     FRAME_TEXT_SINGLE_LINE | FRAME_TEXT_VCENTER, 0, 0, 0, nullptr);
                    x += size.x + kReadingGapHorizontal;
                } else {
                    const float rect[4] = {0, y - size.y, width, y};
                    if (i == m_selected)
                        FramePaint(frameId, 1, 0, rect, CTL_LAYER_TRACK, nullptr);
                    FrameSendTextMsg(frameId, CTL_IME_READING_MSG_DRAW_TEXT, s.c_str(), uint32_t(s.size()), rect,
                                     FRAME_TEXT_SINGLE_LINE, 0, 0, 0, nullptr);
                    y -= size.y + kReadingGapVertical;
                }
                if (!FrameIsValid(frameId))
                    return 0;
            }
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const float line = CtlFontHeight(hdr.frameId);
        float width = 0, height = 0;
        if (m_horizontal) {
            height = line;
            for (const std::u16string& s : m_strings) {
                const MathVec2 size = Measure(hdr.frameId, s, {0, 0});
                width += size.x;
                height = std::max(height, size.y);
            }
            if (!m_strings.empty())
                width += kReadingGapHorizontal * float(m_strings.size() - 1);
        } else {
            width = line;
            for (const std::u16string& s : m_strings) {
                const MathVec2 size = Measure(hdr.frameId, s, {0, 0});
                width = std::max(width, size.x);
                height += size.y;
            }
            const uint32_t lines = std::max<uint32_t>(uint32_t(m_strings.size()), kReadingMinLines);
            height += line * float(lines - m_strings.size()) + kReadingGapVertical * float(lines - 1);
        }
        FrameCallBase(hdr, rec, nullptr);
        rec->desired[0] = width;
        rec->desired[1] = height;
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case FRAME_MSG_GET_INSETS: {
            ASSERTMSG(out, "clientBorder");
            float* insets = static_cast<float*>(out);
            insets[0] = insets[2] = 3;
            insets[1] = insets[3] = 2;
            break;
        }
        case FRAME_MSG_TEXT_STYLE:
            FrameInvalidate(hdr.frameId);
            FrameInvalidateLayout(hdr.frameId);
            break;
        case CTL_IME_MSG_UPDATE:
            if (data) {
                const FrameImeReadingRec& rec = *static_cast<const FrameImeReadingRec*>(data);
                m_horizontal = rec.header[0] != 0;
                const uint32_t count = std::min(rec.header[1], CTL_IME_READING_MAX);
                m_selected = rec.header[2];
                m_strings = ReadStrings(rec.data, rec.header[3], count);
                FrameInvalidate(hdr.frameId);
                FrameInvalidateLayout(hdr.frameId);
            }
            return 1;
        case CTL_IME_READING_MSG_DRAW_TEXT: {
            const FrameTextMsgRec* rec = static_cast<const FrameTextMsgRec*>(data);
            const MathRect rect = {rec->rect[0], rec->rect[1], rec->rect[2], rec->rect[3]};
            const CtlTextOptions opts = CtlTextOpts(rec->style, rec->flags, rec->color);
            FrameAddTextModels(hdr.frameId, rec->text, rec->length, rect, opts.words, nullptr, rec->models,
                               CTL_LAYER_TEXT);
            return 1;
        }
        case CTL_IME_READING_MSG_GET_COUNT:
            if (out)
                *static_cast<uint32_t*>(out) = uint32_t(m_strings.size());
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    static MathVec2 Measure(FrameId frameId, const std::u16string& s, MathVec2 max) {
        if (s.empty())
            return {0, CtlFontHeight(frameId)};
        const MathRect rect = {0, 0, max.x > 0 ? max.x : 1e6f, max.y > 0 ? max.y : 1e6f};
        const CtlTextOptions opts = CtlTextOpts(FRAME_TEXT_SINGLE_LINE);
        return FrameMeasureText(frameId, s.c_str(), uint32_t(s.size()), rect, opts.words, nullptr);
    }

    bool m_horizontal = false;
    uint32_t m_selected = 0xFFFFFFFF;
    std::vector<std::u16string> m_strings;
};

}  // namespace

int32_t CtlImeCandProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CtlImeCandObj>(hdr, data, out);
}

int32_t CtlImeReadingProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlImeReadingObj, CtlDefProc>(hdr, data, out);
}

uint32_t CtlImeReadingGetCount(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t count = 0;
    FrameSend(frameId, CTL_IME_READING_MSG_GET_COUNT, nullptr, &count);
    return count;
}
