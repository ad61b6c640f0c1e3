// Territory tables shared with the servers: which territories may play
// together, and the district languages a region offers.
#pragma once

#include <cstdint>

// Territories 0 to 6; a negative territory stands for a special value.
constexpr int REGION_TERRITORIES = 7;
// Given as b: any territory of the main group.
constexpr int REGION_ANY_MAIN = -2;

// 1 when both territories lie in the same group (0 to 4 form one group, 5
// and 6 are groups of their own); with b REGION_ANY_MAIN, 1 for every
// territory of the first group; otherwise 0.
unsigned RegionIsCompatible(int a, int b);

// The district languages of a region (region 2 offers seven, every other
// region only language 0).
const unsigned* RegionGetDistrictLanguages(unsigned region, unsigned* count);
// The language when the region offers it as a district language, else 0.
unsigned RegionGetDistrictLanguage(unsigned region, unsigned language);
