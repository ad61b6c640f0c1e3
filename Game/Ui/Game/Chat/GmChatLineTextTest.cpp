// The chat log's processing of decoded lines: paragraph quoting on the
// heroes' channel, template links and where their scan stops, channels
// without links, and system texts left alone.
#include "Game/Ui/Game/Chat/GmChatLineText.h"

#include <gtest/gtest.h>

namespace {

// Codes "SK..." are skill templates, "EQ..." equipment ones; others none.
const GmChatLineServices kServices = {
    [](const std::u16string& code) -> uint32_t {
        // rfind with position 0 can match only at the start, so this is a prefix test that does
        // not search the rest of the code.
        return code.rfind(u"SK", 0) == 0 ? 0u : code.rfind(u"EQ", 0) == 0 ? 1u : 2u;
    },
    [](std::u16string* text) {
        // Five stars for five letters keep the run lengths right, and since the stars hold no new
        // match the loop ends.
        for (size_t at; (at = text->find(u"gloom")) != std::u16string::npos;)
            text->replace(at, 5, u"*****");
    },
    [](uint32_t type) -> std::u16string { return type ? u"Equipment: " : u"Skills: "; },
    [](uint32_t) -> uint32_t { return 4291611852u; },
};

// The three parts of a link share one id, here 2, the first a template gets. The colour is written
// in decimal, as the textColor stub returns it.
const std::u16string kLink2 = u"<a=2 color=@Quest>[Skills: </a><a=2 color=4291611852><quote=4>Mage</a>"
                              u"<a=2 color=@Quest>]</a>";

TEST(GmChatLineTextTest, LinesBecomeQuotedTextAndLinks) {
    struct Case {
        const char* what;
        uint32_t channel;
        std::u16string decoded, expected;
        size_t links;
    };
    // The numbers count UTF-16 units of the typed text. In the bad code case "[Mage;zz]" has 9,
    // the blank 1 and "[Tank;SKab]" 11, which makes the single run of 21; the valid second group
    // is not reached.
    const Case kCases[] = {
        {"a template on channel 0", 0, u"Ana: <quote>see [Mage;SKab] now", u"Ana: <quote=4>see " + kLink2 + u"<quote=4> now",
         1},
        {"a second group gets id 3", 0, u"<quote>[Mage;SKab][Tank;EQcd]",
         u"<quote=0>" + kLink2 + u"<quote=0><a=3 color=@Quest>[Equipment: </a><a=3 color=4291611852><quote=4>Tank</a>"
                                 u"<a=3 color=@Quest>]</a>",
         2},
        {"a bad code ends the scan", 0, u"<quote>[Mage;zz] [Tank;SKab]", u"<quote=21>[Mage;zz] [Tank;SKab]", 0},
        {"an empty name", 0, u"<quote>[;SKab]", u"<quote=7>[;SKab]", 0},
        {"an empty code", 0, u"<quote>[Mage;]", u"<quote=7>[Mage;]", 0},
        {"no closing bracket", 0, u"<quote>[Mage;SKab", u"<quote=10>[Mage;SKab", 0},
        {"channel 3 makes no links", 3, u"<quote>[Mage;SKab]", u"<quote=11>[Mage;SKab]", 0},
        {"channel 12 makes no links", 12, u"<quote>[Mage;SKab]", u"<quote=11>[Mage;SKab]", 0},
        {"paragraphs on the heroes' channel", 11, u"pre<quote>a<p>b", u"pre<quote=1>a<quote=1>b", 0},
        {"paragraphs elsewhere stay text", 0, u"<quote>a<p>b", u"<quote=5>a<p>b", 0},
        {"typed markup stays quoted", 0, u"<quote></a><quote=99>x", u"<quote=15></a><quote=99>x", 0},
        {"the whole quoted line is filtered", 0, u"<quote>a gloom day", u"<quote=11>a ***** day", 0},
        {"a system text is left alone", 0, u"The gloom lifts [Mage;SKab]", u"The gloom lifts [Mage;SKab]", 0},
    };
    // EXPECT lets the remaining cases run after a failure, and what names the one that failed.
    for (const Case& c : kCases) {
        const GmChatLineResult r = GmChatLineProcess(c.channel, c.decoded, kServices);
        EXPECT_EQ(r.text, c.expected) << c.what;
        EXPECT_EQ(r.links.size(), c.links) << c.what;
    }
}

// Only the name passes through the filter; the code has to stay as typed, since it is what a click
// on the link hands on.
TEST(GmChatLineTextTest, LinksKeepTheirCodeFilteredNameAndType) {
    const GmChatLineResult r = GmChatLineProcess(0, u"<quote>[gloom;EQ12] [Mage;SKab]", kServices);
    // ASSERT stops the test here, because the lines below index both links.
    ASSERT_EQ(r.links.size(), 2u);
    EXPECT_EQ(r.links[0], (GmChatTemplateLink{2, u"EQ12", u"*****", 1}));
    EXPECT_EQ(r.links[1], (GmChatTemplateLink{3, u"SKab", u"Mage", 0}));
}

}  // namespace
