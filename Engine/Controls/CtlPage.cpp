/*
 * Runs a tabbed container in which the page with code c and its tab with code ~c are both direct
 * children of one frame. Adding a page creates the pair and pushes a skin procedure onto each; a
 * tab click or a select message ends in Select, which swaps the visible page and queues a layout.
 * Measuring and layout ask the control itself for its metrics by message, so a class stacked above
 * can answer instead. The object keeps only the current page code, and the free functions at the
 * end reach it by sending messages.
 */
#include "Engine/Controls/CtlPage.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlPageTabs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// ORed onto the styles the caller passes in AddPage, so a page has this style whatever the caller
// asked for.
constexpr uint32_t kPageStyles = FRAME_STYLE_PARENT_MEASURE;
constexpr uint32_t kTabStyles = uint32_t(CTL_BTN_STYLE_CLICK_ON_PRESS) | uint32_t(FRAME_STYLE_PARENT_LAYOUT);

// Holds the place of a skin's procedure on a page or tab while there is
// none, so that one can be put there later.
int32_t EmptySkinProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// Page 0 gives -1 and page 3 gives -4. The complement is its own inverse, so ~ also leads from a
// tab code back to its page.
uint32_t TabCode(int32_t pageCode) {
    return uint32_t(~pageCode);
}

int32_t CodeOf(FrameId child) {
    return int32_t(FrameGetChildCode(child));
}

// Gathers the ids first, so that callers hold no place in the live sibling chain while they
// measure, move or reclass the children.
std::vector<FrameId> Children(FrameId frameId) {
    std::vector<FrameId> children;
    for (FrameId child = FrameGetRelative(frameId, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(frameId, FRAME_REL_NEXT_CHILD, child))
        children.push_back(child);
    return children;
}

// Hidden tabs count too. LoneTab relies on this, since the tab of a single page is itself hidden
// under that style.
uint32_t TabCount(FrameId frameId) {
    uint32_t n = 0;
    for (FrameId child : Children(frameId))
        if (CtlPageIsBtnCode(CodeOf(child)))
            ++n;
    return n;
}

// Also true for a control with no pages yet. Without the style it is false even for a single page,
// which then keeps its strip.
bool LoneTab(FrameId frameId) {
    return FrameTestStyles(frameId, CTL_PAGE_STYLE_HIDE_LONE_TAB) && TabCount(frameId) < 2;
}

// The flag travels in the data pointer's value, not as an address. The record is zeroed first, so
// an unanswered query yields null procedures and zero sizes.
CtlPageMetrics QueryMetrics(FrameId frameId, bool lone) {
    CtlPageMetrics metrics = {};
    FrameSend(frameId, CTL_PAGE_MSG_GET_METRICS, reinterpret_cast<void*>(uintptr_t(lone ? 1 : 0)), &metrics);
    return metrics;
}

FrameId TabOf(FrameId frameId, int32_t pageCode) {
    // A tab code passed here would be complemented back into a page code, and the page's frame
    // would be returned as if it were the tab.
    ASSERTMSG(!CtlPageIsBtnCode(pageCode), "!IsBtnCode(pageCode)");
    return FrameGetChild(frameId, TabCode(pageCode));
}

class CtlPageObj : public CtlInstance {
public:
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        const FrameId frameId = hdr.frameId;
        const int32_t code = int32_t(rec->childCode);
        // Only direct children with ids from FRAME_NOTIFY_EX up are handled here; everything else
        // goes to the base class.
        if (FrameGetParent(rec->childFrameId) == frameId && rec->notifyId >= FRAME_NOTIFY_EX) {
            if (!CtlPageIsBtnCode(code)) {
                // The record lives on this stack frame, so a parent that wants to keep it must
                // copy it during the notification. The page's own out pointer is passed on, so the
                // parent can answer the page directly.
                CtlPageNotifyRec forward = {code, rec->notifyId, rec->param};
                return FrameNotify(frameId, CTL_PAGE_NOTIFY_PAGE, reinterpret_cast<uintptr_t>(&forward), rec->out);
            }
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
                // A click on the tab with code -2 selects page 1. The click is consumed even when
                // that page is already current and Select does nothing.
                Select(frameId, ~code, true);
                return 1;
            }
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        Layout(hdr.frameId, rec->clientWidth, rec->clientHeight);
        // Layout measures and moves children, which runs their procedures, so the control may be
        // gone by now; the base must not be called for a dead frame.
        if (!FrameIsValid(hdr.frameId))
            return 1;
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Takes the largest page in each direction, lets the fit styles replace that with the current
    // page's size, then adds the tab rows. Tabs add nothing to the width.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const FrameId frameId = hdr.frameId;
        const bool lone = LoneTab(frameId);
        const CtlPageMetrics metrics = QueryMetrics(frameId, lone);
        MathVec2 size = {0, 0};
        const FrameId current = m_current >= 0 ? FrameGetChild(frameId, uint32_t(m_current)) : 0;
        // With no shown tab, tallest stays 0, which skips the extra rows below and keeps the
        // division there from having a zero divisor.
        uint32_t lowest = 999999, highest = 0, tallest = 0;
        for (FrameId child : Children(frameId)) {
            const int32_t code = CodeOf(child);
            if (CtlPageIsBtnCode(code)) {
                if (FrameIsShown(child)) {
                    const MathRect r = FrameGetOuterRect(child);
                    const MathRect parent = FrameGetClientRect(frameId);
                    // Relative to the control's client area. Clamped before the cast, because
                    // converting a negative float to an unsigned integer is undefined.
                    const uint32_t y = uint32_t(std::max(0.0f, r.y0 - parent.y0));
                    lowest = std::min(lowest, y);
                    highest = std::max(highest, y);
                    tallest = std::max(tallest, uint32_t(std::max(0.0f, r.y1 - r.y0)));
                }
                continue;
            }
            const MathVec2 page = FrameMeasure(child, {rec->availableWidth, rec->availableHeight});
            size.x = std::max(size.x, page.x);
            size.y = std::max(size.y, page.y);
        }
        // Runs after the loop because it overwrites the maximum over all pages; each fit style
        // replaces just its own dimension.
        if (current) {
            const MathVec2 page = FrameMeasure(current, {rec->availableWidth, rec->availableHeight});
            if (hdr.styles & CTL_PAGE_STYLE_FIT_PAGE_HEIGHT)
                size.y = page.y;
            if (hdr.styles & CTL_PAGE_STYLE_FIT_PAGE_WIDTH)
                size.x = page.x;
        }
        // Extra rows are counted from where the tabs stand now, not from a fresh placement. Tabs
        // 20 high at y 80, 60 and 40 give (80 - 40) / 20 = 2 extra rows, and the first row is
        // added below.
        if ((hdr.styles & CTL_PAGE_STYLE_WRAP_TABS) && tallest && highest >= lowest)
            size.y += metrics.tabHeight * float((highest - lowest) / tallest);
        if (!lone)
            size.y += metrics.tabHeight;
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId frameId = hdr.frameId;
        // Meaningful just for the messages that carry a code by value; for an add request data is
        // a real pointer and this number is not used.
        const int32_t code = int32_t(reinterpret_cast<uintptr_t>(data));
        switch (hdr.msgId) {
        case CTL_PAGE_MSG_ADD_PAGE: {
            const FrameId page = AddPage(frameId, *static_cast<const CtlPageAddRec*>(data));
            if (out)
                *static_cast<FrameId*>(out) = page;
            return int32_t(page);
        }
        case CTL_PAGE_MSG_DISABLE_PAGE:
        case CTL_PAGE_MSG_ENABLE_PAGE:
            // A code without a tab is ignored here, while the enabled query below asserts that the
            // tab exists.
            if (const FrameId tab = TabOf(frameId, code))
                FrameEnable(tab, hdr.msgId == CTL_PAGE_MSG_ENABLE_PAGE);
            return 1;
        case CTL_PAGE_MSG_GET_CURRENT:
            ASSERTMSG(out, "code");
            *static_cast<int32_t*>(out) = m_current;
            return 1;
        case CTL_PAGE_MSG_GET_PAGE_FRAME: {
            ASSERTMSG(!CtlPageIsBtnCode(code), "!IsBtnCode(pageCode)");
            ASSERTMSG(out, "itemFrame");
            *static_cast<FrameId*>(out) = FrameGetChild(frameId, uint32_t(code));
            return 1;
        }
        case CTL_PAGE_MSG_GET_PAGE_CODE:
            ASSERTMSG(CtlPageIsBtnCode(code), "IsBtnCode(btnCode)");
            ASSERTMSG(out, "pageCode");
            *static_cast<int32_t*>(out) = ~code;
            return 1;
        case CTL_PAGE_MSG_IS_PAGE_ENABLED: {
            const FrameId tab = TabOf(frameId, code);
            ASSERTMSG(tab, "btnFrame");
            ASSERTMSG(out, "isEnabled");
            *static_cast<uint32_t*>(out) = FrameIsEnabled(tab) ? 1 : 0;
            return 1;
        }
        case CTL_PAGE_MSG_SELECT:
            ASSERTMSG(!CtlPageIsBtnCode(code), "!IsBtnCode(code)");
            Select(frameId, code, false);
            return 1;
        // The answer when no class above gives its own: no skin procedures, a spacing of 1 and
        // tabs 20 high.
        case CTL_PAGE_MSG_GET_METRICS:
            ASSERTMSG(out, "metrics");
            *static_cast<CtlPageMetrics*>(out) = {nullptr, nullptr, 0, 1.0f, 0, 20.0f, 0};
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    FrameId AddPage(FrameId frameId, const CtlPageAddRec& r) {
        ASSERTMSG(!CtlPageIsBtnCode(r.code), "!IsBtnCode(item.code)");
        // Must be read before the page is created, since afterwards the control has a child in any
        // case.
        const bool first = FrameGetRelative(frameId, FRAME_REL_FIRST_CHILD, 0) == 0;
        const FrameId page = FrameCreate(frameId, r.styles | kPageStyles, uint32_t(r.code), r.proc, r.param, nullptr);
        // Pages start hidden; Select is what shows one, so a page added later does not cover the
        // current one.
        FrameShow(page, false);
        const FrameId tab =
            FrameCreate(frameId, kTabStyles, TabCode(r.code), CtlBtnProc, reinterpret_cast<uintptr_t>(r.label), nullptr);
        FrameSetLayer(tab, -1);
        // Asked after the tab exists, so the new tab is counted: the first page of a control that
        // hides lone tabs gets the lone metrics, the second the metrics for several.
        const CtlPageMetrics metrics = QueryMetrics(frameId, LoneTab(frameId));
        // The index of the pushed procedure is kept in the child's user data, so the skin can be
        // replaced in place later. The empty procedure fills the slot when there is no skin, so
        // there is an index in either case.
        FrameSetUserData(tab, FrameSubclass(tab, metrics.tabProc ? metrics.tabProc : EmptySkinProc, 0));
        FrameSetUserData(page, FrameSubclass(page, metrics.pageProc ? metrics.pageProc : EmptySkinProc, 0));
        if (first) {
            // The first page becomes current without a notification, as no user chose it.
            Select(frameId, r.code, false);
            if (FrameTestStyles(frameId, CTL_PAGE_STYLE_HIDE_LONE_TAB))
                FrameShow(tab, false);
        } else if (FrameTestStyles(frameId, CTL_PAGE_STYLE_HIDE_LONE_TAB)) {
            // The older children take the procedures of a strip with several tabs.
            for (FrameId child : Children(frameId)) {
                if (child == page || child == tab)
                    continue;
                // The index stored when the child was added. Page and tab user data is therefore
                // taken and must not be used for anything else.
                const uint32_t index = uint32_t(FrameGetUserData(child));
                if (CtlPageIsBtnCode(CodeOf(child))) {
                    // Replaces the procedure in its slot rather than stacking another. This runs
                    // on each later add, and showing the child brings back the tab hidden while it
                    // was alone.
                    FrameSetClass(child, index, metrics.tabProc ? metrics.tabProc : EmptySkinProc, 0);
                    FrameShow(child, true);
                } else {
                    FrameSetClass(child, index, metrics.pageProc ? metrics.pageProc : EmptySkinProc, 0);
                }
            }
        }
        FrameInvalidate(frameId);
        FrameQueueLayout(frameId);
        return page;
    }

    // Moves the selection from the old pair to the new one. Reselecting the current page does
    // nothing at all, and notify is true just for tab clicks, so selections made by message stay
    // silent.
    void Select(FrameId frameId, int32_t code, bool notify) {
        if (code == m_current)
            return;
        ASSERTMSG(!CtlPageIsBtnCode(code), "!IsBtnCode(pageCode)");
        if (m_current >= 0) {
            if (const FrameId old = FrameGetChild(frameId, uint32_t(m_current)))
                FrameShow(old, false);
            // The old tab drops back to the layer that new tabs start in, below the layer given to
            // the selected tab.
            if (const FrameId oldTab = TabOf(frameId, m_current)) {
                CtlBtnSetChecked(oldTab, false);
                FrameSetLayer(oldTab, -1);
            }
        }
        const FrameId page = FrameGetChild(frameId, uint32_t(code));
        if (page)
            FrameShow(page, true);
        if (const FrameId tab = TabOf(frameId, code)) {
            CtlBtnSetChecked(tab, true);
            FrameSetLayer(tab, 1);
        }
        FrameInvalidate(frameId);
        FrameQueueLayout(frameId);
        // Under the fit styles the measured size follows the current page, so a switch makes the
        // earlier measure stale and moving the children is not enough.
        if (FrameTestStyles(frameId, CTL_PAGE_STYLE_FIT_PAGE_HEIGHT | CTL_PAGE_STYLE_FIT_PAGE_WIDTH))
            FrameInvalidateLayout(frameId);
        // Set before the activation and the notification, so a handler that asks for the current
        // page gets the new one.
        m_current = code;
        if (page)
            FrameActivatePopup(page);
        if (notify)
            FrameNotify(frameId, CTL_PAGE_NOTIFY_SELECT, uint32_t(code), nullptr);
    }

    // Places the shown tabs along the top and gives the pages the height that is left. A lone page
    // gets the full height, as no strip is laid out.
    void Layout(FrameId frameId, float w, float h) {
        const bool lone = LoneTab(frameId);
        const CtlPageMetrics m = QueryMetrics(frameId, lone);
        float pageHeight = h;
        if (!lone) {
            std::vector<FrameId> tabs;
            std::vector<float> widths;
            // Hidden tabs take no room. Tabs, widths and places run in parallel, so index i means
            // the same tab in all three.
            for (FrameId child : Children(frameId))
                if (CtlPageIsBtnCode(CodeOf(child)) && FrameIsShown(child)) {
                    tabs.push_back(child);
                    widths.push_back(FrameMeasure(child, {0, 0}).x);
                }
            std::vector<CtlPageTabPlace> places(tabs.size());
            const CtlPageTabMetrics metrics = {m.left, m.spacing, m.gap, m.tabHeight, m.minWidth};
            pageHeight = CtlPagePlaceTabs(widths.data(), uint32_t(widths.size()), metrics, w, h,
                                          FrameTestStyles(frameId, CTL_PAGE_STYLE_WRAP_TABS), places.data());
            for (size_t i = 0; i < tabs.size(); ++i)
                FrameSetRect(tabs[i], {places[i].x, places[i].y}, {places[i].w, places[i].h});
            // The strip keeps the height of one row even when no tab is shown.
            if (tabs.empty())
                pageHeight = std::max(0.0f, h - m.tabHeight - m.gap);
        }
        // Hidden pages get the same rectangle as the current one, with their origin at the bottom
        // left, since y grows upward.
        for (FrameId child : Children(frameId))
            if (!CtlPageIsBtnCode(CodeOf(child)))
                FrameSetRect(child, {0, 0}, {w, std::max(0.0f, pageHeight)});
    }

    // Code of the current page, or -1 before the first one is added. Negative values otherwise
    // belong to tabs, so no page can have this code.
    int32_t m_current = -1;
};

}  // namespace

int32_t CtlPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlPageObj, CtlDefProc>(hdr, data, out);
}

FrameId CtlPageAddPage(FrameId frameId, const char16_t* label, uint32_t styles, int32_t code, FrameProc proc,
                       uintptr_t param) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(label, "label");
    // On the stack, so it is valid only during the send; the label pointer is handed to the tab's
    // creation within it.
    CtlPageAddRec rec = {label, styles, code, proc, param};
    FrameId page = 0;
    FrameSend(frameId, CTL_PAGE_MSG_ADD_PAGE, &rec, &page);
    return page;
}

void CtlPageEnablePage(FrameId frameId, int32_t code, bool enabled) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, enabled ? CTL_PAGE_MSG_ENABLE_PAGE : CTL_PAGE_MSG_DISABLE_PAGE,
              reinterpret_cast<void*>(uintptr_t(uint32_t(code))), nullptr);
}

int32_t CtlPageGetCurrent(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    // Stays -1, the same value as for no page, if nothing answers the message.
    int32_t code = -1;
    FrameSend(frameId, CTL_PAGE_MSG_GET_CURRENT, nullptr, &code);
    return code;
}

FrameId CtlPageGetPageFrame(FrameId frameId, int32_t pageCode) {
    ASSERTMSG(frameId, "frameId");
    FrameId page = 0;
    FrameSend(frameId, CTL_PAGE_MSG_GET_PAGE_FRAME, reinterpret_cast<void*>(uintptr_t(uint32_t(pageCode))), &page);
    return page;
}

int32_t CtlPageGetPageCode(FrameId frameId, int32_t tabCode) {
    ASSERTMSG(frameId, "frameId");
    int32_t code = -1;
    // Going through uint32_t keeps a negative tab code from being sign-extended into the pointer;
    // the handler narrows it back to int32_t, so -2 arrives as -2.
    FrameSend(frameId, CTL_PAGE_MSG_GET_PAGE_CODE, reinterpret_cast<void*>(uintptr_t(uint32_t(tabCode))), &code);
    return code;
}

bool CtlPageIsPageEnabled(FrameId frameId, int32_t pageCode) {
    ASSERTMSG(frameId, "frameId");
    // The handler writes a whole uint32_t through the out pointer, so a bool must not be passed in
    // its place.
    uint32_t enabled = 0;
    FrameSend(frameId, CTL_PAGE_MSG_IS_PAGE_ENABLED, reinterpret_cast<void*>(uintptr_t(uint32_t(pageCode))), &enabled);
    return enabled != 0;
}

void CtlPageSelect(FrameId frameId, int32_t pageCode) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_PAGE_MSG_SELECT, reinterpret_cast<void*>(uintptr_t(uint32_t(pageCode))), nullptr);
}
