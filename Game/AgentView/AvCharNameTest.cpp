// The name a character view labels its agent with: which text the name goes
// through (a case table over player, own, substitute name, dead, tag,
// outpost and the guild's standing), and the coded text each gives: the
// name as the first parameter, the tag as the second; no name, no label.
#include "Game/AgentView/AvCharName.h"

#include <gtest/gtest.h>

#include "Engine/Text/TextTestUtil.h"

#include <string>

namespace {

TEST(AvCharNameTest, TheTextIdFollowsTheRules) {
    struct Case {
        const char* what;
        AvCharNameFacts f;
        uint32_t text;
    };
    AvCharNameFacts player;
    player.player = true;
    player.tagKnown = true;
    auto with = [](AvCharNameFacts f, auto set) {
        set(f);
        return f;
    };
    const Case cases[] = {
        {"a non-player alive: the name", {}, 0},
        {"a non-player shown dead: 2027", with(AvCharNameFacts{}, [](auto& f) { f.dead = true; }), 2027},
        {"a player without a known tag: the name", with(player, [](auto& f) { f.tagKnown = false; }), 0},
        {"a dead player keeps the player's text", with(player, [](auto& f) { f.dead = true; }), 2067},
        {"a player with a tag: 2067", player, 2067},
        {"the own guild outside outposts: 2067", with(player, [](auto& f) { f.ownGuild = true; }), 2067},
        {"the own guild on an outpost: 2068",
         with(player, [](auto& f) { f.ownGuild = f.outpost = true; }), 2068},
        {"an ally on an outpost: 32577", with(player, [](auto& f) { f.allyGuild = f.outpost = true; }), 32577},
        {"an ally outside outposts: 2067", with(player, [](auto& f) { f.allyGuild = true; }), 2067},
        {"the own guild before an ally on an outpost",
         with(player, [](auto& f) { f.ownGuild = f.allyGuild = f.outpost = true; }), 2068},
        {"any other guild on an outpost: 2067", with(player, [](auto& f) { f.outpost = true; }), 2067},
        {"the own character with a substitute name: the name",
         with(player, [](auto& f) { f.own = f.ownOverride = true; }), 0},
        {"the own character without one: tagged", with(player, [](auto& f) { f.own = true; }), 2067},
        {"a substitute name is the own character's only",
         with(player, [](auto& f) { f.ownOverride = true; }), 2067},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AvCharNameTextId(c.f), c.text) << c.what;
}

TEST(AvCharNameTest, TheCodedTextCarriesTheNameAndTheTag) {
    TextTestContext context;
    const std::u16string name = TextWords(TextEncode(1, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Grey Wolf")}));
    AvCharNameFacts wolf;
    // The name alone is the character client's own text.
    EXPECT_EQ(AvCharDisplayName(name.c_str(), nullptr, wolf), name.c_str());
    wolf.dead = true;
    EXPECT_EQ(TextWords(AvCharDisplayName(name.c_str(), nullptr, wolf)),
              TextWords(TextEncode(2027, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str())})));
    AvCharNameFacts player;
    player.player = player.tagKnown = true;
    EXPECT_EQ(TextWords(AvCharDisplayName(name.c_str(), u"FEN", player)),
              TextWords(TextEncode(2067, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str()),
                                          TextParam::Str(TEXT_PARAM_LITERAL1 + 1, u"FEN")})));
    player.outpost = player.ownGuild = true;
    const std::u16string own = TextWords(AvCharDisplayName(name.c_str(), u"FEN", player));
    EXPECT_EQ(own, TextWords(TextEncode(2068, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str()),
                                               TextParam::Str(TEXT_PARAM_LITERAL1 + 1, u"FEN")})));
    EXPECT_TRUE(TextValidateCoded(own.c_str()));
    // A tag as a hostile server may send it, with control characters and the
    // text system's own markers in it, still gives a valid coded text.
    const std::u16string hostile = TextWords(AvCharDisplayName(name.c_str(), u"F\x05[N]\x01", player));
    EXPECT_TRUE(TextValidateCoded(hostile.c_str()));
    // No name, no label, whatever the facts.
    EXPECT_EQ(AvCharDisplayName(nullptr, u"FEN", player), nullptr);
    EXPECT_EQ(AvCharDisplayName(u"", u"FEN", player), nullptr);
}

}  // namespace
