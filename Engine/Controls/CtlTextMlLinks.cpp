/*
 * Runs the markup walk with a callback that places nothing and appends the runs inside a link to a
 * vector passed through ctl, so the list follows the same tag rules as any other walk.
 */
#include "Engine/Controls/CtlTextMlLinks.h"

namespace {

// Places nothing, so every run counts as consumed whatever the rect.
void CollectSnippet(const CtlTextMl::MarkupState& state, const MathRect&, MathVec2*, MathRect*, uint32_t* count,
                    const char16_t* text, void* ctl) {
    if (state.inAnchor)
        static_cast<std::vector<CtlTextMlLinkText>*>(ctl)->push_back({state.anchorId, {text, *count}});
}

}  // namespace

std::vector<CtlTextMlLinkText> CtlTextMlCollectLinks(const CtlTextMl::MarkupState& baseState, float baseHeight,
                                                     const char16_t* text, bool logErrors) {
    // The walk writes here through args.ctl, so the vector must outlive Markup().
    std::vector<CtlTextMlLinkText> links;
    CtlTextMl::MarkupArgs args = {};
    args.baseState = &baseState;
    args.baseHeight = baseHeight;
    args.rect = {0, 0, 0, 0};
    args.text = text;
    args.snippetFunc = CollectSnippet;
    args.ctl = &links;
    args.logErrors = logErrors;
    CtlTextMl::Markup(args);
    return links;
}
