// Writing string files: the per-language files of 1024 string records that
// the client's text cache reads, built from readable text sources. Each text
// is stored in the smaller of its plain (UTF-16) and bit-packed forms; texts
// of secured strings are enciphered under their string key.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ContentString {
    std::u16string text;
    uint64_t key = 0;  // non-zero: the record is stored enciphered under it
};

// The strings of one language by text id.
using ContentStringTable = std::map<uint32_t, ContentString>;

// One record in the smaller form. Texts must not hold units 0..9.
std::vector<uint8_t> ContentEncodeRecord(const std::u16string& text, uint64_t key);
// One record packed with the given base character and code width (1..16),
// or plain when width is 0; false when a unit cannot be coded that way.
bool ContentPackRecord(const std::u16string& text, uint16_t base, unsigned width, uint64_t key,
                       std::vector<uint8_t>* record);

// File `index` of a language: the records of text ids index * perFile ..
// (index + 1) * perFile - 1, empty records for ids without a text.
std::vector<uint8_t> ContentWriteStringFile(const ContentStringTable& table, uint32_t index, uint32_t perFile);
// The number of files needed to hold every id of the table.
uint32_t ContentStringFileCount(const ContentStringTable& table, uint32_t perFile);

// Writes every string file of a table as "<folder>/<prefix><index>" and
// lists their paths; false with a reason when one cannot be written.
bool ContentWriteStringFiles(const ContentStringTable& table, const std::string& folder, const std::string& prefix,
                             uint32_t perFile, std::vector<std::string>* paths, std::string* error);

// Reads a text source: UTF-8 lines "<id>\t<text>" or "<id>!<hex key>\t<text>";
// blank lines and lines starting with "#" are skipped; "\n" in a text is a
// line feed, every other backslash stays (it is the texts' own escape).
// False with a one-line reason naming the line on a malformed source.
bool ContentParseStringSource(const std::string& source, ContentStringTable* table, std::string* error);
