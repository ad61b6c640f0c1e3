// The game's control template: one object of a class per frame, kept in the
// class's parameter slot from FRAME_MSG_CREATE to FRAME_MSG_DESTROY, with
// one virtual operation per frame message of interest. Unlike the control
// library's CtlInstance, an operation cannot keep its message from the base
// classes: after the operation the message always goes on with
// FrameCallBase. A class answers its own messages (FRAME_MSG_EX and up) in
// HandleMessage; a message answered there goes no further. Game thread only.
#pragma once

#include "Base/Rtl/Assert.h"
#include "Engine/Frame/Frame.h"

#include <cstdint>

class UiCtlInstance {
public:
    virtual ~UiCtlInstance() = default;

    // In slot order; "data" is the message's data, "out" its out pointer.
    virtual void OnPreRender(void* data) { (void)data; }                 // 68
    virtual void OnTick(void* data) { (void)data; }                      // 69
    virtual void OnPaint(void* data) { (void)data; }                     // 1
    virtual void OnChar(void* data) { (void)data; }                      // 3
    virtual void OnClose(void* out) { (void)out; }                       // 7
    virtual void OnPaintNonclient(void* data) { (void)data; }            // 8
    virtual void OnCreate(void* data) { (void)data; }                    // 9
    virtual void Reserved1() {}
    virtual void OnDestroy() {}                                          // 11
    virtual void OnEnable(void* data) { (void)data; }                    // 12
    virtual void OnGamepadInput(void* data, void* out) { (void)data, (void)out; }   // 15
    virtual void OnGamepadCursor(void* data, void* out) { (void)data, (void)out; }  // 19
    virtual void OnGetInsets(void* out) { (void)out; }                   // 21
    virtual void Reserved2(uint32_t word) { (void)word; }
    virtual void Reserved3(uint32_t word) { (void)word; }
    virtual void OnKeyDown(void* data) { (void)data; }                   // 32
    virtual void OnKeymapChanged() {}                                    // 75
    virtual void OnTextReload(void* data) { (void)data; }                // 76
    virtual void OnMouseDown(void* data) { (void)data; }                 // 36
    virtual void OnMouseOver(void* data) { (void)data; }                 // 37
    virtual void OnMouseMove(void* data) { (void)data; }                 // 44
    virtual void OnMouseUp(void* data) { (void)data; }                   // 46
    virtual void OnWheel(void* data) { (void)data; }                     // 47
    virtual void OnWheelHorizontal(void* data) { (void)data; }           // 48
    virtual void OnAsyncResult(void* data) { (void)data; }               // 79
    virtual void OnNotify(void* data) { (void)data; }                    // 49
    virtual void OnNotifyPre(void* data, void* out) { (void)data, (void)out; }  // 50
    virtual void OnLayoutPre(void* data) { (void)data; }                 // 52
    virtual void OnPrepare(void* data) { (void)data; }                   // 81
    virtual void OnRender3d(void* data) { (void)data; }                  // 53
    virtual void OnShow(void* data) { (void)data; }                      // 54
    virtual void OnLayout(void* data) { (void)data; }                    // 55
    virtual void OnMeasure(void* data) { (void)data; }                   // 56
    virtual void OnTextDecoded(void* data) { (void)data; }               // 58
    virtual void OnTimer(void* data) { (void)data; }                     // 59

    // The class's own messages: true (with the result) when answered.
    virtual bool HandleMessage(const FrameMsgHdr& hdr, void* data, void* out, int32_t* result) {
        (void)hdr, (void)data, (void)out, (void)result;
        return false;
    }

    FrameId m_frameId = 0;
};

// The object in the header's class slot.
template <class T = UiCtlInstance>
T* UiCtlInstanceGet(const FrameMsgHdr& hdr) {
    ASSERTMSG(hdr.param, "hdr.param");
    ASSERTMSG(*hdr.param, "ptr");
    return reinterpret_cast<T*>(*hdr.param);
}

// The operation of the message (if any), then the base classes.
int32_t UiCtlInstanceDispatch(UiCtlInstance* object, const FrameMsgHdr& hdr, void* data, void* out);

// The frame procedure of class T.
template <class T>
int32_t UiCtlInstanceProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
        case FRAME_MSG_CLASS_REGISTER:
        case FRAME_MSG_CLASS_UNREGISTER:
            return FrameCallBase(hdr, data, out);
        case FRAME_MSG_CREATE: {
            ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
            *hdr.param = reinterpret_cast<uintptr_t>(static_cast<UiCtlInstance*>(new T()));
            UiCtlInstanceGet<UiCtlInstance>(hdr)->m_frameId = hdr.frameId;
            break;
        }
        default:
            break;
    }
    if (!hdr.param || !*hdr.param)
        return 0;  // no object: the message is dropped
    UiCtlInstance* object = UiCtlInstanceGet<UiCtlInstance>(hdr);
    int32_t result = 0;
    if (hdr.msgId >= FRAME_MSG_EX && object->HandleMessage(hdr, data, out, &result))
        return result;
    result = UiCtlInstanceDispatch(object, hdr, data, out);
    if (hdr.msgId == FRAME_MSG_DESTROY) {
        delete UiCtlInstanceGet<UiCtlInstance>(hdr);
        *hdr.param = 0;
    }
    return result;
}
