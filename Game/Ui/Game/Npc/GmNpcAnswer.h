// What the dialogue window of non-player characters and gadgets decides
// without frames: the icon an answer in the dialogue's markup gets from its
// value, the picture of each icon kind, and the one answer a window sends
// (by the speaker's kind, the character's dialogue answer or the gadget's),
// with link answers that wait for the page prompt. Game thread only.
#pragma once

#include <cstdint>

// Speaker kinds.
enum : uint32_t {
    NPC_KIND_GADGET = 0,
    NPC_KIND_CHARACTER = 1,
};

// Icon kinds of answers that mean something to the window.
enum : uint32_t {
    NPC_ICON_BOTTOM_ROW = 12,  // a button of the bottom row, label only
    NPC_ICON_SKILL = 27,       // param: the skill shown
    NPC_ICON_LINK = 28,        // param: the URL id of the page
    NPC_ICONS = 29,
};

// The answer that closes the window and sends nothing.
constexpr uint32_t NPC_ANSWER_CLOSE = 128;

// The icon kind of a choice in the dialogue's markup.
uint32_t GmNpcMarkupIcon(uint32_t value);

// The picture of an icon kind: which list (none for 12, 27 and anything
// past 28) and the even image index; the odd one after it is the
// highlighted form.
enum class GmNpcIconList { NONE, LARGE, SMALL };
struct GmNpcIconPicture {
    GmNpcIconList list;
    uint32_t image;
};
GmNpcIconPicture GmNpcIconPictureOf(uint32_t icon);

// Where answers go; null restores the character client and the UI.
struct GmNpcSend {
    void (*dialogueAnswer)(uint32_t value);  // character: 0x3b
    void (*gadgetAnswer)(uint32_t value);    // gadget: 0x53
    void (*openUrl)(uint32_t urlId);         // asks the player first; answers with a broadcast
};
void GmNpcSetSend(const GmNpcSend* send);

// The answer of one dialogue window.
class GmNpcAnswer {
public:
    explicit GmNpcAnswer(uint32_t kind) : m_kind(kind) {}

    enum class Click { NOTHING, SENT, CLOSE, LINK };
    // An answer button was chosen.
    Click Choose(uint32_t icon, uint32_t value, uint32_t param);
    // Sends the value unless an answer went already (a bottom-row button).
    bool Send(uint32_t value);
    // A page prompt ended (declined or opened): a waiting link answer goes.
    void LinkEnded();

    bool Answered() const { return m_answered; }
    uint32_t PendingLink() const { return m_pendingLink; }

private:
    uint32_t m_kind;
    bool m_answered = false;
    uint32_t m_pendingLink = 0;
};
