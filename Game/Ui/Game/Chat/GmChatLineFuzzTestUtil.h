// The chat line fuzz target's steps, shared by the libFuzzer program
// (fuzz/ChatLineFuzz.cpp) and the smoke test that runs them on seeded
// random inputs: any channel and any decoded text (markup, brackets,
// semicolons, paragraph tags, quotes) through the chat log's processing.
// Returns false where a check fails: the output must read back as the
// prefix before the first "<quote>" followed only by quoted runs and the
// processing's own link parts, and links are numbered from 2 without gaps.
#pragma once

#include <cstddef>
#include <cstdint>

bool ChatLineFuzzOneInput(const uint8_t* data, size_t size);
