// The list control's rows, cells, selection, keys, mouse and notifications.
#include "Engine/Controls/CtlListObj.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Frame/FrameText.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <string>

namespace {

// One counter for every cell text the lists hand to the decoder.
uint32_t s_cookie;

constexpr uint32_t kScrollCode = 0;

std::u16string ChildCodeChain(FrameId frameId) {
    std::u16string chain;
    for (FrameId f = frameId; f; f = FrameGetParent(f)) {
        chain += u",";
        const std::string code = std::to_string(int32_t(FrameGetChildCode(f)));
        chain.append(code.begin(), code.end());
    }
    return chain;
}

}  // namespace

CtlListObj::~CtlListObj() = default;

FrameId CtlListObj::ScrollBar() const {
    return FrameGetChild(m_frameId, kScrollCode);
}

float CtlListObj::FontHeight() const {
    return CtlFontHeight(m_frameId);
}

void CtlListObj::OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
    const FrameId frameId = hdr.frameId;
    m_styles = hdr.styles;
    m_ownerDraw = m_styles & CTL_LIST_STYLE_OWNER_DRAW;
    FrameSetMouseFlags(frameId, FRAME_MOUSE_LEFT | FRAME_MOUSE_RIGHT | FRAME_MOUSE_HOVER | FRAME_MOUSE_WHEEL | FRAME_MOUSE_DROP, 0);
    FrameRegisterMsg(frameId, FRAME_MSG_TEXT_RELOAD);
    FrameCreate(frameId, 0, kScrollCode, CtlScrollProc, 0, nullptr);

    const CtlListCreate* create = reinterpret_cast<const CtlListCreate*>(createParam);
    if (create) {
        ASSERTMSG(create->columns, "create->columns");
        ASSERTMSG(m_widths.empty(), "!m_widths.Count()");
        float remaining = 1.0f;
        for (uint32_t i = 0; i + 1 < create->columns; ++i) {
            const float width = create->widths[i];
            ASSERTMSG(width > -FLT_EPSILON, "colWidth > -FLT_EPSILON");
            ASSERTMSG(width <= remaining, "colWidth <= remainingWidth");
            m_widths.push_back(width);
            remaining -= width;
        }
        m_widths.push_back(remaining);
    } else {
        m_widths.push_back(1.0f);
    }
    if (HasHeader()) {
        ASSERTMSG(!(m_styles & CTL_LIST_STYLE_ORIGIN_BOTTOM), "!FrameTestStyles(frameId, CTL_LIST_STYLE_ORIGIN_BOTTOM)");
        ASSERTMSG(create, "create");
        ASSERTMSG(create->headerItems, "create->headerItems");
        std::vector<CtlListItem> items(create->headerItems, create->headerItems + create->columns);
        for (CtlListItem& item : items) {
            item.index = 0;
            item.fieldMask |= CtlListItem::FIELD_INDEX;
            if (item.fieldMask & CtlListItem::FIELD_STATE) {
                item.state |= CtlListItem::STATE_DISABLED;
            } else {
                item.state = CtlListItem::STATE_DISABLED;
                item.fieldMask |= CtlListItem::FIELD_STATE;
            }
        }
        Insert(items.data());
    }
    ComputePageFit();
}

void CtlListObj::OnDestroy(const FrameMsgHdr&) {
    if (m_imageList)
        FrameImageListClose(m_imageList);
    m_imageList = nullptr;
    while (!m_rows.empty())
        FreeRow(uint32_t(m_rows.size() - 1));
    m_widths.clear();
}

void CtlListObj::ClearAllCaches() {
    for (CtlListRow& row : m_rows)
        for (auto& cell : row)
            cell->ClearCache();
}

void CtlListObj::SetScrollRange(int32_t max) {
    if (const FrameId bar = ScrollBar())
        CtlScrollSetRange(bar, 0, std::max(0, max));
}

void CtlListObj::SetScrollPosFromTop() {
    const FrameId bar = ScrollBar();
    if (!bar)
        return;
    if (m_styles & CTL_LIST_STYLE_ORIGIN_BOTTOM)
        CtlScrollSetPos(bar, int32_t(std::max<int64_t>(0, int64_t(m_rows.size()) - m_top - m_pageFit)));
    else
        CtlScrollSetPos(bar, int32_t(m_top));
}

void CtlListObj::ScrollTo(int64_t top) {
    const int64_t most = int64_t(m_rows.size()) - int64_t(m_pageFit) - int64_t(FirstDataRow());
    top = std::max<int64_t>(0, std::min(top, most));
    if (uint32_t(top) != m_top) {
        m_top = uint32_t(top);
        m_visible = 0;
        FrameInvalidate(m_frameId);
    }
    SetScrollPosFromTop();
}

void CtlListObj::Select(uint32_t row, bool notify) {
    if (m_styles & CTL_LIST_STYLE_NO_SELECT)
        return;
    ASSERTMSG(row == CTL_LIST_INDEX_NULL || IsRow(row), "index == (unsigned)-1 || IsItem(index)");
    if (row != m_selection) {
        if (IsRow(m_selection))
            for (auto& cell : m_rows[m_selection])
                cell->ClearCache();
        if (row != CTL_LIST_INDEX_NULL && !IsSelectable(row))
            row = CTL_LIST_INDEX_NULL;
        m_selection = row;
        if (IsRow(row)) {
            if (m_visible) {
                const uint32_t first = m_top + FirstDataRow();
                const uint32_t shown = m_visible - FirstDataRow();
                if (row < first)
                    ScrollTo(int64_t(row) - FirstDataRow());
                else if (shown && row >= first + shown)
                    ScrollTo(int64_t(row) - FirstDataRow() - shown + 1);
            }
            for (auto& cell : m_rows[row])
                cell->ClearCache();
        }
        FrameInvalidate(m_frameId);
    }
    if (notify)
        FrameNotify(m_frameId, CTL_LIST_NOTIFY_SELECT, m_selection, nullptr);
}

uint32_t CtlListObj::Insert(const CtlListItem* items) {
    ASSERTMSG(items, "items");
    const uint32_t count = uint32_t(m_rows.size());
    uint32_t position = (items[0].fieldMask & CtlListItem::FIELD_INDEX) ? items[0].index : count;
    if (position > count)
        position = count;
    ASSERTMSG(!(HasHeader() && position == CTL_LIST_INDEX_HEADER) || m_rows.empty(),
              "!(header && insert == CTL_LIST_INDEX_HEADER) || !m_rowArray.Count()");
    m_rows.insert(m_rows.begin() + position, CtlListRow());
    CtlListRow& row = m_rows[position];
    for (uint32_t c = 0; c < Columns(); ++c) {
        const CtlListItem& item = items[c];
        const uint32_t mask = item.fieldMask;
        ASSERTMSG(!(mask & CtlListItem::FIELD_IMAGES) || !item.imageCount || item.images, "!imageCount || images");
        ASSERTMSG(!(mask & CtlListItem::FIELD_DATA) || !item.dataBytes || item.data, "!dataBytes || data");
        auto cell = std::make_unique<CtlListCellObj>();
        cell->fieldMask = mask;
        if (mask & CtlListItem::FIELD_IMAGES)
            cell->images.assign(item.images, item.images + item.imageCount);
        if (mask & CtlListItem::FIELD_DATA)
            cell->data.assign(static_cast<const uint8_t*>(item.data),
                              static_cast<const uint8_t*>(item.data) + item.dataBytes);
        if (mask & CtlListItem::FIELD_STATE)
            cell->state = item.state;
        if (mask & CtlListItem::FIELD_VALUE)
            cell->value = item.value;
        if (mask & CtlListItem::FIELD_COLOR) {
            cell->color = item.color;
            cell->textFlags = item.textFlags;
        }
        ASSERTMSG(row.size() < m_widths.size(), "m_rowArray[msg->index].Count() < m_widths.Count()");
        row.push_back(std::move(cell));
    }
    m_hover = {CTL_LIST_INDEX_NULL, CTL_LIST_INDEX_NULL};
    if (m_selection != CTL_LIST_INDEX_NULL && m_selection >= position)
        ++m_selection;
    // The texts are decoded once the row is in place: a decode may arrive
    // at once.
    const FrameId frameId = m_frameId;
    for (uint32_t c = 0; c < Columns() && FrameIsValid(frameId); ++c) {
        if ((items[c].fieldMask & CtlListItem::FIELD_TEXT) && IsRow(position) && c < m_rows[position].size()) {
            ASSERTMSG(items[c].text, "text");
            m_rows[position][c]->text.SetCoded(frameId, items[c].text, s_cookie++);
        }
    }
    if (!FrameIsValid(frameId))
        return position;
    FrameInvalidateLayout(frameId);
    FrameInvalidate(frameId);
    SetScrollRange(int32_t(count) - ((HasHeader() && count) ? 1 : 0));
    if (m_styles & CTL_LIST_STYLE_ORIGIN_BOTTOM)
        SetScrollPosFromTop();
    return position;
}

void CtlListObj::FreeRow(uint32_t row) {
    if (!m_rows[row].empty())
        FrameNotify(m_frameId, CTL_LIST_NOTIFY_ROW_FREED, row, nullptr);
    if (IsRow(row))
        m_rows.erase(m_rows.begin() + row);
}

void CtlListObj::DeleteRow(uint32_t row) {
    if (row == CTL_LIST_INDEX_NULL)
        row = m_selection;
    ASSERTMSG(!HasHeader() || row != CTL_LIST_INDEX_HEADER,
              "!FrameTestStyles(m_frame, CTL_LIST_STYLE_HEADER) || index != CTL_LIST_INDEX_HEADER");
    if (!IsRow(row) || m_widths.empty())
        return;
    m_hover = {CTL_LIST_INDEX_NULL, CTL_LIST_INDEX_NULL};
    FreeRow(row);
    if (!FrameIsValid(m_frameId))
        return;
    ScrollTo(m_top);
    const uint32_t count = uint32_t(m_rows.size());
    if (m_selection != CTL_LIST_INDEX_NULL && m_selection > row) {
        --m_selection;
    } else if (m_selection == row) {
        m_selection = CTL_LIST_INDEX_NULL;
        uint32_t found = CTL_LIST_INDEX_NULL;
        if (count) {
            const uint32_t start = std::min(row, count - 1);
            for (uint32_t r = start + 1; r-- > 0;)
                if (IsSelectable(r)) {
                    found = r;
                    break;
                }
            for (uint32_t r = start; found == CTL_LIST_INDEX_NULL && r < count; ++r)
                if (IsSelectable(r))
                    found = r;
        }
        Select(found, true);
        if (!FrameIsValid(m_frameId))
            return;
    }
    m_visible = 0;
    FrameInvalidateLayout(m_frameId);
    FrameInvalidate(m_frameId);
    const int32_t most = int32_t(std::max<uint32_t>(1, count) - 1);
    SetScrollRange(most - ((HasHeader() && most) ? 1 : 0));
    if (m_styles & CTL_LIST_STYLE_ORIGIN_BOTTOM)
        SetScrollPosFromTop();
}

void CtlListObj::ClearRows() {
    const FrameId frameId = m_frameId;
    while (m_rows.size() > FirstDataRow() && FrameIsValid(frameId))
        FreeRow(uint32_t(m_rows.size() - 1));
    if (!FrameIsValid(frameId))
        return;
    m_selection = CTL_LIST_INDEX_NULL;
    m_visible = 0;
    m_hover = {CTL_LIST_INDEX_NULL, CTL_LIST_INDEX_NULL};
    ClearAllCaches();
    FrameQueueLayout(frameId);
    FrameInvalidate(frameId);
    FrameInvalidateLayout(frameId);
    SetScrollRange(0);
    ComputePageFit();
}

void CtlListObj::MoveRow(const CtlListMove& move) {
    ASSERTMSG(IsRow(move.srcIndex), "IsItem(msg.srcIndex)");
    ASSERTMSG(IsRow(move.dstIndex), "IsItem(msg.dstIndex)");
    if (HasHeader()) {
        ASSERTMSG(move.srcIndex != CTL_LIST_INDEX_HEADER, "msg.srcIndex != CTL_LIST_INDEX_HEADER");
        ASSERTMSG(move.dstIndex != CTL_LIST_INDEX_HEADER, "msg.dstIndex != CTL_LIST_INDEX_HEADER");
    }
    const uint32_t src = move.srcIndex, dst = move.dstIndex;
    if (src == dst)
        return;
    CtlListRow row = std::move(m_rows[src]);
    m_rows.erase(m_rows.begin() + src);
    m_rows.insert(m_rows.begin() + dst, std::move(row));
    if (m_selection == src)
        m_selection = dst;
    else if (src < dst && m_selection > src && m_selection <= dst)
        --m_selection;
    else if (dst < src && m_selection >= dst && m_selection < src)
        ++m_selection;
    m_hover = {CTL_LIST_INDEX_NULL, CTL_LIST_INDEX_NULL};
    FrameInvalidate(m_frameId);
}

void CtlListObj::SetItem(const CtlListItem& msg) {
    if (!msg.fieldMask)
        return;
    ASSERTMSG(msg.index < m_rows.size(), "msg.index < m_rowArray.Count()");
    const uint32_t column = ColumnOf(msg.column);
    ASSERTMSG(column < m_rows[msg.index].size(), "column < m_widths.Count()");
    CtlListCellObj& cell = *m_rows[msg.index][column];
    const uint32_t mask = msg.fieldMask;
    ASSERTMSG(!(mask & CtlListItem::FIELD_IMAGES) || msg.images,
              "!(msg.fieldMask & CtlListItem::FIELD_IMAGES) || msg.images");
    ASSERTMSG(!(mask & CtlListItem::FIELD_IMAGES) || msg.imageCount <= cell.images.size(),
              "!(msg.fieldMask & CtlListItem::FIELD_IMAGES) || msg.imageCount <= ptr->imageCount");
    ASSERTMSG(!(mask & CtlListItem::FIELD_DATA) || msg.data, "!(msg.fieldMask & CtlListItem::FIELD_DATA) || msg.data");
    ASSERTMSG(!(mask & CtlListItem::FIELD_DATA) || msg.dataBytes <= cell.data.size(),
              "!(msg.fieldMask & CtlListItem::FIELD_DATA) || msg.dataBytes <= ptr->dataBytes");
    cell.fieldMask = mask;
    if (mask & CtlListItem::FIELD_STATE)
        cell.state = msg.state;
    if (mask & CtlListItem::FIELD_VALUE)
        cell.value = msg.value;
    if (mask & CtlListItem::FIELD_COLOR) {
        cell.color = msg.color;
        cell.textFlags = msg.textFlags;
    }
    if (mask & CtlListItem::FIELD_IMAGES)
        std::copy(msg.images, msg.images + msg.imageCount, cell.images.begin());
    if (mask & CtlListItem::FIELD_DATA)
        std::memcpy(cell.data.data(), msg.data, msg.dataBytes);
    if (mask & CtlListItem::FIELD_TEXT)
        FrameInvalidateLayout(m_frameId);
    cell.ClearCache();
    FrameInvalidate(m_frameId);
    if (mask & CtlListItem::FIELD_TEXT) {
        ASSERTMSG(msg.text, "text");
        cell.text.SetCoded(m_frameId, msg.text, s_cookie++);
    }
}

void CtlListObj::GetItem(CtlListItem* msg) {
    ASSERTMSG(msg, "msg");
    if (!msg->fieldMask)
        return;
    if (msg->index == CTL_LIST_INDEX_NULL)
        msg->index = m_selection;
    if (!IsRow(msg->index)) {
        msg->index = CTL_LIST_INDEX_NULL;
        return;
    }
    const uint32_t column = ColumnOf(msg->column);
    if (column >= m_rows[msg->index].size())
        return;
    const CtlListCellObj& cell = *m_rows[msg->index][column];
    const uint32_t mask = msg->fieldMask;
    ASSERTMSG(!(mask & CtlListItem::FIELD_IMAGES) || msg->images,
              "!(msg->fieldMask & CtlListItem::FIELD_IMAGES) || msg->images");
    ASSERTMSG(!(mask & CtlListItem::FIELD_DATA) || msg->data, "!(msg->fieldMask & CtlListItem::FIELD_DATA) || msg->data");
    if ((mask & CtlListItem::FIELD_TEXT) && msg->text && msg->textChars) {
        const char16_t* shown = cell.text.Shown();
        StrCopy(msg->text, shown ? shown : u"", msg->textChars);
    }
    if (mask & CtlListItem::FIELD_STATE)
        msg->state = cell.state;
    if (mask & CtlListItem::FIELD_IMAGES) {
        const uint32_t n = std::min<uint32_t>(msg->imageCount, uint32_t(cell.images.size()));
        std::copy(cell.images.begin(), cell.images.begin() + n, msg->images);
        msg->imageCount = n;
    }
    if (mask & CtlListItem::FIELD_DATA)
        std::memcpy(msg->data, cell.data.data(), std::min<size_t>(msg->dataBytes, cell.data.size()));
    if (mask & CtlListItem::FIELD_VALUE)
        msg->value = cell.value;
    if (mask & CtlListItem::FIELD_COLOR) {
        msg->color = cell.color;
        msg->textFlags = cell.textFlags;
    }
}

void CtlListObj::FindItem(CtlListItem* msg) {
    ASSERTMSG(msg, "msg");
    msg->index = CTL_LIST_INDEX_NULL;
    const uint32_t column = ColumnOf(msg->column);
    ASSERTMSG(column < m_widths.size(), "column < m_widths.Count()");
    const uint32_t mask = msg->fieldMask;
    for (uint32_t r = FirstDataRow(); r < m_rows.size(); ++r) {
        if (column >= m_rows[r].size())
            continue;
        const CtlListCellObj& cell = *m_rows[r][column];
        if (mask & CtlListItem::FIELD_TEXT) {
            const char16_t* shown = cell.text.Shown();
            if (!shown || !msg->text || std::u16string_view(shown) != std::u16string_view(msg->text))
                continue;
        }
        if ((mask & CtlListItem::FIELD_STATE) && cell.state != msg->state)
            continue;
        if (mask & CtlListItem::FIELD_IMAGES) {
            if (msg->imageCount > cell.images.size() || !msg->images ||
                !std::equal(msg->images, msg->images + msg->imageCount, cell.images.begin()))
                continue;
        }
        if (mask & CtlListItem::FIELD_DATA) {
            if (msg->dataBytes > cell.data.size() || !msg->data ||
                std::memcmp(msg->data, cell.data.data(), msg->dataBytes) != 0)
                continue;
        }
        if ((mask & CtlListItem::FIELD_VALUE) && cell.value != msg->value)
            continue;
        if ((mask & CtlListItem::FIELD_COLOR) && (cell.color != msg->color || cell.textFlags != msg->textFlags))
            continue;
        msg->index = r;
        return;
    }
}

void CtlListObj::InvalidateCells(const CtlListCell& msg) {
    const uint32_t column = Columns() < 2 && msg.column != CTL_LIST_INDEX_NULL ? 0 : msg.column;
    if (msg.row == CTL_LIST_INDEX_NULL && column == CTL_LIST_INDEX_NULL) {
        ClearAllCaches();
    } else if (column == CTL_LIST_INDEX_NULL) {
        if (IsRow(msg.row))
            for (auto& cell : m_rows[msg.row])
                cell->ClearCache();
    } else if (msg.row == CTL_LIST_INDEX_NULL) {
        ASSERTMSG(column < m_widths.size(), "colIndex < m_widths.Count()");
        for (CtlListRow& row : m_rows)
            if (column < row.size())
                row[column]->ClearCache();
    } else if (IsRow(msg.row) && column < m_rows[msg.row].size()) {
        m_rows[msg.row][column]->ClearCache();
    }
    FrameInvalidate(m_frameId);
}

CtlListHitTest CtlListObj::HitTest(float x, float y) {
    CtlListHitTest hit = {x, y, CTL_LIST_INDEX_NULL, CTL_LIST_INDEX_NULL};
    if (!m_visible)
        return hit;
    const uint32_t first = m_top + FirstDataRow();
    const uint32_t shown = m_visible - std::min(m_visible, FirstDataRow());
    if (first + shown > m_rows.size()) {
        const std::u16string chain = ChildCodeChain(m_frameId);
        LogWrite(2, u"Field out of bounds %s", chain.c_str());
        ASSERTMSG(false, "Field out of bounds");
    }
    auto tryRow = [&](uint32_t r) {
        const CtlListRow& row = m_rows[r];
        for (uint32_t c = 0; c < row.size(); ++c) {
            const CtlListCellObj& cell = *row[c];
            if (x >= cell.pos.x && x < cell.pos.x + ColumnWidth(c) && y >= cell.pos.y &&
                y < cell.pos.y + cell.boxHeight) {
                hit.row = r;
                hit.column = c;
                return true;
            }
        }
        return false;
    };
    if (HasHeader() && IsRow(0) && tryRow(0))
        return hit;
    for (uint32_t r = first; r < first + shown && r < m_rows.size(); ++r)
        if (tryRow(r))
            return hit;
    return hit;
}

void CtlListObj::Activate(uint32_t notifyId, const CtlListActivate& msg) {
    CtlListActivate rec = msg;
    if (rec.row == CTL_LIST_INDEX_NULL)
        rec.row = m_selection;
    if (!IsRow(rec.row))
        return;
    const FrameId parent = FrameGetParent(m_frameId);
    const MathVec2 p = parent ? FrameMapPoint(m_frameId, {msg.x, msg.y}, parent) : MathVec2{msg.x, msg.y};
    rec.x = p.x;
    rec.y = p.y;
    FrameNotify(m_frameId, notifyId, reinterpret_cast<uintptr_t>(&rec), nullptr);
}

void CtlListObj::NotifyHover(uint32_t notifyId, CtlListCell cell, float x, float y) {
    if (!IsRow(cell.row) || cell.column >= m_rows[cell.row].size())
        return;
    const CtlListCellObj& c = *m_rows[cell.row][cell.column];
    const FrameId parent = FrameGetParent(m_frameId);
    const MathVec2 p = parent ? FrameMapPoint(m_frameId, {x, y}, parent) : MathVec2{x, y};
    CtlListHover rec = {cell.row, cell.column, c.value, p.x, p.y, x - c.pos.x, y - c.pos.y};
    FrameNotify(m_frameId, notifyId, reinterpret_cast<uintptr_t>(&rec), nullptr);
}

void CtlListObj::TrackHover(CtlListCell cell, float x, float y) {
    if (cell.row == m_hover.row && cell.column == m_hover.column)
        return;
    const CtlListCell old = m_hover;
    m_hover = cell;
    const FrameId frameId = m_frameId;
    if (old.row != CTL_LIST_INDEX_NULL)
        NotifyHover(CTL_LIST_NOTIFY_HOVER_LEAVE, old, x, y);
    if (FrameIsValid(frameId) && cell.row != CTL_LIST_INDEX_NULL)
        NotifyHover(CTL_LIST_NOTIFY_HOVER_ENTER, cell, x, y);
}

void CtlListObj::NotifyDrag(uint32_t notifyId, const FrameDragRec* drag) {
    ASSERTMSG(drag, "drag");
    const CtlListHitTest hit = HitTest(drag->x, drag->y);
    const FrameId parent = FrameGetParent(m_frameId);
    const MathVec2 p = parent ? FrameMapPoint(m_frameId, {drag->x, drag->y}, parent) : MathVec2{drag->x, drag->y};
    CtlListDrag rec = {hit.row, 0, p.x, p.y, 0, 0, drag};
    if (IsRow(hit.row) && !m_rows[hit.row].empty()) {
        const CtlListCellObj& cell = *m_rows[hit.row][0];
        rec.value = cell.value;
        const CtlListCellObj& hitCell = *m_rows[hit.row][hit.column];
        rec.cellX = drag->x - hitCell.pos.x;
        rec.cellY = drag->y - hitCell.pos.y;
    }
    FrameNotify(m_frameId, notifyId, reinterpret_cast<uintptr_t>(&rec), nullptr);
}

void CtlListObj::DrawText(const FrameTextMsgRec& rec) {
    const MathRect rect = {rec.rect[0], rec.rect[1], rec.rect[2], rec.rect[3]};
    const CtlTextOptions opts = CtlTextOpts(rec.style, rec.flags, rec.color);
    const uint32_t length =
        rec.length == 0xFFFFFFFF ? uint32_t(std::char_traits<char16_t>::length(rec.text)) : rec.length;
    FrameAddTextModels(m_frameId, rec.text, length, rect, opts.words, reinterpret_cast<struct FrameTextLayout*>(rec.extra),
                       rec.models, CTL_LAYER_TEXT);
}

int32_t CtlListObj::OnKeyDown(const FrameMsgHdr& hdr, FrameKeyCodeRec* rec, void* out) {
    const FrameId frameId = hdr.frameId;
    uint32_t row = m_selection;
    const uint32_t count = uint32_t(m_rows.size());
    if (rec->key == KEY_DOWN || rec->key == KEY_RIGHT) {
        for (uint32_t r = m_selection == CTL_LIST_INDEX_NULL ? 0 : m_selection + 1; r < count; ++r)
            if (IsSelectable(r)) {
                row = r;
                break;
            }
    } else if (rec->key == KEY_UP || rec->key == KEY_LEFT) {
        for (uint32_t r = m_selection == CTL_LIST_INDEX_NULL ? count : m_selection; r-- > 0;)
            if (IsSelectable(r)) {
                row = r;
                break;
            }
    }
    Select(row, true);
    if (!FrameIsValid(frameId))
        return 1;
    return FrameCallBase(hdr, rec, out);
}

int32_t CtlListObj::OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
    const FrameId frameId = hdr.frameId;
    const CtlListHitTest hit = HitTest(rec->x, rec->y);
    if (IsRow(hit.row) && hit.column < m_rows[hit.row].size()) {
        const CtlListCellObj& cell = *m_rows[hit.row][hit.column];
        if (!(cell.state & CtlListItem::STATE_DISABLED)) {
            Select(hit.row, true);
            if (!FrameIsValid(frameId))
                return 1;
        }
        const FrameId parent = FrameGetParent(frameId);
        const MathVec2 p = parent ? FrameMapPoint(frameId, {rec->x, rec->y}, parent) : MathVec2{rec->x, rec->y};
        if (rec->button == BUTTON_LEFT && (rec->clickFlags & FRAME_CLICK_DOUBLE)) {
            CtlListClick click = {hit.row, hit.column, p.x, p.y};
            FrameNotify(frameId, CTL_LIST_NOTIFY_DOUBLE_CLICK, reinterpret_cast<uintptr_t>(&click), nullptr);
        } else if (rec->buttonState == (1u << BUTTON_LEFT) && IsRow(hit.row)) {
            const CtlListCellObj& c = *m_rows[hit.row][hit.column];
            CtlListPress press = {hit.row, hit.column, c.value, p.x, p.y, rec->x - c.pos.x, rec->y - c.pos.y,
                                  c.width, c.height, rec->buttonState, rec->mods};
            FrameNotify(frameId, CTL_LIST_NOTIFY_PRESS, reinterpret_cast<uintptr_t>(&press), nullptr);
        }
        if (!FrameIsValid(frameId))
            return 1;
    }
    return FrameCallBase(hdr, rec, out);
}

int32_t CtlListObj::OnMouseMove(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
    if (!rec->buttonState) {
        const CtlListHitTest hit = HitTest(rec->x, rec->y);
        TrackHover({hit.row, hit.column}, rec->x, rec->y);
        if (!FrameIsValid(hdr.frameId))
            return 1;
    }
    return FrameCallBase(hdr, rec, out);
}

int32_t CtlListObj::OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
    const FrameId frameId = hdr.frameId;
    if (m_selection != CTL_LIST_INDEX_NULL && (rec->button == BUTTON_LEFT || rec->button == BUTTON_RIGHT)) {
        const CtlListActivate msg = {m_selection, 0, rec->x, rec->y};
        Activate(rec->button == BUTTON_LEFT ? CTL_LIST_NOTIFY_ACTIVATE : CTL_LIST_NOTIFY_CONTEXT, msg);
        if (!FrameIsValid(frameId))
            return 1;
    }
    return FrameCallBase(hdr, rec, out);
}

int32_t CtlListObj::OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
    if (!over) {
        TrackHover({CTL_LIST_INDEX_NULL, CTL_LIST_INDEX_NULL}, 0, 0);
        if (!FrameIsValid(hdr.frameId))
            return 1;
    }
    return FrameCallBase(hdr, reinterpret_cast<void*>(over), nullptr);
}

int32_t CtlListObj::OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
    if (rec->childCode == kScrollCode && rec->childFrameId == ScrollBar() && rec->notifyId >= CTL_SCROLL_NOTIFY_STEP_FORWARD &&
        rec->notifyId <= CTL_SCROLL_NOTIFY_POSITION) {
        OnScrollNotify(rec->notifyId, rec->param);
        return 1;
    }
    return FrameCallBase(hdr, rec, out);
}

int32_t CtlListObj::OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
    for (CtlListRow& row : m_rows)
        for (auto& cell : row)
            if (cell->text.OnDecoded(rec->cookie, rec->text)) {
                cell->ClearCache();
                FrameInvalidateLayout(hdr.frameId);
                FrameInvalidate(hdr.frameId);
                return FrameCallBase(hdr, rec, nullptr);
            }
    return FrameCallBase(hdr, rec, nullptr);
}

int32_t CtlListObj::OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
    for (uint32_t r = 0; r < m_rows.size() && FrameIsValid(hdr.frameId); ++r)
        for (uint32_t c = 0; IsRow(r) && c < m_rows[r].size(); ++c) {
            CtlListCellObj& cell = *m_rows[r][c];
            if (cell.text.IsCoded()) {
                cell.ClearCache();
                cell.text.Reload(hdr.frameId, s_cookie++);
            }
        }
    return FrameCallBase(hdr, rec, nullptr);
}

int32_t CtlListObj::OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_POST_CREATE: {
        const CtlListMetrics metrics = QueryMetrics();
        if (metrics.scrollProc && ScrollBar())
            FrameSubclass(ScrollBar(), metrics.scrollProc, 0);
        break;
    }
    case FRAME_MSG_TEXT_STYLE:
        ClearAllCaches();
        FrameQueueLayout(frameId);
        FrameInvalidate(frameId);
        FrameInvalidateLayout(frameId);
        break;
    case FRAME_MSG_WHEEL: {
        const FrameMouseRec* rec = static_cast<const FrameMouseRec*>(data);
        float delta = 0;
        static_assert(sizeof(delta) == sizeof(rec->button));
        std::memcpy(&delta, &rec->button, sizeof(delta));
        OnWheel(delta);
        return 1;
    }
    case FRAME_MSG_DRAG_END:
    case FRAME_MSG_DRAG_MOVE:
    case FRAME_MSG_DROP:
    case FRAME_MSG_DRAG_OVER: {
        const uint32_t notifyId = hdr.msgId == FRAME_MSG_DRAG_END    ? CTL_LIST_NOTIFY_DRAG_END
                                  : hdr.msgId == FRAME_MSG_DRAG_MOVE ? CTL_LIST_NOTIFY_DRAG_MOVE
                                  : hdr.msgId == FRAME_MSG_DROP      ? CTL_LIST_NOTIFY_DROP
                                                                     : CTL_LIST_NOTIFY_DRAG_OVER;
        NotifyDrag(notifyId, static_cast<const FrameDragRec*>(data));
        if (!FrameIsValid(frameId))
            return 1;
        break;
    }
    case CTL_LIST_MSG_INSERT:
        return int32_t(Insert(static_cast<const CtlListItem*>(data)));
    case CTL_LIST_MSG_CLEAR:
        ClearRows();
        return 1;
    case CTL_LIST_MSG_DELETE:
        DeleteRow(uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    case CTL_LIST_MSG_INVALIDATE:
        InvalidateCells(*static_cast<const CtlListCell*>(data));
        return 1;
    case CTL_LIST_MSG_FIND:
        FindItem(static_cast<CtlListItem*>(data));
        return 1;
    case CTL_LIST_MSG_HIT_TEST: {
        CtlListHitTest* msg = static_cast<CtlListHitTest*>(data);
        *msg = HitTest(msg->x, msg->y);
        return 1;
    }
    case CTL_LIST_MSG_GET_ITEM:
        GetItem(static_cast<CtlListItem*>(data));
        return 1;
    case CTL_LIST_MSG_GET_COUNT:
        ASSERTMSG(out, "count");
        *static_cast<uint32_t*>(out) = uint32_t(m_rows.size());
        return 1;
    case CTL_LIST_MSG_GET_TOP:
        ASSERTMSG(out, "top");
        *static_cast<uint32_t*>(out) = m_top;
        return 1;
    case CTL_LIST_MSG_GET_SELECTION:
        ASSERTMSG(out, "selection");
        *static_cast<uint32_t*>(out) = m_selection;
        return 1;
    case CTL_LIST_MSG_ACTIVATE:
    case CTL_LIST_MSG_CONTEXT:
        Activate(hdr.msgId == CTL_LIST_MSG_ACTIVATE ? CTL_LIST_NOTIFY_ACTIVATE : CTL_LIST_NOTIFY_CONTEXT,
                 *static_cast<const CtlListActivate*>(data));
        return 1;
    case CTL_LIST_MSG_MOVE:
        MoveRow(*static_cast<const CtlListMove*>(data));
        return 1;
    case CTL_LIST_MSG_SET_IMAGE_LIST: {
        const HFrameImageList list = static_cast<HFrameImageList>(data);
        if (m_imageList)
            FrameImageListClose(m_imageList);
        m_imageList = list ? HandleFromRec<HFrameImageList>(HandleDuplicate(HandleRecOf(list))) : nullptr;
        ClearAllCaches();
        FrameInvalidate(frameId);
        return 1;
    }
    case CTL_LIST_MSG_SET_ITEM:
        SetItem(*static_cast<const CtlListItem*>(data));
        return 1;
    case CTL_LIST_MSG_SET_TOP:
        ScrollTo(int64_t(uint32_t(reinterpret_cast<uintptr_t>(data))));
        return 1;
    case CTL_LIST_MSG_SUBCLASS_SCROLL:
        if (ScrollBar() && data)
            FrameSubclass(ScrollBar(), reinterpret_cast<FrameProc>(data), 0);
        return 1;
    case CTL_LIST_MSG_SELECT:
        Select(uint32_t(reinterpret_cast<uintptr_t>(data)), false);
        return 1;
    case CTL_LIST_MSG_DRAW_TEXT:
    case CTL_LIST_MSG_DRAW_TEXT_DISABLED:
    case CTL_LIST_MSG_DRAW_TEXT_SELECTED:
        DrawText(*static_cast<const FrameTextMsgRec*>(data));
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t CtlListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlListObj, CtlDefProc>(hdr, data, out);
}

uint32_t CtlListInsert(FrameId frameId, CtlListItem* items) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(items, "items");
    return uint32_t(FrameSend(frameId, CTL_LIST_MSG_INSERT, items, nullptr));
}

uint32_t CtlListInsertText(FrameId frameId, const char16_t* codedText, uint32_t state, uint32_t value) {
    CtlListItem item = {};
    item.fieldMask = CtlListItem::FIELD_TEXT | CtlListItem::FIELD_STATE | CtlListItem::FIELD_VALUE;
    item.text = const_cast<char16_t*>(codedText);
    item.state = state;
    item.value = value;
    return CtlListInsert(frameId, &item);
}

void CtlListClear(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_LIST_MSG_CLEAR, nullptr, nullptr);
}

void CtlListDelete(FrameId frameId, uint32_t row) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_LIST_MSG_DELETE, reinterpret_cast<void*>(uintptr_t(row)), nullptr);
}

void CtlListInvalidate(FrameId frameId, uint32_t row, uint32_t column) {
    ASSERTMSG(frameId, "frameId");
    CtlListCell cell = {row, column};
    FrameSend(frameId, CTL_LIST_MSG_INVALIDATE, &cell, nullptr);
}

uint32_t CtlListFind(FrameId frameId, CtlListItem* item) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(item, "item");
    FrameSend(frameId, CTL_LIST_MSG_FIND, item, nullptr);
    return item->index;
}

CtlListHitTest CtlListHitTestPoint(FrameId frameId, MathVec2 point) {
    ASSERTMSG(frameId, "frameId");
    CtlListHitTest hit = {point.x, point.y, CTL_LIST_INDEX_NULL, CTL_LIST_INDEX_NULL};
    FrameSend(frameId, CTL_LIST_MSG_HIT_TEST, &hit, nullptr);
    return hit;
}

void CtlListGetItem(FrameId frameId, CtlListItem* item) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(item, "item");
    FrameSend(frameId, CTL_LIST_MSG_GET_ITEM, item, nullptr);
}

namespace {
uint32_t GetWord(FrameId frameId, uint32_t msg) {
    ASSERTMSG(frameId, "frameId");
    uint32_t value = 0;
    FrameSend(frameId, msg, nullptr, &value);
    return value;
}
}  // namespace

uint32_t CtlListGetCount(FrameId frameId) {
    return GetWord(frameId, CTL_LIST_MSG_GET_COUNT);
}

uint32_t CtlListGetTop(FrameId frameId) {
    return GetWord(frameId, CTL_LIST_MSG_GET_TOP);
}

uint32_t CtlListGetSelection(FrameId frameId) {
    return GetWord(frameId, CTL_LIST_MSG_GET_SELECTION);
}

void CtlListMoveRow(FrameId frameId, uint32_t srcIndex, uint32_t dstIndex) {
    ASSERTMSG(frameId, "frameId");
    CtlListMove move = {srcIndex, dstIndex};
    FrameSend(frameId, CTL_LIST_MSG_MOVE, &move, nullptr);
}

void CtlListSetImageList(FrameId frameId, HFrameImageList imageList) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_LIST_MSG_SET_IMAGE_LIST, imageList, nullptr);
}

void CtlListSetItem(FrameId frameId, const CtlListItem& item) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_LIST_MSG_SET_ITEM, const_cast<CtlListItem*>(&item), nullptr);
}

void CtlListSetTop(FrameId frameId, uint32_t row) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_LIST_MSG_SET_TOP, reinterpret_cast<void*>(uintptr_t(row)), nullptr);
}

void CtlListSelect(FrameId frameId, uint32_t row) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_LIST_MSG_SELECT, reinterpret_cast<void*>(uintptr_t(row)), nullptr);
}

std::u16string CtlListGetText(FrameId frameId, uint32_t row, uint32_t column) {
    char16_t buffer[256] = {};
    CtlListItem item = {};
    item.fieldMask = CtlListItem::FIELD_TEXT;
    item.index = row;
    item.column = column;
    item.text = buffer;
    item.textChars = 256;
    CtlListGetItem(frameId, &item);
    return buffer;
}
