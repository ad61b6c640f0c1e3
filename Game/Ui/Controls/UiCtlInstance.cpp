// The game's control template's dispatch (see UiCtlInstance.h).
#include "Game/Ui/Controls/UiCtlInstance.h"

// Routes a frame message to the matching virtual operation of the object and then passes it to the
// base classes, whether or not an operation matched. The operations return nothing, so the result
// is the base classes' and an operation can answer just through the out pointer, before the base
// sees it. The cases follow the order of the virtual slots, not that of the message numbers.
int32_t UiCtlInstanceDispatch(UiCtlInstance* o, const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case 68: o->OnPreRender(data); break;
        case 69: o->OnTick(data); break;
        case 1: o->OnPaint(data); break;
        case 3: o->OnChar(data); break;
        case 7: o->OnClose(out); break;
        case 8: o->OnPaintNonclient(data); break;
        case 9: o->OnCreate(data); break;
        case 11: o->OnDestroy(); break;
        case 12: o->OnEnable(data); break;
        case 15: o->OnGamepadInput(data, out); break;
        case 19: o->OnGamepadCursor(data, out); break;
        case 21: o->OnGetInsets(out); break;
        case 32: o->OnKeyDown(data); break;
        case 75: o->OnKeymapChanged(); break;
        case 76: o->OnTextReload(data); break;
        case 36: o->OnMouseDown(data); break;
        case 37: o->OnMouseOver(data); break;
        case 44: o->OnMouseMove(data); break;
        case 46: o->OnMouseUp(data); break;
        case 47: o->OnWheel(data); break;
        case 48: o->OnWheelHorizontal(data); break;
        case 79: o->OnAsyncResult(data); break;
        case 49: o->OnNotify(data); break;
        case 50: o->OnNotifyPre(data, out); break;
        case 52: o->OnLayoutPre(data); break;
        case 81: o->OnPrepare(data); break;
        case 53: o->OnRender3d(data); break;
        case 54: o->OnShow(data); break;
        case 55: o->OnLayout(data); break;
        case 56: o->OnMeasure(data); break;
        case 58: o->OnTextDecoded(data); break;
        case 59: o->OnTimer(data); break;
        default: break;
    }
    // The object must outlive this call even for the destroy message; UiCtlInstanceProc deletes it
    // after the dispatch returns.
    return FrameCallBase(hdr, data, out);
}
