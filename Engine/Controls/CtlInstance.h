// Binding one object of a class to a frame: the object is made on
// FRAME_MSG_CREATE, kept in the class's parameter slot, handed the frame's
// messages and destroyed on FRAME_MSG_DESTROY. Controls and windows derive
// from CtlInstance and pass CtlInstanceProc<T> as their frame procedure.
//
// A class hides the handlers it wants; every default handler passes the
// message on to the base class with FrameCallBase, and so should a handler
// that does not consume its message. OnMessage receives everything without
// a handler of its own, the class's own messages (FRAME_MSG_EX and up)
// included. Game thread only.
#pragma once

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlLayout.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"

#include <cstdint>

class CtlInstance {
public:
    virtual ~CtlInstance() = default;
    // Describes the children's layout once, after the create handler.
    virtual void BuildLayout(Ui::CLayout& layout) { (void)layout; }

    FrameId m_frameId = 0;
    Ui::CLayout m_layout;

    // Default handlers.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) { (void)hdr, (void)createParam; }
    void OnDestroy(const FrameMsgHdr& hdr) { (void)hdr; }
    int32_t OnPaint(const FrameMsgHdr& hdr, FramePaintRec* rec) { return FrameCallBase(hdr, rec, nullptr); }
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) { return FrameCallBase(hdr, rec, nullptr); }
    int32_t OnEnable(const FrameMsgHdr& hdr, uintptr_t enabled) {
        return FrameCallBase(hdr, reinterpret_cast<void*>(enabled), nullptr);
    }
    int32_t OnFocus(const FrameMsgHdr& hdr, uintptr_t focused) {
        return FrameCallBase(hdr, reinterpret_cast<void*>(focused), nullptr);
    }
    int32_t OnKeyDown(const FrameMsgHdr& hdr, FrameKeyCodeRec* rec, void* out) { return FrameCallBase(hdr, rec, out); }
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMouseMove(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) { return FrameCallBase(hdr, rec, out); }
    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
        return FrameCallBase(hdr, reinterpret_cast<void*>(over), nullptr);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) { return FrameCallBase(hdr, rec, out); }
    int32_t OnShow(const FrameMsgHdr& hdr, uintptr_t shown) {
        return FrameCallBase(hdr, reinterpret_cast<void*>(shown), nullptr);
    }
    // Applies the layout to the frame's outer rectangle in client space.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {rec->x0, rec->y0, rec->x1, rec->y1};
        m_layout.Apply(&margins);
        return FrameCallBase(hdr, rec, nullptr);
    }
    // The base's size, replaced by the layout's when that is not 0 by 0.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        MathVec2 size = {0, 0};
        m_layout.Measure(&size, {rec->availableWidth, rec->availableHeight});
        if (size.x != 0 || size.y != 0) {
            rec->desired[0] = size.x;
            rec->desired[1] = size.y;
        }
        return result;
    }
    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) { return FrameCallBase(hdr, rec, nullptr); }
    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) { return FrameCallBase(hdr, rec, nullptr); }
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) { return FrameCallBase(hdr, rec, nullptr); }
    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) { return FrameCallBase(hdr, rec, nullptr); }
    int32_t OnPrepare(const FrameMsgHdr& hdr, FramePrepareRec* rec) { return FrameCallBase(hdr, rec, nullptr); }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) { return FrameCallBase(hdr, data, out); }
};

// The object kept in the slot of the header's class.
template <class T>
T* CtlInstanceGet(const FrameMsgHdr& hdr) {
    ASSERTMSG(hdr.param, "hdr.param");
    ASSERTMSG(*hdr.param, "*hdr.param");
    return reinterpret_cast<T*>(*hdr.param);
}

// The frame procedure of class T.
template <class T>
int32_t CtlInstanceProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
    case FRAME_MSG_CLASS_REGISTER:
    case FRAME_MSG_CLASS_UNREGISTER:
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        T* ptr = new T();
        *hdr.param = reinterpret_cast<uintptr_t>(ptr);
        ASSERTMSG(CtlInstanceGet<T>(hdr) == ptr, "Ptr(hdr) == ptr");
        ptr->m_frameId = hdr.frameId;
        ptr->m_layout.SetFrame(hdr.frameId);
        ptr->OnCreate(hdr, data ? *static_cast<uintptr_t*>(data) : 0);
        ptr->BuildLayout(ptr->m_layout);
        return FrameCallBase(hdr, data, out);
    }
    case FRAME_MSG_DESTROY: {
        if (hdr.param && *hdr.param) {
            T* ptr = CtlInstanceGet<T>(hdr);
            ptr->OnDestroy(hdr);
            delete ptr;
            *hdr.param = 0;
        }
        return FrameCallBase(hdr, data, out);
    }
    default:
        break;
    }
    ASSERTMSG(hdr.param == nullptr || *hdr.param != 0, "hdr.param == NULL || *hdr.param != NULL");
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);
    T* obj = CtlInstanceGet<T>(hdr);
    switch (hdr.msgId) {
    case FRAME_MSG_PAINT:
        return obj->OnPaint(hdr, static_cast<FramePaintRec*>(data));
    case FRAME_MSG_REPAINT:
        return obj->OnRepaint(hdr, static_cast<FrameRepaintRec*>(data));
    case FRAME_MSG_ENABLE:
        return obj->OnEnable(hdr, reinterpret_cast<uintptr_t>(data));
    case FRAME_MSG_FOCUS:
        return obj->OnFocus(hdr, reinterpret_cast<uintptr_t>(data));
    case FRAME_MSG_CHAR:
        return obj->OnKeyDown(hdr, static_cast<FrameKeyCodeRec*>(data), out);
    case FRAME_MSG_MOUSE_DOWN:
        return obj->OnMouseDown(hdr, static_cast<FrameMouseRec*>(data), out);
    case FRAME_MSG_MOUSE_MOVE:
        return obj->OnMouseMove(hdr, static_cast<FrameMouseRec*>(data), out);
    case FRAME_MSG_MOUSE_UP:
        return obj->OnMouseUp(hdr, static_cast<FrameMouseRec*>(data), out);
    case FRAME_MSG_MOUSE_OVER:
        return obj->OnMouseOver(hdr, reinterpret_cast<uintptr_t>(data));
    case FRAME_MSG_NOTIFY:
        return obj->OnNotify(hdr, static_cast<FrameNotifyRec*>(data), out);
    case FRAME_MSG_SHOW:
        return obj->OnShow(hdr, reinterpret_cast<uintptr_t>(data));
    case FRAME_MSG_LAYOUT:
        return obj->OnLayout(hdr, static_cast<FrameLayoutRec*>(data));
    case FRAME_MSG_MEASURE:
        return obj->OnMeasure(hdr, static_cast<FrameMeasureRec*>(data));
    case FRAME_MSG_TEXT_DECODED:
        return obj->OnTextDecoded(hdr, static_cast<FrameTextDecodedRec*>(data));
    case FRAME_MSG_TIMER:
        return obj->OnTimer(hdr, static_cast<FrameTimerRec*>(data));
    case FRAME_MSG_TICK:
        return obj->OnTick(hdr, static_cast<FrameTickRec*>(data));
    case FRAME_MSG_TEXT_RELOAD:
        return obj->OnTextReload(hdr, static_cast<FrameTextReloadRec*>(data));
    case FRAME_MSG_PREPARE:
        return obj->OnPrepare(hdr, static_cast<FramePrepareRec*>(data));
    default:
        return obj->OnMessage(hdr, data, out);
    }
}

// The frame procedure of class T that names Base as its base procedure.
template <class T, FrameProc Base>
int32_t CtlClassProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = Base;
        return 0;
    }
    return CtlInstanceProc<T>(hdr, data, out);
}
