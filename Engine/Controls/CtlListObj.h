// The list control's object, shared by its message handling (CtlList.cpp)
// and its geometry and drawing (CtlListLayout.cpp). Not for other callers.
#pragma once

#include "Engine/Controls/CtlCodedText.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlList.h"
#include "Engine/Controls/CtlWheel.h"

#include <memory>
#include <vector>

// Cache bits of a cell.
enum : uint32_t {
    CTL_LIST_CACHE_KEEP_MODELS = 0x1,  // never set by the list itself
    // The cell's width and height are valid for the present column width.
    CTL_LIST_CACHE_MEASURED = 0x2,
};

// One cell with its content, its cached size and the models drawn for it. It owns the model
// handles and closes them when it goes.
struct CtlListCellObj {
    ~CtlListCellObj() { ReleaseModels(); }
    // Empties the array after closing the handles, so a second call closes nothing twice.
    void ReleaseModels() {
        for (HGrModel model : models)
            GrModelClose(model);
        models.Clear();
    }
    // Closes no models, but drops the keep bit too, so the next text build replaces them if the
    // row is shown.
    void ClearCache() { cache = 0; }
    // An empty string counts as text; a null pointer means there is nothing to show yet or at all.
    bool HasText() const { return text.Shown() != nullptr; }

    // The lower left corner, written by BuildContent for visible rows. A row out of view keeps its
    // last value.
    MathVec2 pos = {};
    float width = 0;      // measured
    float height = 0;     // the row's content height
    float boxHeight = 0;  // the content height plus the row spacing (not for row 0)
    uint32_t cache = 0;
    TArray<HGrModel> models{64};
    // FIELD_COLOR in fieldMask decides whether color and textFlags are used for drawing.
    uint32_t state = 0, value = 0, color = 0, textFlags = 0, fieldMask = 0;
    CtlCodedText text;
    std::vector<uint8_t> data;
    std::vector<uint32_t> images;
};
using CtlListRow = std::vector<std::unique_ptr<CtlListCellObj>>;

// Holds the rows and the geometry derived from them. With a header, m_rows[0] is the header and
// data row n is m_rows[n + 1], while m_top counts data rows. Methods that notify or send messages
// may lose the frame or rows on the way, so callers check again afterwards.
class CtlListObj : public CtlInstance {
public:
    ~CtlListObj() override;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam);
    void OnDestroy(const FrameMsgHdr& hdr);
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec);
    int32_t OnKeyDown(const FrameMsgHdr& hdr, FrameKeyCodeRec* rec, void* out);
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out);
    int32_t OnMouseMove(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out);
    int32_t OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out);
    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over);
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out);
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec);
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec);
    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec);
    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec);
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out);

    // Geometry and drawing (CtlListLayout.cpp).
    CtlListMetrics QueryMetrics() const;
    void Layout(MathVec2 size);
    void ComputePageFit();
    void MeasureRow(uint32_t row);
    void BuildContent(uint32_t layers);
    void DrawItem(uint32_t row, uint32_t column, const float rect[4], MathVec2 pos, TArray<HGrModel>* models);
    MathVec2 MeasureItem(uint32_t row, uint32_t column, float maxWidth, float maxHeight);
    MathVec2 MeasureAll(float maxWidth, float maxHeight);
    void OnScrollNotify(uint32_t notifyId, uintptr_t param);
    void OnWheel(float delta);

    // Shared state changes (CtlList.cpp).
    void ScrollTo(int64_t top);
    void Select(uint32_t row, bool notify);
    void ClearAllCaches();
    void SetScrollRange(int32_t max);
    void SetScrollPosFromTop();
    CtlListHitTest HitTest(float x, float y);

    bool HasHeader() const { return m_styles & CTL_LIST_STYLE_HEADER; }
    uint32_t FirstDataRow() const { return HasHeader() ? 1 : 0; }
    bool IsRow(uint32_t row) const { return row < m_rows.size(); }
    // An empty row is refused before its cell 0 is read. The header is not told apart here.
    bool IsSelectable(uint32_t row) const {
        return IsRow(row) && !m_rows[row].empty() && !(m_rows[row][0]->state & CtlListItem::STATE_DISABLED);
    }
    uint32_t Columns() const { return uint32_t(m_widths.size()); }
    // A list with fewer than two columns takes any column number as 0; otherwise the number comes
    // back unchecked.
    uint32_t ColumnOf(uint32_t column) const { return Columns() < 2 ? 0 : column; }
    // With a client width of 200, a column of 0.6 is 120 wide.
    float ColumnWidth(uint32_t column) const { return m_widths[column] * m_client.x; }
    FrameId ScrollBar() const;
    float FontHeight() const;

    uint32_t m_styles = 0;
    bool m_ownerDraw = false;
    // The full size from the last layout, kept to notice a change.
    MathVec2 m_dims = {};
    // What is left of m_dims after borders, column spacing and a shown scroll bar.
    MathVec2 m_client = {};
    HFrameImageList m_imageList = nullptr;
    // Rows on the last page, never less than 1.
    uint32_t m_pageFit = 1;
    uint32_t m_top = 0;
    std::vector<CtlListRow> m_rows;
    // The bar's width plus its gap; 0 while the bar is hidden.
    float m_scrollWidth = 0;
    uint32_t m_selection = CTL_LIST_INDEX_NULL;
    CtlListCell m_hover = {CTL_LIST_INDEX_NULL, CTL_LIST_INDEX_NULL};
    // Rows shown by the last content build, the header included.
    uint32_t m_visible = 0;
    WheelAccumulator m_wheel;
    // Fractions of the client width, one per column.
    std::vector<float> m_widths;

private:
    uint32_t Insert(const CtlListItem* items);
    void FreeRow(uint32_t row);
    void DeleteRow(uint32_t row);
    void ClearRows();
    void MoveRow(const CtlListMove& move);
    void SetItem(const CtlListItem& item);
    void GetItem(CtlListItem* item);
    void FindItem(CtlListItem* item);
    void InvalidateCells(const CtlListCell& cell);
    void Activate(uint32_t notifyId, const CtlListActivate& msg);
    void TrackHover(CtlListCell cell, float x, float y);
    void NotifyHover(uint32_t notifyId, CtlListCell cell, float x, float y);
    void NotifyDrag(uint32_t notifyId, const FrameDragRec* drag);
    void DrawText(const FrameTextMsgRec& rec);
};
