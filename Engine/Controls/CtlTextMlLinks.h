// The links of a markup text without laying it out: each run inside a link
// as {link id, text}, in text order. The markup-text control reports this
// list to its parent when it only collects links.
#pragma once

#include "Engine/Controls/CtlTextMl.h"

#include <string>
#include <vector>

struct CtlTextMlLinkText {
    int32_t linkId;
    std::u16string text;

    bool operator==(const CtlTextMlLinkText&) const = default;
};

std::vector<CtlTextMlLinkText> CtlTextMlCollectLinks(const CtlTextMl::MarkupState& baseState, float baseHeight,
                                                     const char16_t* text, bool logErrors);
