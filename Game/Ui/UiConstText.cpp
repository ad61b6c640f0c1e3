// One adapter between the constant tables' coded-text records and the text
// system's encoder, so that every window shows a key name or a date the
// same way.
#include "Game/Ui/UiConstText.h"

TextCodedString UiConstTextEncode(const ConstCodedText& text) {
    TextParam params[CONST_CODED_TEXT_PARAMS];
    const unsigned count = text.paramCount < CONST_CODED_TEXT_PARAMS ? text.paramCount : CONST_CODED_TEXT_PARAMS;
    for (unsigned i = 0; i < count; ++i) {
        const ConstCodedParam& p = text.params[i];
        if (p.kind >= CONST_TEXT_PARAM_CODED1)
            params[i] = TextParam::Coded(p.kind, TextEncodeId(p.number));
        else if (p.kind >= CONST_TEXT_PARAM_LITERAL1)
            params[i] = TextParam::Str(p.kind, p.literal);
        else
            params[i] = TextParam::Num(p.kind, p.number);
    }
    // The encoder takes its parameters as a list written out at the call.
    switch (count) {
        case 0:
            return TextEncodeId(text.textId);
        case 1:
            return TextEncode(text.textId, {params[0]});
        case 2:
            return TextEncode(text.textId, {params[0], params[1]});
        case 3:
            return TextEncode(text.textId, {params[0], params[1], params[2]});
        default:
            return TextEncode(text.textId, {params[0], params[1], params[2], params[3]});
    }
}
