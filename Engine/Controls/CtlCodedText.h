// The text of a control that shows either a coded text, decoded in the
// current language, or a plain text. The coded text is kept so it can be
// decoded again after a language change; the display text follows it in
// the same buffer.
//
// Decodes arrive asynchronously and in any order. A decoded text is taken
// only while one is awaited and only from the latest request: a text set
// since (coded or plain) or a later reload makes every older decode stale,
// so a control never shows an older text or the former language over the
// newest. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <vector>

class CtlCodedText {
public:
    static constexpr int32_t DECODE_PENDING = -1;

    // Copies the coded text and starts its decode with the cookie (the
    // decode may arrive before this returns).
    void SetCoded(FrameId frameId, const char16_t* coded, uint32_t cookie);
    // A plain text with at most maxUnits units (fewer when it ends sooner);
    // any decode still on its way is stale from now on.
    void SetPlain(const char16_t* text, uint32_t maxUnits = 0xFFFFFFFF);
    void Clear();
    // FRAME_MSG_TEXT_DECODED: true when the text was taken.
    bool OnDecoded(uint32_t cookie, const char16_t* text);
    // FRAME_MSG_TEXT_RELOAD: a coded text drops its display text and is
    // decoded again with the cookie; true when a decode started.
    bool Reload(FrameId frameId, uint32_t cookie);

    bool IsEmpty() const { return m_units.empty(); }
    bool IsPlain() const { return !m_units.empty() && m_shown == 0; }
    bool IsCoded() const { return !m_units.empty() && m_shown != 0; }
    bool IsAwaiting() const { return m_shown == DECODE_PENDING; }
    // The shown text, or null while none (empty buffer or a decode awaited).
    const char16_t* Shown() const;
    uint32_t ShownLength() const;
    // The coded text (a plain text for a plain buffer), or null when empty.
    const char16_t* Coded() const { return m_units.empty() ? nullptr : m_units.data(); }
    int32_t ShownStart() const { return m_shown; }
    uint32_t LatestCookie() const { return m_cookie; }

private:
    void StartDecode(FrameId frameId, uint32_t cookie);

    std::vector<char16_t> m_units;   // coded text and zero, then the display text and zero
    int32_t m_shown = DECODE_PENDING;  // start of the display text; 0 for a plain text
    uint32_t m_cookie = 0;           // of the latest decode request
};
