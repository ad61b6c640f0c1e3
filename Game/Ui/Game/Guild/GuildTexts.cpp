// Text helpers of the guild pages (see GuildTexts.h).
#include "Game/Ui/Game/Guild/GuildTexts.h"

#include "Base/Os/OsDate.h"
#include "Engine/Controls/CtlText.h"
#include "Game/Const/ConstTime.h"
#include "Game/Ui/UiConstText.h"

// Prepares guild texts for the pages; a null coded text stands for none, and is shown through the
// plain text setter as a blank line.
void GuildSetTextOrNone(FrameId text, TextCodedString coded) {
    if (coded)
        CtlTextSetCodedText(text, coded);
    else
        CtlTextSetText(text, u"");
}

TextCodedString GuildDateText(uint32_t packedTime) {
    ConstCodedText date;
    ConstTimeFormatDate(OsPackedTimeToFileTime(packedTime), false, &date);
    return UiConstTextEncode(date);
}

TextCodedString GuildLastSeenText(const TimeDuration& duration) {
    constexpr uint32_t kTextOffline = 493;
    ConstCodedText text;
    // A failed format means there is no unit to print, so the partly filled text is never encoded.
    if (!ConstTimeFormatUnit({duration.unit, duration.count}, &text))
        return TextEncodeId(kTextOffline);
    return UiConstTextEncode(text);
}
