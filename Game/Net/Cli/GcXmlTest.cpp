// The portal's XML reader: values, attributes, numbers, GUIDs, nesting and
// hostile bodies.
#include "Game/Net/Cli/GcXml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The rows differ in one rule each: the root may be "reply" but not "Replies", a child's case must
// match, an empty element counts as found, and a Session nested in another child is passed over.
TEST(GcXml, ReplyValuesTakeTheLastOccurrenceAndExactNames) {
    struct Case {
        const char* body;
        const char* name;
        bool found;
        const char* value;
    };
    const Case cases[] = {
        {"<Reply><Session>S1</Session></Reply>", "Session", true, "S1"},
        {"<?xml version=\"1.0\"?>\n<reply>\n\t<Session>S2</Session>\n</reply>\n", "Session", true, "S2"},
        {"<Reply><Token>a</Token><Token>b</Token></Reply>", "Token", true, "b"},
        {"<Reply><session>S1</session></Reply>", "Session", false, ""},
        {"<Replies><Session>S1</Session></Replies>", "Session", false, ""},
        {"<Reply><Session/></Reply>", "Session", true, ""},
        {"<Reply><Session>S1</Session>", "Session", false, ""},  // no closing tag
        {"", "Session", false, ""},
        {"text", "Session", false, ""},
        {"<Reply><A><Session>in</Session></A><Session>out</Session></Reply>", "Session", true, "out"},
        {"<Reply><A><A></A></A><B>x</B></Reply>", "B", true, "x"},  // same-named nesting
    };
    for (const Case& c : cases) {
        // Adds the body to a failure message, as the rows share the same checks.
        SCOPED_TRACE(c.body);
        std::string_view value;
        EXPECT_EQ(XmlReplyValue(c.body, c.name, &value), c.found);
        // XmlReplyValue leaves value alone when nothing is found, so there is nothing to compare
        // then.
        if (c.found) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(GcXml, AttributesAndCNumbers) {
    XmlElement element;
    // Mixes quoted and unquoted values, with the self-closing slash right behind the last one.
    ASSERT_TRUE(XmlFirstElement("<Error code=\"0x10\" server=\"3\" module=7 line=\"0170\"/>", &element));
    EXPECT_EQ(element.name, "Error");
    EXPECT_TRUE(element.empty);
    std::string_view value;
    int64_t number;
    ASSERT_TRUE(XmlAttribute(element.attributes, "code", &value));
    ASSERT_TRUE(XmlNumber(value, &number));
    EXPECT_EQ(number, 16);
    ASSERT_TRUE(XmlAttribute(element.attributes, "module", &value));
    EXPECT_EQ(value, "7");
    ASSERT_TRUE(XmlAttribute(element.attributes, "line", &value));
    ASSERT_TRUE(XmlNumber(value, &number));
    EXPECT_EQ(number, 120);  // octal
    // All four pairs are read before the search gives up.
    EXPECT_FALSE(XmlAttribute(element.attributes, "missing", &value));
    // "", "0x" and "-" have no digits left, "12x" holds a character that is no digit, "09" has a
    // digit outside base 8, and the twenty nines pass the upper limit.
    for (const char* bad : {"", "12x", "0x", "09", "99999999999999999999", "-"})
        EXPECT_FALSE(XmlNumber(bad, &number)) << bad;
    EXPECT_TRUE(XmlNumber("-5", &number));
    EXPECT_EQ(number, -5);
}

TEST(GcXml, GuidTextIsStrictAndStoredInTheStandardLayout) {
    uint8_t guid[16];
    ASSERT_TRUE(XmlParseGuid("00112233-4455-6677-8899-AABBCCDDEEFF", guid));
    // The first three fields are reversed byte by byte, while the last eight bytes keep the order
    // of the text.
    const uint8_t expected[16] = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                  0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(0, memcmp(guid, expected, 16));
    // Three of these have the wrong length. The others have 36 characters and the four dashes in
    // place, and fail on a 'G', on the 'x' of a prefix, and on an extra dash inside the last
    // field.
    for (const char* bad : {"00112233445566778899AABBCCDDEEFF", "00112233-4455-6677-8899-AABBCCDDEEF",
                            "00112233-4455-6677-8899-AABBCCDDEEFG", "{00112233-4455-6677-8899-AABBCCDDEEFF}",
                            "0x112233-4455-6677-8899-AABBCCDDEEFF", "00112233-4455-6677-8899-AABBCCDDEE-F"})
        EXPECT_FALSE(XmlParseGuid(bad, guid)) << bad;
}

TEST(GcXml, HostileBodiesAreRefusedWithoutCrashing) {
    std::string deep;
    // Makes 37 levels, each properly closed, so only the depth limit can refuse the text; it does
    // so at the 33rd opening tag.
    for (unsigned i = 0; i < XML_MAX_DEPTH + 5; ++i)
        deep += "<A>";
    for (unsigned i = 0; i < XML_MAX_DEPTH + 5; ++i)
        deep += "</A>";
    XmlElement element;
    EXPECT_FALSE(XmlFirstElement(deep, &element));
    // One character over the name limit and otherwise well formed.
    const std::string longName = "<" + std::string(XML_MAX_NAME + 1, 'n') + "/>";
    EXPECT_FALSE(XmlFirstElement(longName, &element));
    // The two tags add 15 bytes to a filling that already has the full permitted size.
    std::string huge = "<Reply>" + std::string(XML_MAX_BYTES, ' ') + "</Reply>";
    EXPECT_FALSE(XmlFirstElement(huge, &element));
    EXPECT_FALSE(XmlFirstElement("<Reply", &element));
    EXPECT_FALSE(XmlFirstElement("</Reply>", &element));
}

// Bodies of the largest size built to make a reader look at the whole rest
// of the text for every '<': each is answered (refused) after one pass. A
// quadratic reader takes tens of seconds over these.
TEST(GcXml, HostileBodiesOfTheLargestSizeAreReadInOnePass) {
    // The 64 bytes left free make room for the surrounding tags. Without them the size check would
    // answer first and the scan would not be exercised.
    const size_t n = XML_MAX_BYTES - 64;
    std::string repeated;
    for (size_t i = 0; i + 2 <= n; i += 2)
        repeated += "<a";
    // Every body contains a tag that another '<' or the end of the text cuts off before its '>',
    // so ReadTag refuses it.
    const std::string bodies[] = {
        std::string(XML_MAX_BYTES, '<'),
        "<Reply>" + std::string(n, '<') + "</Reply>",
        "<Reply>" + std::string(n, '<'),
        "<Reply>" + repeated + ">",
        "<Reply>" + repeated,
        "<Reply><A " + std::string(n, 'x'),
        "<Reply><A>" + std::string(n / 4, '<') + std::string(n / 2, 'y'),
    };
    for (const std::string& body : bodies) {
        std::string_view value;
        EXPECT_FALSE(XmlReplyValue(body, "Session", &value)) << body.substr(0, 16);
    }
    // A bare '<' anywhere in the reply spoils it, as in any XML.
    std::string_view value;
    // The name "y" stops at the '<' of "</A>", and a '<' found before any '>' refuses the tag.
    EXPECT_FALSE(XmlReplyValue("<Reply><A>x<y</A><Session>S</Session></Reply>", "Session", &value));
    // The complete Session does not help: the search for the end of Reply meets "< ", a tag
    // without a name, before any child is read.
    EXPECT_FALSE(XmlReplyValue("<Reply><Session>S</Session>< </Reply>", "Session", &value));
    // The escaped "&lt;" holds no bare '<', and the comment is skipped as a tag.
    EXPECT_TRUE(XmlReplyValue("<Reply><A>x&lt;y</A><!-- note --><Session>S</Session></Reply>", "Session", &value));
    EXPECT_EQ(value, "S");
}

TEST(GcXml, EscapedValuesCannotChangeTheRequest) {
    // Covers the five replaced characters at once; the line after it shows that other text passes
    // unchanged.
    EXPECT_EQ(XmlEscape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
    EXPECT_EQ(XmlEscape("plain"), "plain");
}
