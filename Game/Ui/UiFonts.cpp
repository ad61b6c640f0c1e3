/*
 * Feeds the constant font and text style tables to the frame system, and passes requests for files
 * on to the download front end. The character ranges are copied once and shared by all fonts;
 * table entries that are absent are skipped.
 */
#include "Game/Ui/UiFonts.h"

#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Const/ConstText.h"
#include "Game/Download/Download.h"

bool UiFontsDownload(uint32_t fileId) {
    if (!DownloadIsEnabled())
        return false;
    // True means that the request was made, not that the file has arrived, so a caller such as
    // UiForms goes on polling for it.
    DownloadRequestFiles(1, &fileId, DOWNLOAD_FLAG_HIGH_PRIORITY);
    return true;
}

void UiFontsRegister() {
    const ConstFontCharRange* charRanges = ConstFontGetCharRanges();
    FrameFontRange ranges[CONST_FONT_FILES];
    for (unsigned i = 0; i < CONST_FONT_FILES; ++i)
        ranges[i] = {charRanges[i].first, charRanges[i].last};
    for (unsigned index = 0; index < CONST_FONTS; ++index) {
        const ConstFontData* font = ConstFontGetData(index);
        if (!font || !font->size2)
            continue;
        const int32_t extents[2] = {int32_t(font->size), int32_t(font->size2)};
        FrameFontRegister(font->fontSet, font->level, font->slot, font->flag, extents, CONST_FONT_FILES,
                          font->fileId, ranges, font->extra);
    }
    for (unsigned index = 0; index < CONST_TEXT_STYLES; ++index) {
        const ConstTextStyle* style = ConstTxtStyleGetData(index);
        if (!style)
            continue;
        // Alpha is fixed at opaque: 0xF0 in all three channels gives 0xFFF0F0F0.
        const uint32_t color = 0xFF000000u | (style->red << 16) | (style->green << 8) | style->blue;
        FrameTextStyleRegister(style->styleId, style->fontSlot, style->flags, color, style->name);
    }
}
