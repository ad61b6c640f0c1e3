// libFuzzer target for the web portal's XML reader: the input is a reply
// body, read as every portal reply is read (values, attributes, numbers,
// GUIDs and the game-account rows).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Game/Net/Cli/GcXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string_view value;
    uint8_t guid[16];
    int64_t number;
    for (const char* name : {"Session", "UserId", "AuthType", "Token", "KeyData"})
        if (XmlReplyValue(body, name, &value))
            XmlParseGuid(value, guid);
    XmlElement top;
    if (XmlFirstElement(body, &top)) {
        for (const char* name : {"code", "server", "module", "line"})
            if (XmlAttribute(top.attributes, name, &value))
                XmlNumber(value, &number);
        size_t pos = 0;
        XmlElement row;
        while (XmlNextElement(top.content, &pos, &row)) {
            size_t inner = 0;
            XmlElement field;
            while (XmlNextElement(row.content, &inner, &field)) {
            }
        }
    }
    return 0;
}
