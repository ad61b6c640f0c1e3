// Decoding coded strings for frames: one pending request per (frame,
// cookie); a newer request cancels the older, and a frame's destruction
// cancels all of its own, so a frame sees at most the result of its latest
// request per cookie and never one after it is gone.
#include "Base/Rtl/Assert.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameText.h"

#include <algorithm>
#include <vector>

namespace {

struct DecodeNode {
    FrameId frameId;
    uint32_t cookie;
};

std::vector<DecodeNode*> s_pending;

void Unlink(DecodeNode* node) {
    s_pending.erase(std::find(s_pending.begin(), s_pending.end(), node));
}

void OnDecoded(void* param, const char16_t* text) {
    DecodeNode* node = static_cast<DecodeNode*>(param);
    ASSERTMSG(node, "ptr");
    const FrameId frameId = node->frameId;
    FrameTextDecodedRec rec = {node->cookie, text};
    Unlink(node);
    delete node;
    if (FrameIsValid(frameId))
        FrameSendSys(frameId, FRAME_MSG_TEXT_DECODED, &rec, nullptr);
}

void Cancel(DecodeNode* node) {
    Unlink(node);
    TextDecodeCancel(OnDecoded, node);
    delete node;
}

}  // namespace

void FrameDecodeText(FrameId frameId, TextCodedString coded, uint32_t cookie) {
    ASSERTMSG(coded, "string");
    for (size_t i = s_pending.size(); i-- > 0;) {
        DecodeNode* node = s_pending[i];
        if (node->frameId == frameId && node->cookie == cookie)
            Cancel(node);
    }
    DecodeNode* node = new DecodeNode{frameId, cookie};
    s_pending.push_back(node);
    TextDecode(coded, OnDecoded, node);
}

void FrameTextCancelDecodes(FrameId frameId) {
    for (size_t i = s_pending.size(); i-- > 0;) {
        if (s_pending[i]->frameId == frameId)
            Cancel(s_pending[i]);
    }
}

uint32_t FrameTextPendingDecodes() {
    return uint32_t(s_pending.size());
}
