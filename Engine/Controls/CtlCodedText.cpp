/*
 * Keeps a control's text in one buffer and asks the decoder for the shown form of a coded text.
 * After a decode the buffer holds the coded text, a zero, the display text and a zero, with
 * m_shown at the display text: coded "ab" and display "Go" give 6 units and m_shown 3. A plain
 * text has m_shown 0.
 */
#include "Engine/Controls/CtlCodedText.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Frame/FrameText.h"

namespace {

size_t Length(const char16_t* text, size_t limit) {
    size_t n = 0;
    while (n < limit && text[n])
        ++n;
    return n;
}

}  // namespace

void CtlCodedText::SetCoded(FrameId frameId, const char16_t* coded, uint32_t cookie) {
    ASSERTMSG(coded, "codedText");
    const size_t n = Length(coded, size_t(-1));
    m_units.assign(coded, coded + n);
    m_units.push_back(0);
    // Set with the cookie before the request, since OnDecoded may run inside StartDecode and
    // checks both.
    m_shown = DECODE_PENDING;
    m_cookie = cookie;
    StartDecode(frameId, cookie);
}

void CtlCodedText::SetPlain(const char16_t* text, uint32_t maxUnits) {
    ASSERTMSG(text, "text");
    const size_t n = Length(text, maxUnits);
    m_units.assign(text, text + n);
    m_units.push_back(0);
    m_shown = 0;
}

void CtlCodedText::Clear() {
    m_units.clear();
    m_shown = DECODE_PENDING;
}

void CtlCodedText::StartDecode(FrameId frameId, uint32_t cookie) {
    // The decode may arrive inside FrameDecodeText and append to the buffer,
    // so the request reads a copy of the coded text.
    const std::vector<char16_t> coded(m_units);
    FrameDecodeText(frameId, reinterpret_cast<TextCodedString>(coded.data()), cookie);
}

bool CtlCodedText::OnDecoded(uint32_t cookie, const char16_t* text) {
    if (m_shown != DECODE_PENDING || m_units.empty() || cookie != m_cookie || !text)
        return false;
    // The display text will begin where the buffer ends now, just past the zero of the coded text.
    m_shown = int32_t(m_units.size());
    m_units.insert(m_units.end(), text, text + Length(text, size_t(-1)));
    m_units.push_back(0);
    return true;
}

bool CtlCodedText::Reload(FrameId frameId, uint32_t cookie) {
    if (m_units.empty() || m_shown == 0)
        return false;
    if (m_shown != DECODE_PENDING) {
        // Cuts off the display text but keeps the coded text with its zero, ready to be sent
        // again.
        m_units.resize(size_t(m_shown));
        m_shown = DECODE_PENDING;
    }
    m_cookie = cookie;
    StartDecode(frameId, cookie);
    return true;
}

const char16_t* CtlCodedText::Shown() const {
    if (m_units.empty() || m_shown == DECODE_PENDING)
        return nullptr;
    return m_units.data() + m_shown;
}

uint32_t CtlCodedText::ShownLength() const {
    const char16_t* shown = Shown();
    // The last unit is the closing zero: 6 units with m_shown 3 leave a length of 2.
    return shown ? uint32_t(m_units.size() - size_t(m_shown) - 1) : 0;
}
