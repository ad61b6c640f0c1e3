// Texts the pre-game road shows that are plain UTF-16 files rather than
// string files: the licence agreements (one file per text language that has
// its own, the rest read the shared one) and the server profile the realm's
// authentication server hands out as file 10 (the message of the day's
// sections and the chat filter). Each is written from a readable UTF-8
// source in the checkout as UTF-16 little-endian text led by its byte-order
// mark, lines ended with CR LF, which is what the client's readers take.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The server profile's own file id in the content archive. The client never
// asks the file server for it: the realm's authentication server reads it
// from the archive and sends it in its profile transfer, after which the
// client keeps it as its file 10.
constexpr uint32_t CONTENT_SERVER_PROFILE_FILE_ID = 0x100002;
constexpr const char* CONTENT_SERVER_PROFILE_SOURCE = "Content/Server/Profile.ini";

struct ContentServerText {
    uint32_t fileId;
    const char* source;  // from the checkout
};
// The licence texts by the file ids of the client's licence table (the
// shared text, then French, German and Spanish), and the server profile.
constexpr unsigned CONTENT_SERVER_TEXTS = 5;
extern const ContentServerText kContentServerTexts[CONTENT_SERVER_TEXTS];

// The source (UTF-8, LF or CR LF line ends) as the UTF-16 file. False with a
// reason when the source is not UTF-8, holds a NUL or is empty.
bool ContentMakeServerText(const std::string& source, std::vector<uint8_t>* bytes, std::string* error);
