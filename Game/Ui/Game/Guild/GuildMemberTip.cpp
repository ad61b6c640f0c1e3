// The roster entry's tooltip (see GuildMemberTip.h).
#include "Game/Ui/Game/Guild/GuildMemberTip.h"

#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Game/Guild/GuildMemberOrder.h"
#include "Game/Ui/Game/Guild/GuildRosterModel.h"
#include "Game/Ui/Game/Guild/GuildTexts.h"

namespace {

// Builds the tooltip in two steps: each line is encoded as a text of its own, then the lines are
// appended to one buffer with breaks between them. The rank picks the form: an invited member or
// guest gets the invitation date and ends after the third name, while others go on to the note and
// online state. The current tick affects only the last-seen time.
constexpr uint32_t kTextLiteral = 8, kTextKeyName = 559, kTextInvitedOn = 553, kTextJoinedOn = 554,
                   kTextThirdName = 555, kTextSeen = 38395, kTextState = 557, kTextLineBreak = 2;
constexpr uint32_t kRankInvited = 1, kRankGuest = 2;

// Copies the characters so that a line does not depend on how long the encoder's result lives;
// null becomes an empty string.
std::u16string Copy(TextCodedString coded) {
    return coded ? std::u16string(coded) : std::u16string();
}

}  // namespace

std::vector<std::u16string> GuildMemberTipLines(const GuildMember& m, uint32_t nowMs) {
    std::vector<std::u16string> lines;
    lines.push_back(Copy(TextEncode(kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, m.displayName)})));
    // The comparison is exact, so names that differ only in case still show both lines.
    if (GuildNameCompare(m.memberName, m.displayName) != 0)
        lines.push_back(Copy(TextEncode(kTextKeyName, {TextParam::Str(TEXT_PARAM_LITERAL1, m.memberName)})));
    const bool visitor = m.rank == kRankInvited || m.rank == kRankGuest;
    lines.push_back(Copy(TextEncode(visitor ? kTextInvitedOn : kTextJoinedOn,
                                    {TextParam::Coded(TEXT_PARAM_CODED1, GuildDateText(m.memberValue2))})));
    lines.push_back(Copy(TextEncode(kTextThirdName, {TextParam::Str(TEXT_PARAM_LITERAL1, m.memberText)})));
    if (visitor)
        return lines;
    // The note is the server's coded text; one that is not valid is left out.
    if (m.memberNote[0] && TextValidateCoded(m.memberNote))
        lines.push_back(m.memberNote);
    const TextCodedString state = TextEncodeId(GuildRosterStatusText(m.memberStatus));
    // Zero minutes mean that no time was reported, so the state then stands alone; otherwise the
    // time follows it as the second coded parameter.
    if (m.memberValue1)
        lines.push_back(Copy(TextEncode(
            kTextSeen, {TextParam::Coded(TEXT_PARAM_CODED1, state),
                        TextParam::Coded(TEXT_PARAM_CODED1 + 1,
                                         GuildLastSeenText(GuildMemberLastSeen(nowMs, m.updateTime, m.memberValue1)))})));
    else
        lines.push_back(Copy(TextEncode(kTextState, {TextParam::Coded(TEXT_PARAM_CODED1, state)})));
    return lines;
}

std::u16string GuildMemberTipText(const GuildMember& m, uint32_t nowMs) {
    TextBuffer buffer;
    TextCodedString text = nullptr;
    for (const std::u16string& line : GuildMemberTipLines(m, nowMs)) {
        // The text is null until the first line is in, so breaks fall only between lines.
        if (text)
            TextAppendIdTo(&buffer, kTextLineBreak);
        // Keeps the pointer from the latest append, which covers everything appended so far.
        text = TextAppendCodedTo(&buffer, line.c_str());
    }
    // Copied before the return, as the buffer ends with this function.
    return Copy(text);
}
