// The licence agreements by territory: the version a territory's players
// must have accepted and the file of its text in each text language.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t ACT_EULA_TERRITORIES = 7;
constexpr uint32_t ACT_EULA_LANGUAGES = 11;

struct ActEulaRow {
    uint32_t territory;
    uint32_t version;
    uint32_t fileIds[ACT_EULA_LANGUAGES];
};

// Null for a territory without a row.
const ActEulaRow* ActEulaGet(int32_t territory);

// A licence file's bytes as text: UTF-16 in either byte order after its
// byte-order mark (the mark is not part of the text), anything else one
// unit per byte. An odd last byte of UTF-16 is dropped.
std::u16string ActEulaDecode(const uint8_t* bytes, size_t size);
// The text's lines, split at CR, LF and CR LF; a last line break ends the
// last line and makes no empty one.
std::vector<std::u16string> ActEulaLines(const std::u16string& text);

// The licence agreement dialog "Eula": the territory's agreement in the
// player's language as a list of lines, Accept and Decline. Create
// parameter: the territory (below ACT_EULA_TERRITORIES). Notifies 7 with
// the version when accepted, 8 when declined; both buttons are disabled
// after either. Without a text Accept stays disabled.
int32_t ActDlgEulaProc(const FrameMsgHdr& hdr, void* data, void* out);
enum : uint32_t {
    ACT_DLG_EULA_CHILD_TITLE = 0,
    ACT_DLG_EULA_CHILD_TEXT = 1,
    ACT_DLG_EULA_CHILD_ACCEPT = 2,
    ACT_DLG_EULA_CHILD_DECLINE = 3,
};
