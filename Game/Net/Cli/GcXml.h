// The small, strict XML reader of the web-portal replies, and the escaping of
// values put into request bodies. It knows elements, attributes and text, and
// nothing else (no entities, no CDATA, no namespaces): a reply is an element
// "Reply" whose children carry the values. Hostile input is bounded: bodies
// above XML_MAX_BYTES, nesting deeper than XML_MAX_DEPTH and names longer
// than XML_MAX_NAME are refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t XML_MAX_BYTES = 256 * 1024;
constexpr unsigned XML_MAX_DEPTH = 32;
constexpr size_t XML_MAX_NAME = 64;

struct XmlElement {
    std::string_view name;
    std::string_view attributes;  // the rest of the opening tag
    std::string_view content;     // empty for "<Name/>"
    bool empty = false;
};

// The next element at or after *pos (white space may precede it); *pos moves
// past it. False at the end of the text or when the element is malformed
// (unterminated tag, no matching close, nesting too deep).
bool XmlNextElement(std::string_view text, size_t* pos, XmlElement* out);
// The first element of the text.
bool XmlFirstElement(std::string_view text, XmlElement* out);
// The value of an attribute: quoted, or up to white space.
bool XmlAttribute(std::string_view attributes, std::string_view name, std::string_view* value);
// A whole value as a number in C notation (decimal, 0x hexadecimal, 0 octal),
// optionally negative; false with trailing characters or overflow.
bool XmlNumber(std::string_view text, int64_t* value);
// The values of the named children of the first element when it is "Reply"
// (any case); a child's name must match exactly; the last occurrence wins.
// Returns false when the body is not a reply.
bool XmlReplyValue(std::string_view body, std::string_view name, std::string_view* value);
// Escapes & < > " ' for a value put into a request body.
std::string XmlEscape(std::string_view text);
// A GUID text "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" into the 16-byte layout
// (first three fields little-endian); false unless the text is exactly that.
bool XmlParseGuid(std::string_view text, uint8_t out[16]);
