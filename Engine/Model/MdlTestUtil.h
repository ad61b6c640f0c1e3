// Model fixtures for the model tests: the descriptions of Content/Models
// written by the content kit into a test archive's compact streams.
#pragma once

#include "Tools/Content/ContentModel.h"

#include <cstdint>
#include <string>
#include <vector>

// The description of Content/Models/<name>.model; fails the test if absent.
ContentModel TestModelFixture(const std::string& name);
// The compact bytes of a description.
std::vector<uint8_t> TestModelBytes(const ContentModel& model);
// Writes the compact file to stream 0 of its file id in the default archive.
void TestModelStore(const ContentModel& model);
// A stream of the default archive (empty when absent).
std::vector<uint8_t> TestModelStream(uint32_t fileId, uint8_t stream);
void TestModelWriteStream(uint32_t fileId, uint8_t stream, const std::vector<uint8_t>& bytes);
// Expands a stored model's stream 0; the result of ModelFileExpand.
int TestModelExpand(uint32_t fileId);
// The payload of one chunk of a container (empty when absent).
std::vector<uint8_t> TestModelChunk(const std::vector<uint8_t>& container, uint32_t id);
