// Frame layout rules.
#include "Engine/Frame/FrameObj.h"

void FrameLayoutDestroyRules(Frame* frame) {
    frame->layoutRules.Clear();
}
