// The content kit's sources that come one file per thing (maps, models,
// world maps): every file of a folder with a given ending, read in name
// order, so the archive comes out the same whatever order the file system
// lists them in.
#pragma once

#include <functional>
#include <string>

// Hands the text of each file of `folder` whose name ends in `ending` to
// `parse`, in name order. Stops at the first file that cannot be read or
// that `parse` refuses (its `why` filled), with `error` naming the file.
bool ContentFolderParse(const std::string& folder, const std::string& ending,
                        const std::function<bool(const std::string& text, std::string* why)>& parse,
                        std::string* error);
