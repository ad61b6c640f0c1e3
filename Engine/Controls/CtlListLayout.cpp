// The list control's geometry and drawing: the client area and the scroll
// bar, row measuring with a per-cell cache, how many rows fit, the content
// build of the rows shown, plain and owner-drawn cells, the measure query
// and scrolling by the scroll bar and the wheel.
#include "Engine/Controls/CtlListObj.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Frame/FrameText.h"

#include <algorithm>

namespace {

// Lets a row that fills the area exactly still count as fitting when float sums come out a hair
// too large.
constexpr float kFitSlack = 0.00001f;
// Wider than kFitSlack: BuildContent still shows a row that runs up to a quarter of a unit past
// the client area.
constexpr float kShowSlack = 0.25f;
constexpr uint32_t kSeparatorColor = 0xFF000000;

}  // namespace

// Asks its own frame on each call and caches nothing. The struct starts zeroed, so borders and
// spacings the handler leaves alone count as 0.
CtlListMetrics CtlListObj::QueryMetrics() const {
    CtlListMetrics metrics = {};
    FrameSend(m_frameId, CTL_LIST_MSG_GET_METRICS, nullptr, &metrics);
    return metrics;
}

// Returns one cell's content size without touching the cache; MeasureRow stores it. An owner-drawn
// list lets the notified frame write through the size pointer, and a cell nobody measures stays 0
// x 0. A cell with no text to show is 3 units high, room for the line DrawItem puts there.
MathVec2 CtlListObj::MeasureItem(uint32_t row, uint32_t column, float maxWidth, float maxHeight) {
    if (m_ownerDraw) {
        MathVec2 size = {0, 0};
        CtlListMeasureItem rec = {row, column, maxWidth, maxHeight, &size};
        FrameNotify(m_frameId, CTL_LIST_NOTIFY_MEASURE_ITEM, reinterpret_cast<uintptr_t>(&rec), nullptr);
        return size;
    }
    const CtlListCellObj& cell = *m_rows[row][column];
    const char16_t* shown = cell.text.Shown();
    if (!shown)
        return {0, 3};
    const float fh = FontHeight();
    struct FrameTextLayout layout = {};
    layout.flags = FRAME_TEXT_LAYOUT_RECT | FRAME_TEXT_LAYOUT_PEN;
    // Text starts to the right of the images, each of which takes a square of the font height: two
    // images at a font height of 12 put the pen at 24.
    layout.pen[0] = float(cell.images.size()) * fh;
    const uint32_t flags = (cell.state & CtlListItem::STATE_SINGLE_LINE) ? uint32_t(FRAME_TEXT_SINGLE_LINE) : 0u;
    const CtlTextOptions opts = CtlTextOpts(flags, (cell.fieldMask & CtlListItem::FIELD_COLOR) ? cell.textFlags : 0);
    MathVec2 size = {0, 0};
    // Empty text is not measured. The two max calls below then give the cell the width of its
    // images and the height of one line of font.
    if (*shown) {
        FrameMeasureText(m_frameId, shown, cell.text.ShownLength(), {0, 0, maxWidth, maxHeight}, opts.words, &layout);
        size.x = std::max(0.0f, layout.rect.x1 - layout.rect.x0);
        size.y = std::max(0.0f, layout.rect.y1 - layout.rect.y0);
    }
    size.x = std::max(size.x, layout.pen[0]);
    size.y = std::max(size.y, fh);
    return size;
}

// Measures the cells whose cache bit is clear, then gives every cell the height of the tallest
// one. Other methods can therefore read the row height from cell 0. Since the cells no longer hold
// their own heights, a row gets lower only if the caches of all its cells were cleared.
void CtlListObj::MeasureRow(uint32_t row) {
    CtlListRow& cells = m_rows[row];
    float height = 0;
    for (uint32_t c = 0; c < cells.size(); ++c) {
        CtlListCellObj& cell = *cells[c];
        if (!(cell.cache & CTL_LIST_CACHE_MEASURED)) {
            const MathVec2 size = MeasureItem(row, c, ColumnWidth(c), m_client.y);
            // An owner can delete rows or destroy the frame from its measure handler, so the row
            // is looked up again before the cell is written.
            if (!FrameIsValid(m_frameId) || !IsRow(row))
                return;
            cell.width = size.x;
            cell.height = size.y;
            cell.cache |= CTL_LIST_CACHE_MEASURED;
        }
        height = std::max(height, cell.height);
    }
    const float spacing = row ? QueryMetrics().rowSpacing : 0;
    for (auto& cell : cells) {
        cell->height = height;
        cell->boxHeight = height + spacing;
    }
}

// Counts how many rows fit on the last page by walking up from the end of the list, since rows may
// differ in height. With a client height of 100, forty rows of 12, a spacing of 2 and m_top 0,
// seven rows make 98 and the eighth would make 112, so the page is 7.
void CtlListObj::ComputePageFit() {
    const CtlListMetrics metrics = QueryMetrics();
    float sum = 0;
    if (HasHeader() && IsRow(0)) {
        MeasureRow(0);
        sum += m_rows[0].empty() ? 0 : m_rows[0][0]->height;
    }
    uint32_t fit = 0;
    const uint32_t firstShown = m_top + FirstDataRow();
    // The test compares before it decrements, so the body also runs for the first data row, and an
    // empty list ends at once without the unsigned index wrapping inside the loop.
    for (uint32_t r = uint32_t(m_rows.size()); r-- > FirstDataRow();) {
        MeasureRow(r);
        if (!IsRow(r))
            return;
        sum += m_rows[r].empty() ? 0 : m_rows[r][0]->height;
        if (r != firstShown)
            sum += metrics.rowSpacing;
        if (sum > m_client.y + kFitSlack)
            break;
        ++fit;
    }
    // Even a row taller than the client area makes a page of one, so the scroll bar never gets a
    // page of 0.
    fit = std::max(1u, fit);
    if (fit != m_pageFit) {
        m_pageFit = fit;
        if (const FrameId bar = ScrollBar())
            CtlScrollSetPage(bar, fit);
    }
}

// Works in two passes, because the scroll bar depends on the row heights and the row heights
// depend on the width the bar leaves. The first pass fits the rows at full width; if the bar is to
// be shown, the client area shrinks and the rows are fitted again.
void CtlListObj::Layout(MathVec2 size) {
    bool cleared = false;
    // Column widths are fractions of the client width, so measured sizes do not outlive a change
    // of size.
    if (size.x != m_dims.x || size.y != m_dims.y) {
        ClearAllCaches();
        cleared = true;
    }
    m_dims = size;
    m_client = size;
    const CtlListMetrics metrics = QueryMetrics();
    m_client.x -= metrics.leftBorder + metrics.rightBorder + metrics.columnSpacing * float(Columns());
    m_client.y -= metrics.topBorder + metrics.bottomBorder;
    m_client.x = std::max(0.0f, m_client.x);
    m_client.y = std::max(0.0f, m_client.y);
    ComputePageFit();
    const FrameId bar = ScrollBar();
    // Must follow ComputePageFit, which hands the bar the page size before the bar is asked
    // whether it can scroll.
    if (bar && ((m_styles & CTL_LIST_STYLE_SCROLL_ALWAYS) || CtlScrollCanScroll(bar))) {
        FrameShow(bar, true);
        const float barWidth = FrameMeasure(bar, size).x;
        // The bar takes a gap of a quarter of the font height with it: a bar 16 wide at a font
        // height of 12 takes 19 from the client width.
        m_scrollWidth = barWidth + FontHeight() * 0.25f;
        const float x = (m_styles & CTL_LIST_STYLE_SCROLL_LEFT) ? 0.0f : std::max(0.0f, size.x - barWidth);
        FrameSetRect(bar, {x, 0}, {barWidth, std::max(1.0f, size.y)});
        const float before = m_client.x;
        m_client.x = std::max(0.0f, m_client.x - m_scrollWidth);
        // The first pass cached sizes for the full width. Without this, text that wraps in the
        // narrower columns would keep its old height in the second pass.
        if (m_client.x != before) {
            ClearAllCaches();
            cleared = true;
        }
        ComputePageFit();
    } else if (bar) {
        FrameShow(bar, false);
        m_scrollWidth = 0;
    }
    // Comes after both passes, when m_client and m_pageFit hold their final values for this size.
    ScrollTo(m_top);
    if (cleared)
        FrameInvalidate(m_frameId);
}

int32_t CtlListObj::OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
    Layout({rec->clientWidth, rec->clientHeight});
    // Tests the id from hdr, which needs nothing from this object, because the notifications sent
    // during the layout may have ended the frame.
    if (!FrameIsValid(hdr.frameId))
        return 1;
    return FrameCallBase(hdr, rec, nullptr);
}

// Adds one cell's models to the text layer. The rect starts at 0, 0 and BuildContent moves the
// models to their place afterwards; pos is passed on for an owner that needs it.
void CtlListObj::DrawItem(uint32_t row, uint32_t column, const float rect[4], MathVec2 pos,
                          TArray<HGrModel>* models) {
    if (m_ownerDraw) {
        CtlListDrawItem rec = {row, column, {rect[0], rect[1], rect[2], rect[3]}, pos, models};
        FrameNotify(m_frameId, CTL_LIST_NOTIFY_DRAW_ITEM, reinterpret_cast<uintptr_t>(&rec), nullptr);
        return;
    }
    CtlListCellObj& cell = *m_rows[row][column];
    const char16_t* shown = cell.text.Shown();
    // The separator fills y 1 to 2 of the 3 units that MeasureItem gives such a cell.
    if (!shown) {
        HGrModel line = nullptr;
        CtlAddSolid(m_frameId, {0, 1, rect[2], 2}, kSeparatorColor, CTL_LAYER_TEXT, &line);
        if (line)
            models->Add(line);
        return;
    }
    // BuildContent has released the models unless CTL_LIST_CACHE_KEEP_MODELS is set, so any still
    // here are added again as they are rather than built a second time.
    if (models->Count()) {
        FrameContentAddModels(m_frameId, models->Count(), models->Ptr(), CTL_LAYER_TEXT, false);
        return;
    }
    const float fh = FontHeight();
    struct FrameTextLayout layout = {};
    layout.flags = FRAME_TEXT_LAYOUT_RECT | FRAME_TEXT_LAYOUT_PEN;
    layout.pen[0] = float(cell.images.size()) * fh;
    const uint32_t flags = (cell.state & CtlListItem::STATE_SINGLE_LINE) ? uint32_t(FRAME_TEXT_SINGLE_LINE) : 0u;
    const MathRect area = {rect[0], rect[1], rect[2], rect[3]};
    // Y grows upward, so rect[3] is the upper edge. Images hang from it unless the text reports a
    // rect with some height; then they hang from the top of the text.
    float top = rect[3];
    if (*shown) {
        // A cell with its own color is drawn directly and gets no selected or disabled text look.
        // The others go through a message to the frame, where selected wins over disabled.
        if (cell.fieldMask & CtlListItem::FIELD_COLOR) {
            const CtlTextOptions opts = CtlTextOpts(flags, cell.textFlags, cell.color);
            FrameAddTextModels(m_frameId, shown, cell.text.ShownLength(), area, opts.words, &layout, models,
                               CTL_LAYER_TEXT);
        } else {
            const uint32_t msg = row == m_selection                                 ? CTL_LIST_MSG_DRAW_TEXT_SELECTED
                                 : (cell.state & CtlListItem::STATE_DISABLED) ? CTL_LIST_MSG_DRAW_TEXT_DISABLED
                                                                                    : CTL_LIST_MSG_DRAW_TEXT;
            FrameSendTextMsg(m_frameId, msg, shown, cell.text.ShownLength(), rect, flags, 0, 0,
                             reinterpret_cast<uintptr_t>(&layout), models);
            if (!FrameIsValid(m_frameId))
                return;
        }
        if (layout.rect.y1 > layout.rect.y0)
            top = layout.rect.y1;
    }
    if (!m_imageList)
        return;
    float x = 0;
    for (uint32_t image : cell.images) {
        // Stops at the first image that would cross the right edge: at a font height of 12 and a
        // width of 30, two images are drawn and the third, ending at 36, is not.
        if (x + fh > rect[2])
            break;
        HGrModel model = nullptr;
        FrameAddImageListModel(m_frameId, {x, top - fh, x + fh, top}, m_imageList, image, CTL_LAYER_TEXT, &model);
        if (model)
            models->Add(model);
        x += fh;
    }
}

// Chooses the visible rows, releases the models of all the others, then places and draws the
// chosen ones. The choice is made on every repaint, whatever the layers, because m_visible also
// sets the paging step in OnScrollNotify.
void CtlListObj::BuildContent(uint32_t layers) {
    const CtlListMetrics metrics = QueryMetrics();
    const float limit = m_client.y + kShowSlack;
    const uint32_t firstData = m_top + FirstDataRow();
    // The visible rows: the header, then data rows from the top while they fit.
    m_visible = 0;
    float used = 0;
    bool headerFits = true;
    if (HasHeader() && IsRow(0)) {
        MeasureRow(0);
        const float h = m_rows[0].empty() ? 0 : m_rows[0][0]->height;
        headerFits = h <= limit;
        if (headerFits) {
            used = h;
            m_visible = 1;
        }
    }
    uint32_t lastShown = firstData;  // one past the last data row shown
    // A header too tall for the area leaves m_visible at 0 and no data row is shown either.
    if (headerFits) {
        for (uint32_t r = firstData; r < m_rows.size(); ++r) {
            MeasureRow(r);
            if (!FrameIsValid(m_frameId) || !IsRow(r))
                return;
            // The first data row gets no spacing, even below a header. With a client height of
            // 100, rows of 12 and a spacing of 2, the sums run 12, 26 and so on to 96; the next,
            // 110, is past the limit, so seven rows are shown.
            const float h = (m_rows[r].empty() ? 0 : m_rows[r][0]->height) + (r != firstData ? metrics.rowSpacing : 0);
            if (used + h > limit)
                break;
            used += h;
            ++m_visible;
            lastShown = r + 1;
        }
    }
    // The header is counted before any data row, so in a list with a header a nonzero m_visible
    // means that the header fitted.
    const auto shown = [&](uint32_t r) {
        return (r == 0 && HasHeader() && m_visible) || (r >= firstData && r < lastShown);
    };
    // Rows out of view give up their models even if CTL_LIST_CACHE_KEEP_MODELS is set.
    for (uint32_t r = 0; r < m_rows.size(); ++r)
        if (!shown(r))
            for (auto& cell : m_rows[r])
                cell->ReleaseModels();
    if (!(layers & CtlLayerBit(CTL_LAYER_TEXT)) && !(layers & CtlLayerBit(CTL_LAYER_TRACK)))
        return;

    const bool fromBottom = m_styles & CTL_LIST_STYLE_ORIGIN_BOTTOM;
    float t = 0;
    MathRect highlight = {0, 0, 0, 0};
    bool highlightShown = false;
    for (uint32_t r = 0; r < m_rows.size(); ++r) {
        if (!shown(r))
            continue;
        if (r >= firstData && r != firstData)
            t += metrics.rowSpacing;
        CtlListRow& row = m_rows[r];
        const float h = row.empty() ? 0 : row[0]->height;
        // This is the lower edge of the row. With a client height of 100, the second row of 12
        // after a spacing of 2 has t = 14 and lands at 74 from the top or at 14 from the bottom,
        // before the border is added.
        const float y = (fromBottom ? t : m_client.y - t - h) + metrics.bottomBorder;
        float x = metrics.leftBorder + ((m_styles & CTL_LIST_STYLE_SCROLL_LEFT) ? m_scrollWidth : 0);
        for (uint32_t c = 0; c < row.size(); ++c) {
            CtlListCellObj& cell = *row[c];
            cell.pos = {x, y};
            if (layers & CtlLayerBit(CTL_LAYER_TEXT)) {
                if (!(cell.cache & CTL_LIST_CACHE_KEEP_MODELS))
                    cell.ReleaseModels();
                const float rect[4] = {0, 0, ColumnWidth(c), h};
                DrawItem(r, c, rect, {x, y}, &cell.models);
                // The draw handler may have destroyed the frame or removed the row or the cell, so
                // all three are checked before the models are used.
                if (!FrameIsValid(m_frameId) || !IsRow(r) || c >= m_rows[r].size())
                    return;
                // Set on every text build, so models kept from an earlier one follow the row when
                // it scrolls.
                for (HGrModel model : cell.models)
                    GrModelSetOffset(model, {x, y, 0});
            }
            x += ColumnWidth(c) + metrics.columnSpacing;
        }
        // The highlight spans the client width from the first cell on, not just the widths of the
        // cells.
        if (r == m_selection && !row.empty()) {
            highlight = {row[0]->pos.x, y, row[0]->pos.x + m_client.x, y + h};
            highlightShown = true;
        }
        t += h;
    }
    if (highlightShown && (layers & CtlLayerBit(CTL_LAYER_TRACK))) {
        const float rect[4] = {highlight.x0, highlight.y0, highlight.x1, highlight.y1};
        FramePaint(m_frameId, CTL_LIST_PAINT_SELECTION, 0, rect, CTL_LAYER_TRACK, nullptr);
    }
}

int32_t CtlListObj::OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
    // Until the first layout both sizes are 0 and there is nothing to place.
    if (m_dims.x > 0 || m_dims.y > 0)
        BuildContent(rec->layers);
    if (!FrameIsValid(hdr.frameId))
        return 1;
    return FrameCallBase(hdr, rec, nullptr);
}

// Works out the size the list would like within the given limits. It calls MeasureItem directly
// and leaves the cell caches alone, because they belong to the width of the present layout.
MathVec2 CtlListObj::MeasureAll(float maxWidth, float maxHeight) {
    const CtlListMetrics metrics = QueryMetrics();
    // Three columns have two gaps. The test for zero keeps the unsigned subtraction from wrapping.
    const float gaps = metrics.columnSpacing * float(Columns() > 0 ? Columns() - 1 : 0);
    const float width = std::max(0.0f, maxWidth - metrics.leftBorder - metrics.rightBorder - gaps);
    const float height = maxHeight - metrics.topBorder - metrics.bottomBorder;
    const uint32_t firstShown = m_top + FirstDataRow();
    float widest = 0, total = 0;
    for (uint32_t r = 0; r < m_rows.size(); ++r) {
        float rowWidth = 0, rowHeight = 0;
        for (uint32_t c = 0; c < m_rows[r].size(); ++c) {
            const MathVec2 size = MeasureItem(r, c, m_widths[c] * width, height);
            if (!FrameIsValid(m_frameId) || !IsRow(r))
                return {0, 0};
            rowWidth += size.x;
            rowHeight = std::max(rowHeight, size.y);
        }
        if (r != firstShown && r != 0)
            rowHeight += metrics.rowSpacing;
        // Only whole rows count. With m_top 0, a height of 30, rows of 12 and a spacing of 2, the
        // total stops at 26, since a third row would make 40.
        if (total + rowHeight > height + kFitSlack)
            break;
        total += rowHeight;
        widest = std::max(widest, rowWidth);
    }
    return {widest + gaps + metrics.leftBorder + metrics.rightBorder, total + metrics.topBorder + metrics.bottomBorder};
}

int32_t CtlListObj::OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
    const MathVec2 size = MeasureAll(rec->availableWidth, rec->availableHeight);
    if (!FrameIsValid(hdr.frameId))
        return 1;
    rec->desired[0] = size.x;
    rec->desired[1] = size.y;
    return 1;
}

// Turns the bar's notices into a new top row. With the origin at the bottom, later rows lie higher
// up, so every direction is reversed. The sums are signed 64-bit, so stepping back past row 0
// gives ScrollTo a negative number instead of a huge one.
void CtlListObj::OnScrollNotify(uint32_t notifyId, uintptr_t param) {
    const int64_t d = (m_styles & CTL_LIST_STYLE_ORIGIN_BOTTOM) ? -1 : 1;
    const int64_t top = m_top;
    const int64_t visible = m_visible;
    // A page is the rows shown less one, both ways, so that paging back and
    // forth returns to the same row and no row is skipped.
    const int64_t page = std::max<int64_t>(1, visible - 1);
    switch (notifyId) {
    case CTL_SCROLL_NOTIFY_STEP_FORWARD: ScrollTo(top + d); break;
    case CTL_SCROLL_NOTIFY_STEP_BACK: ScrollTo(top - d); break;
    case CTL_SCROLL_NOTIFY_PAGE_FORWARD: ScrollTo(top + d * page); break;
    case CTL_SCROLL_NOTIFY_PAGE_BACK: ScrollTo(top - d * page); break;
    case CTL_SCROLL_NOTIFY_POSITION: {
        const int64_t pos = int32_t(uint32_t(param));
        // With the origin at the bottom, bar position 0 is the far end: 30 rows with 7 visible
        // give a top of 23 at position 0 and a top of 0 at position 23.
        ScrollTo((m_styles & CTL_LIST_STYLE_ORIGIN_BOTTOM) ? int64_t(m_rows.size()) - visible - pos : pos);
        break;
    }
    default:
        break;
    }
}

// A positive turn moves toward the rows drawn higher: earlier ones normally, later ones with the
// origin at the bottom. A sum of zero scrolls nothing.
void CtlListObj::OnWheel(float delta) {
    const float notches = m_wheel.Add(delta);
    const int64_t d = (m_styles & CTL_LIST_STYLE_ORIGIN_BOTTOM) ? -1 : 1;
    // One row a turn, however many notches it carried.
    if (notches > 0)
        ScrollTo(int64_t(m_top) - d);
    else if (notches < 0)
        ScrollTo(int64_t(m_top) + d);
}
