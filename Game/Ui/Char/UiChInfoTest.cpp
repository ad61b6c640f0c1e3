/*
 * Checks how character summaries become the panel's flags, values and coded lines. Record packs a
 * UiChSummary with the real codec, so each case runs through decoding as well as UiChInfoShow.
 * Expected lines are built with the same text encoding calls and compared as whole coded strings,
 * which covers the suffix too. The last test reuses one UiChInfo across several calls, so the
 * order of its steps matters.
 */
#include "Game/Ui/Char/UiChInfo.h"

#include "Base/Rtl/Str.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Const/CharData.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Char/UiChSummary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds the record the panel would receive for a character. The encoded bytes have to fit the
// summary array, as the copy takes its length from the encoder.
NetCharacterSummary Record(const char16_t* name, const UiChSummary& s) {
    NetCharacterSummary r{};
    StrCopy(r.name, name, UI_CH_NAME_CHARS);
    std::vector<uint8_t> data;
    UiChSummaryEncode(s, &data);
    std::memcpy(r.summary, data.data(), data.size());
    r.summaryBytes = static_cast<uint32_t>(data.size());
    return r;
}

// The expected form of a plain line: the text id followed by the appearance suffix, 11 for field 6
// at 0 and 10 otherwise.
std::u16string Id(uint32_t textId, uint32_t suffix) {
    return TextConcatId(TextEncodeId(textId), suffix);
}

class UiChInfoTest : public testing::Test {
protected:
    TextTestContext m_text;
};

TEST_F(UiChInfoTest, InvalidSummaryShowsOnlyTheNameAndTheInvalidLine) {
    UiChInfo info;
    NetCharacterSummary r = Record(u"Ann", UiChSummary{});
    // Changed after encoding, so the name still matches and the decode is what fails.
    r.summary[0] = 9;  // a version the codec does not know
    UiChInfoShow(&info, u"Ann", r);
    EXPECT_EQ(info.chapter, -1);
    EXPECT_EQ(info.profPrimary, UI_CH_INFO_PROFESSION_UNKNOWN);
    EXPECT_EQ(info.profSecondary, UI_CH_INFO_PROFESSION_UNKNOWN);
    EXPECT_EQ(info.flags, 0u);
    for (unsigned line = 0; line < UI_CH_INFO_LINES; ++line)
        EXPECT_EQ(info.shown[line], line == UI_CH_INFO_NAME || line == UI_CH_INFO_INVALID) << line;
    EXPECT_EQ(info.lines[UI_CH_INFO_INVALID], Id(460, 11));
    // A summary of another character is shown the same way, never trusted.
    UiChInfo other;
    // Here the summary decodes and the name comparison alone makes it invalid.
    UiChInfoShow(&other, u"Bo", Record(u"Ann", UiChSummary{}));
    EXPECT_EQ(other.flags, 0u);
    EXPECT_TRUE(other.shown[UI_CH_INFO_INVALID]);
}

TEST_F(UiChInfoTest, PvpCharacterHasNoCampaignLine) {
    UiChSummary s;
    s.pvp = 1;
    // A chapter that would normally give a campaign line, so hiding it is down to the PvP flag.
    s.chapter = 2;
    s.flag14 = 1;
    s.appearance = CharDataAppearanceSet(6, 1);  // the other suffix
    UiChInfo info;
    UiChInfoShow(&info, u"Ann", Record(u"Ann", s));
    EXPECT_EQ(info.flags, UI_CH_INFO_FLAG_VALID | UI_CH_INFO_FLAG_PVP | UI_CH_INFO_FLAG_14);
    EXPECT_FALSE(info.shown[UI_CH_INFO_CAMPAIGN]);
    EXPECT_TRUE(info.shown[UI_CH_INFO_ROLE]);
    EXPECT_FALSE(info.shown[UI_CH_INFO_INVALID]);
    EXPECT_EQ(info.lines[UI_CH_INFO_ROLE], Id(457, 10));
    // The appearance sets field 6 alone, which leaves the primary profession at 0 and gives text
    // 3.
    EXPECT_EQ(info.lines[UI_CH_INFO_PROFESSIONS], Id(3, 10));  // no profession at all
}

TEST_F(UiChInfoTest, CampaignLocationAndProfessions) {
    UiChSummary s;
    s.chapter = 2;
    s.level = 17;
    // Field 3 carries the primary profession, here 4; field 6 stays 0, hence suffix 11 below.
    s.appearance = CharDataAppearanceSet(3, 4);
    UiChInfo info;
    UiChInfoShow(&info, u"Ann", Record(u"Ann", s));
    EXPECT_EQ(info.chapter, 2);
    EXPECT_EQ(info.profPrimary, 4u);
    EXPECT_EQ(info.lines[UI_CH_INFO_ROLE], Id(456, 11));
    EXPECT_EQ(info.lines[UI_CH_INFO_CAMPAIGN], Id(ConstChapterGetTextId(2), 11));
    EXPECT_EQ(info.lines[UI_CH_INFO_PROFESSIONS], Id(ConstCharGetProfessionTextId(4), 11));
    EXPECT_EQ(info.lines[UI_CH_INFO_LEVEL],
              std::u16string(TextConcatId(TextEncode(458, {TextParam::Num(TEXT_PARAM_NUM1, 17)}), 11)));
    EXPECT_TRUE(info.lines[UI_CH_INFO_LOCATION].empty());  // no map: the line keeps its text

    // A location key names the guild hall; a map its own name.
    s.locationKey[5] = 1;
    // With primary 4 this switches the professions line from a single name to the two-name text
    // 767.
    s.secondaryProfession = 7;
    UiChInfoShow(&info, u"Ann", Record(u"Ann", s));
    EXPECT_EQ(info.lines[UI_CH_INFO_LOCATION],
              std::u16string(TextEncode(455, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(511))})));
    // Copied into its own string because the next TextEncodeId call also returns pooled text.
    std::u16string first = TextEncodeId(ConstCharGetProfessionTextId(4));
    std::u16string both = TextEncode(
        767, {TextParam::Coded(TEXT_PARAM_CODED1, first.c_str()),
              TextParam::Coded(TEXT_PARAM_CODED1 + 1, TextEncodeId(ConstCharGetProfessionTextId(7)))});
    EXPECT_EQ(info.lines[UI_CH_INFO_PROFESSIONS], std::u16string(TextConcatId(both.c_str(), 11)));

    // The key has to be cleared, since it takes precedence over the map id and the line would
    // still name the guild hall.
    std::memset(s.locationKey, 0, sizeof(s.locationKey));
    s.mapId = 1;
    UiChInfoShow(&info, u"Ann", Record(u"Ann", s));
    uint32_t mapName = ConstMissionGetClientData(1)->nameTextId;
    EXPECT_EQ(info.lines[UI_CH_INFO_LOCATION],
              std::u16string(TextEncode(455, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(mapName))})));
}

}  // namespace
