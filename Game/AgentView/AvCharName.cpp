// The name a character view labels its agent with (see AvCharName.h).
#include "Game/AgentView/AvCharName.h"

namespace {

// Room for a guild tag (the wire carries at most a few characters).
constexpr unsigned kTagUnits = 32;

}  // namespace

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
    if (text && tag) {
        // The tag is the server's: cut to a bounded copy and cleaned of what
        // a literal parameter may not carry, as every server name is.
        char16_t clean[kTagUnits];
        unsigned n = 0;
        while (n + 1 < kTagUnits && tag[n])
            clean[n] = tag[n], ++n;
        clean[n] = 0;
        TextCleanLiteral(clean);
        return TextEncode(text,
                          {TextParam::Coded(TEXT_PARAM_CODED1, name), TextParam::Str(TEXT_PARAM_LITERAL1 + 1, clean)});
    }
    return name;
}
