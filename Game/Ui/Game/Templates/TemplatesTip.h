// The template list's two tooltip-style frames. TemplatesTipProc: the
// tooltip of a template entry, the template's summary in the tip form
// checked against a character (create parameter: TemplatesTipParam).
// TemplatesWaitProc: the empty tip box the list shows over itself while the
// store has not yet read the templates of its type (create parameter:
// TemplatesWaitParam). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

struct TemplatesTipParam {
    uint32_t templateId;
    uint32_t target;
};
struct TemplatesWaitParam {
    uint32_t type;
    uint32_t waitType;  // 0, the only kind
};
constexpr uint32_t TEMPLATES_TIP_CODE_SUMMARY = 0;

int32_t TemplatesTipProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t TemplatesWaitProc(const FrameMsgHdr& hdr, void* data, void* out);
