// The store's price label (see StorePriceLabel.h).
#include "Game/Ui/Store/StorePriceLabel.h"

#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"

int32_t StorePriceLabelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE: {
            // The markup text takes its creation text as its create parameter.
            auto* rec = static_cast<FrameClassCreateRec*>(data);
            *rec->baseProc = CtlTextMlProc;
            const auto* price = reinterpret_cast<const StorePriceRecord*>(rec->createParam);
            *rec->baseParam = price ? reinterpret_cast<uintptr_t>(StorePriceText(*price)) : 0;
            return 0;
        }
        case FRAME_MSG_CREATE:
            return 0;
        case STORE_PRICE_LABEL_MSG_SET:
            // The markup control's own 92 (its text colour) is never sent to a price label.
            if (hdr.frameId && data)
                CtlTextMlSetCodedText(hdr.frameId, StorePriceText(*static_cast<const StorePriceRecord*>(data)));
            return 0;
        default:
            return FrameCallBase(hdr, data, out);
    }
}

void StorePriceLabelSet(FrameId label, const StorePriceRecord& record) {
    FrameSend(label, STORE_PRICE_LABEL_MSG_SET, const_cast<StorePriceRecord*>(&record), nullptr);
}
