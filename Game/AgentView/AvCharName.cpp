// The name a character view labels its agent with (see AvCharName.h).
#include "Game/AgentView/AvCharName.h"

uint32_t AvCharNameTextId(const AvCharNameFacts& f) {
    if (f.player) {
        if (!f.tagKnown || (f.own && f.ownOverride))
            return 0;
        if (f.outpost && f.ownGuild)
            return AV_CHAR_TEXT_OWN_GUILD_TAG;
        if (f.outpost && f.allyGuild)
            return AV_CHAR_TEXT_ALLY_GUILD_TAG;
        return AV_CHAR_TEXT_GUILD_TAG;
    }
    return f.dead ? uint32_t(AV_CHAR_TEXT_DEAD_NAME) : 0u;
}

TextCodedString AvCharDisplayName(TextCodedString name, const char16_t* tag, const AvCharNameFacts& facts) {
    if (!name || !name[0])
        return nullptr;
    const uint32_t text = AvCharNameTextId(facts);
    if (text == AV_CHAR_TEXT_DEAD_NAME)
        return TextEncode(text, {TextParam::Coded(TEXT_PARAM_CODED1, name)});
    if (text && tag)
        return TextEncode(text, {TextParam::Coded(TEXT_PARAM_CODED1, name), TextParam::Str(TEXT_PARAM_LITERAL1 + 1, tag)});
    return name;
}
