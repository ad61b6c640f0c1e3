// The store's edit filter (see StoreEditFilter.h).
#include "Game/Ui/Store/StoreEditFilter.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"

int32_t StoreEditFilterProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_KEY && data) {
        const char16_t c = static_cast<const FrameKeyRec*>(data)->character;
        // Returning 0 without FrameCallBase swallows the key; other keys, and a key message
        // without data, go on to the field.
        if (c == u'<' || c == u'>')
            return 0;
    }
    return FrameCallBase(hdr, data, out);
}
