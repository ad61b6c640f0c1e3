// The developer dialogs (see UiDlgDev.h).
#include "Game/Ui/Controls/UiDlgDev.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiCtlTip.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

namespace {

// Maps each byte to one UTF-16 unit without decoding UTF-8. The cast to unsigned char matters
// where char is signed: byte 0xE9 becomes 0x00E9 instead of 0xFFE9. The text must not be null.
std::u16string Widen(const char* text) {
    std::u16string out;
    for (const char* p = text; *p; ++p)
        out.push_back(char16_t(static_cast<unsigned char>(*p)));
    return out;
}

// The buffer holds 255 characters and the terminator; vsnprintf cuts off anything longer. Long
// texts are therefore built from several calls, as DlgDevTextDescribe does.
std::u16string Format(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return Widen(buffer);
}

// A literal text as a coded one, for controls that take coded texts.
std::u16string Literal(const std::u16string& text) {
    return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, text.c_str())});
}

// Sound tuner -------------------------------------------------------------------

struct Category {
    const char16_t* name;
    // The last slider value, kept within kCategoryMin to kCategoryMax and set back to 0 each time
    // the dialog is created.
    int32_t level;
};
// The position in this table is the category index, which fixes the row and the child codes. If
// DLG_DEV_SOUND_CATEGORIES grows without a new entry here, the added elements have a null name.
Category s_categories[DLG_DEV_SOUND_CATEGORIES] = {
    {u"default", 0}, {u"fires", 0},   {u"watfall", 0}, {u"shrine", 0},  {u"skillb", 0},  {u"skills", 0},
    {u"skillw", 0},  {u"axehit", 0},  {u"hamhit", 0},  {u"swohit", 0},  {u"arrhit", 0},  {u"maghit", 0},
    {u"woosh", 0},   {u"plyvoc", 0},  {u"monvoc", 0},  {u"ambloop", 0}, {u"ambone", 0},  {u"feet", 0},
    {u"chamhit", 0}, {u"caxehit", 0}, {u"cmaghit", 0}, {u"carrhit", 0}, {u"speech", 0},
};

// May be null; ApplyRolloff then changes nothing outside the dialog.
DlgDevSoundRolloffFunc s_rolloffFunc = nullptr;
int32_t s_soundInstances = 0;

// One slider row bound to one field of DlgDevRolloff. Row i owns the child codes 3i to 3i + 2, so
// its slider is 3i + 1.
struct SettingRow {
    const char16_t* label;
    int32_t min, max;
    // A pointer to member, so the same table serves to read the field when the row is made and to
    // write it when the slider moves.
    int32_t DlgDevRolloff::*value;
};
// The order is tied to the slider codes that DlgDevSoundValueText switches on: reordering rows
// here without changing its cases would give values the wrong unit. FallOff is held in hundredths,
// so 300 means 3.00.
constexpr SettingRow kSettings[4] = {
    {u"FallOff", 0, 300, &DlgDevRolloff::falloff100},
    {u"MinDist", 0, 100, &DlgDevRolloff::minPercent},
    {u"MaxDist", 1, 1000, &DlgDevRolloff::maxPercent},
    {u"DefDist", 1, 500, &DlgDevRolloff::defaultDist},
};
constexpr int32_t kCategoryMin = -4000, kCategoryMax = 0;
// The 4 has to match the length of kSettings. The sum gives the height the dialog asks for.
constexpr uint32_t kSoundRows = 4 + 1 + DLG_DEV_SOUND_CATEGORIES;  // settings, distances, categories
// Fixed columns at the left and right; the slider takes the width between them.
constexpr float kLabelWidth = 90, kValueWidth = 70;

// The row (0 to 3 a setting, else 5 + category) a child code belongs to.
uint32_t RowOfCode(uint32_t code) {
    // Three codes make a row. Code 7 gives 7 / 3 = row 2, and DLG_DEV_SOUND_CODE_FIRST_CATEGORY +
    // 4 gives 5 + 4 / 3 = row 6, the second category.
    return code < DLG_DEV_SOUND_CODE_MIN_DIST_TEXT ? code / 3 : 5 + (code - DLG_DEV_SOUND_CODE_FIRST_CATEGORY) / 3;
}

// The column of a row's child: 0 the label, 1 the slider, 2 the value.
uint32_t ColumnOfCode(uint32_t code) {
    // Code 7 gives 7 % 3 = 1, a slider. The distance texts have no such column, so callers rule
    // them out with IsDistanceText first.
    return code < DLG_DEV_SOUND_CODE_MIN_DIST_TEXT ? code % 3 : (code - DLG_DEV_SOUND_CODE_FIRST_CATEGORY) % 3;
}

bool IsDistanceText(uint32_t code) {
    return code == DLG_DEV_SOUND_CODE_MIN_DIST_TEXT || code == DLG_DEV_SOUND_CODE_MAX_DIST_TEXT;
}

// Does nothing when the child does not exist, so a text has to be created before it can be set.
void SetText(FrameId frameId, uint32_t code, const std::u16string& text) {
    if (const FrameId child = FrameGetChild(frameId, code))
        CtlTextSetText(child, text.c_str());
}

// Creates label, slider and value text under three consecutive codes, the layout that RowOfCode,
// ColumnOfCode and OnSlider count on.
void MakeRow(FrameId frameId, uint32_t firstCode, const char16_t* label, int32_t min, int32_t max, int32_t value) {
    const FrameId text = FrameCreate(frameId, 0, firstCode, CtlTextProc, 0, nullptr);
    CtlTextSetText(text, label);
    const FrameId slider = FrameCreate(frameId, 0, firstCode + 1, UiCtlSliderProc, 0, nullptr);
    // The range goes in before the value, so that the value is set against the row's own limits.
    CtlSliderSetRange(slider, min, max);
    CtlSliderSetValue(slider, value);
    FrameCreate(frameId, 0, firstCode + 2, CtlTextProc, 0, nullptr);
    // The slider's code, not the text's, selects the unit: the row starting at 3 is formatted by
    // code 4, as a percentage.
    SetText(frameId, firstCode + 2, DlgDevSoundValueText(firstCode + 1, value));
}

// Both texts depend on the default distance as well as their own percentage, so they are refreshed
// together after any setting changes.
void UpdateDistances(FrameId frameId) {
    SetText(frameId, DLG_DEV_SOUND_CODE_MIN_DIST_TEXT, DlgDevSoundMinDistText(DlgDevSoundRolloff()));
    SetText(frameId, DLG_DEV_SOUND_CODE_MAX_DIST_TEXT, DlgDevSoundMaxDistText(DlgDevSoundRolloff()));
}

// Turns the stored integers into factors: the initial {100, 10, 100, 100} is passed on as 1.0,
// 0.1, 1.0 and 1200. It runs on slider changes, not when the dialog opens.
void ApplyRolloff() {
    const DlgDevRolloff& r = DlgDevSoundRolloff();
    if (s_rolloffFunc)
        s_rolloffFunc(float(r.falloff100) / 100, float(r.minPercent) / 100, float(r.maxPercent) / 100,
                      float(r.defaultDist) * 12);
}

// Stores the new value, refreshes the text beside the slider and, for a setting, the derived
// distances and the callback. A category change is just stored, to be read through
// DlgDevSoundCategoryLevel.
void OnSlider(FrameId frameId, uint32_t sliderCode, int32_t value) {
    if (sliderCode < DLG_DEV_SOUND_CODE_MIN_DIST_TEXT) {
        const SettingRow& row = kSettings[sliderCode / 3];
        // The member access row.value binds before the .* operator, so this writes the chosen
        // field of the shared settings, held within the row's limits.
        DlgDevSoundRolloff().*row.value = std::clamp(value, row.min, row.max);
    } else {
        // The slider of category k has the code first + 3k + 1, and the division drops the 1: an
        // offset of 7 gives category 2.
        s_categories[(sliderCode - DLG_DEV_SOUND_CODE_FIRST_CATEGORY) / 3].level =
            std::clamp(value, kCategoryMin, kCategoryMax);
    }
    SetText(frameId, sliderCode + 1, DlgDevSoundValueText(sliderCode, value));
    if (sliderCode < DLG_DEV_SOUND_CODE_MIN_DIST_TEXT) {
        UpdateDistances(frameId);
        ApplyRolloff();
    }
}

// Places children by their codes, so creation order does not matter. At a width of 400 the label
// spans 0 to 90, the slider 90 to 330 and the value 330 to 400.
void LayoutSound(FrameId frameId, float width) {
    for (FrameId child = FrameGetRelative(frameId, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(frameId, FRAME_REL_NEXT_CHILD, child)) {
        const uint32_t code = FrameGetChildCode(child);
        const float top = float(RowOfCode(code)) * DLG_DEV_SOUND_ROW_HEIGHT;
        float x = 0, w = kLabelWidth;
        if (IsDistanceText(code)) {
            w = width / 2;
            x = code == DLG_DEV_SOUND_CODE_MIN_DIST_TEXT ? 0 : w;
        } else if (ColumnOfCode(code) == 1) {
            x = kLabelWidth;
            w = width - kLabelWidth - kValueWidth;
        } else if (ColumnOfCode(code) == 2) {
            x = width - kValueWidth;
            w = kValueWidth;
        }
        // The rect gives the child its size at the origin; the move that follows puts it in place,
        // measured down from the top.
        FrameSetRect(child, {0, 0}, {w, DLG_DEV_SOUND_ROW_HEIGHT});
        FrameMoveToFromTop(child, x, top);
    }
}

// Text sampler ------------------------------------------------------------------

constexpr const char* kStyleNames[] = {"BODY",       "BODY_EMPHASIS", "BODY_DEEMPHASIS", "CONTROL",
                                       "CONTROL_DISABLED", "CONTROL_HIGHLIGHT", "TITLEBAR", "HEADER_1",
                                       "HEADER_2",   "BANNER_SUB",    "BANNER",          "CINECAPTION"};
// Indexed by the font number of a style, so the order must follow those numbers.
constexpr const char* kFontNames[] = {"BODY",     "BODY_EMPHASIS", "TITLEBAR",   "HEADER_1",
                                      "HEADER_2", "CINECAPTION",   "BANNER_SUB", "BANNER"};
// Entry i names bit i of the effect flags: Bold is 0x1, Shadow 0x10.
constexpr const char* kEffectNames[] = {"Bold",        "Hotkey",      "Inverse",   "Outline",  "Shadow",
                                        "Shadow Inverse", "Shadow Soft", "Strikeout", "Underline"};
// Each name serves both as the colour in the markup and as the visible text.
constexpr const char16_t* kColorNames[] = {u"@CinName",     u"@ItemCommon",  u"@ItemEnhance", u"@ItemUncommon",
                                           u"@ItemRare",    u"@ItemUnique",  u"@ItemDull",    u"@ItemBasic",
                                           u"@ItemBonus",   u"@ItemAssign",  u"@ItemCustom",  u"@ItemRestrict",
                                           u"@Label",       u"@Quest",       u"@Warning"};
constexpr uint32_t kSampleText = 41;
constexpr uint32_t kDescriptionColor = 0xFFC7F0FE;
constexpr uint32_t kColorNameStyle = 9;
constexpr uint32_t kDevTextDialogFlags = 0x59;

// Takes the array by reference so that N is its real length; an index past the end gives "?"
// instead of reading beyond the table.
template <size_t N>
const char* NameOf(const char* const (&names)[N], uint32_t index) {
    return index < N ? names[index] : "?";
}

// Gives 0 when the view is missing or reports no content, which both callers test for. The content
// is the frame list that DlgDevTextProc creates.
FrameId SamplerList(FrameId frameId) {
    const FrameId view = FrameGetChild(frameId, 0);
    FrameId content = 0;
    if (view)
        FrameSend(view, CTL_VIEW_MSG_GET_CONTENT, nullptr, &content);
    return content;
}

// Each style takes two list items, the sample at code 2 * style and its description right after:
// style 3 uses 6 and 7. The colour samples follow.
void FillSampler(FrameId list) {
    for (uint32_t style = 0; style < DLG_DEV_TEXT_STYLES; ++style) {
        const FrameId sample =
            CtlFrameListAddItem(list, 0x300, 2 * style, CtlTextProc, uintptr_t(TextEncodeId(kSampleText)));
        FrameSetTextStyle(sample, style);
        const FrameId description = CtlFrameListAddItem(list, 0x300, 2 * style + 1, CtlTextProc, 0);
        CtlTextSetColor(description, kDescriptionColor);
        CtlTextSetText(description,
                       DlgDevTextDescribe(style, FrameTextStyleGet(style), FrameTextStyleGetHeight(style)).c_str());
    }
    // Item codes stay unique only while this start lies beyond the last description, 2 *
    // DLG_DEV_TEXT_STYLES - 1.
    uint32_t code = DLG_DEV_TEXT_CODE_FIRST_COLOR;
    for (const char16_t* name : kColorNames) {
        const std::u16string markup = u"<c=" + std::u16string(name) + u">" + name + u"</c>";
        // The coded string is a temporary that lives until the end of this statement, so the
        // pointer must not be kept for later use.
        const FrameId item = CtlFrameListAddItem(list, 0x300, code++, CtlTextMlProc,
                                                 uintptr_t(Literal(markup).c_str()));
        FrameSetTextStyle(item, kColorNameStyle);
    }
}

}  // namespace

// The one copy of the settings, created on the first call. It is returned by mutable reference for
// OnSlider to write to, and it outlives the dialog, so reopening shows the last values.
DlgDevRolloff& DlgDevSoundRolloff() {
    // Fall-off 1, the distances at 10 % and 100 % of a default distance of 100.
    static DlgDevRolloff s_rolloff = {100, 10, 100, 100};
    return s_rolloff;
}

// The name is a string literal, so the caller must not free it. The index is checked by the
// assertion alone.
const char16_t* DlgDevSoundCategoryName(uint32_t category) {
    ASSERT(category < DLG_DEV_SOUND_CATEGORIES);
    return s_categories[category].name;
}

int32_t DlgDevSoundCategoryLevel(uint32_t category) {
    ASSERT(category < DLG_DEV_SOUND_CATEGORIES);
    return s_categories[category].level;
}

// Installing a function does not call it; it first hears the settings when one of the four setting
// sliders next changes. Null turns the reports off.
void DlgDevSoundSetRolloffFunc(DlgDevSoundRolloffFunc func) {
    s_rolloffFunc = func;
}

bool DlgDevSoundIsOpen() {
    return s_soundInstances != 0;
}

// The cases are the slider codes 3 * row + 1 of kSettings. A value of 150 reads "1.50" for code 1,
// "150%" for 4 and 7, and "150'" for 10. Category levels fall to the default, which keeps their
// minus sign.
std::u16string DlgDevSoundValueText(uint32_t sliderCode, int32_t value) {
    switch (sliderCode) {
    case 1:
        return Format("%.2f", double(value) / 100);
    case 4:
    case 7:
        return Format("%u%%", unsigned(value));
    case 10:
        return Format("%u'", unsigned(value));
    default:
        return Format("%d", value);
    }
}

// The conversion to double comes first, so fractions survive: a default distance of 33 at 10 %
// gives 3.30, where integer arithmetic would give 3.
std::u16string DlgDevSoundMinDistText(const DlgDevRolloff& r) {
    return Format("DefMinDist: %.2f'", double(r.defaultDist) * r.minPercent / 100);
}

std::u16string DlgDevSoundMaxDistText(const DlgDevRolloff& r) {
    return Format("DefMaxDist: %.2f'", double(r.defaultDist) * r.maxPercent / 100);
}

// Builds the rows on creation, then lives on slider notifications. Messages that a case does not
// answer by returning go on to the base procedure, which is UiCtlTipProc.
int32_t DlgDevSoundProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        auto* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->styles |= FRAME_STYLE_POPUP;
        *rec->baseProc = UiCtlTipProc;
        return 0;
    }
    case FRAME_MSG_CREATE: {
        ASSERTMSG(!s_soundInstances++, "!s_instance++");
        FrameSetTitle(frameId, Literal(u"DlgDevSound").c_str());
        const DlgDevRolloff& r = DlgDevSoundRolloff();
        // The sliders start from the stored settings, not from fixed defaults.
        for (uint32_t i = 0; i < 4; ++i)
            MakeRow(frameId, 3 * i, kSettings[i].label, kSettings[i].min, kSettings[i].max, r.*kSettings[i].value);
        for (uint32_t code : {DLG_DEV_SOUND_CODE_MIN_DIST_TEXT, DLG_DEV_SOUND_CODE_MAX_DIST_TEXT})
            FrameCreate(frameId, 0, code, CtlTextProc, 0, nullptr);
        // Has to follow the creation of the two texts, since SetText skips a missing child.
        UpdateDistances(frameId);
        for (uint32_t k = 0; k < DLG_DEV_SOUND_CATEGORIES; ++k) {
            // Unlike the settings, levels do not carry over: the stored level and the new slider
            // both start at 0 and so agree.
            s_categories[k].level = 0;
            MakeRow(frameId, DLG_DEV_SOUND_CODE_FIRST_CATEGORY + 3 * k, s_categories[k].name, kCategoryMin,
                    kCategoryMax, 0);
        }
        return 0;
    }
    case FRAME_MSG_DESTROY:
        ASSERTMSG(!--s_soundInstances, "!--s_instance");
        break;
    case FRAME_MSG_NOTIFY: {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        // Lets through changes of the slider column only. These are answered with 1 and do not
        // reach the base procedure; other notifications do.
        if (rec && rec->notifyId == CTL_SLIDER_NOTIFY_CHANGED && !IsDistanceText(rec->childCode) &&
            ColumnOfCode(rec->childCode) == 1) {
            OnSlider(frameId, rec->childCode, int32_t(rec->param));
            return 1;
        }
        break;
    }
    case FRAME_MSG_LAYOUT:
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
            LayoutSound(frameId, rec->clientWidth);
        break;
    case FRAME_MSG_MEASURE:
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired) {
            // The horizontal insets come off the width, so that the dialog together with them is
            // DLG_DEV_SOUND_WIDTH wide. The height counts the rows alone.
            float insets[4] = {};
            FrameGetInsets(frameId, insets);
            rec->desired[0] = DLG_DEV_SOUND_WIDTH - insets[0] - insets[2];
            rec->desired[1] = kSoundRows * DLG_DEV_SOUND_ROW_HEIGHT;
        }
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Builds the text in pieces because one Format call holds at most 255 characters. Style and font
// numbers without a name appear as "?" beside the number itself.
std::u16string DlgDevTextDescribe(uint32_t style, const FrameTextStyle& info, float height) {
    std::u16string text = Format("    * Style: %s (%d)\n    * Font: %s (%d)\n", NameOf(kStyleNames, style),
                                 int(style), NameOf(kFontNames, info.font), int(info.font));
    text += Format("    * Effects: %#x", info.flags);
    if (info.flags) {
        text += u" (";
        // Holds the bits not named yet. Flags 0x12 give "(Hotkey, Shadow)"; what remains after the
        // loop has no entry in the table.
        uint32_t left = info.flags;
        bool first = true;
        for (uint32_t bit = 0; bit < std::size(kEffectNames); ++bit) {
            if (!(left & (1u << bit)))
                continue;
            left &= ~(1u << bit);
            if (!first)
                text += u", ";
            text += Widen(kEffectNames[bit]);
            first = false;
        }
        // Unknown bits share a single question mark: 0x200 alone gives "(?)", and 0x201 gives
        // "(Bold, ?)".
        if (left)
            text += first ? u"?" : u", ?";
        text += u")";
    }
    text += u"\n";
    // The top byte is dropped: 0xFFC7F0FE is shown as 0xC7F0FE (199, 240, 254).
    const unsigned r = (info.color >> 16) & 0xFF, g = (info.color >> 8) & 0xFF, b = info.color & 0xFF;
    // Each component in two digits, so 0x0A0B0C does not read as 0xABC.
    text += Format("    * Color (RGB): 0x%02X%02X%02X (%u, %u, %u)\n", r, g, b, r, g, b);
    text += Format("    * Height: %.1f\n\n", double(height));
    return text;
}

int32_t DlgDevTextProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->styles |= FRAME_STYLE_POPUP;
        return 0;
    case FRAME_MSG_CREATE: {
        // The view gets child code 0, which is where SamplerList looks for it.
        const FrameId view = FrameCreate(frameId, FRAME_STYLE_FILL_PARENT, 0, UiCtlViewProc, 0, nullptr);
        const CtlViewCreateRec content = {0, CtlFrameListProc, 0};
        // The record is a local, and the content is asked for right afterwards, so the view has to
        // create it during this call.
        FrameSend(view, CTL_VIEW_MSG_CREATE_CONTENT, const_cast<CtlViewCreateRec*>(&content), nullptr);
        // Without a content frame the dialog still opens, just with no samples.
        if (const FrameId list = SamplerList(frameId))
            FillSampler(list);
        FrameSubclass(frameId, UiCtlDlgProc, kDevTextDialogFlags);
        FrameSetTitle(frameId, Literal(u"DlgDevText").c_str());
        return 0;
    }
    case FRAME_MSG_MEASURE:
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired) {
            // The dialog takes the size its list wants within the available space. With no list
            // the desired size stays as it came in, and the message is still answered with 1.
            if (const FrameId list = SamplerList(frameId)) {
                const MathVec2 size = FrameMeasure(list, {rec->availableWidth, rec->availableHeight});
                rec->desired[0] = size.x;
                rec->desired[1] = size.y;
            }
        }
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
