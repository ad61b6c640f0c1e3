// The repository's English texts as string files of the text system, for
// tests that decode what the game's windows would show.
#pragma once

#include <string>
#include <vector>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Engine/Text/Text.h"
#include "Engine/Text/TextTestUtil.h"

class UiTestTexts {
public:
    // Builds the files from Content/Text/en.txt (HM_TEST_DATA names the
    // source tree) and makes English the text language.
    UiTestTexts();
    bool Ready() const { return m_ready; }
    // Decodes, pumping the text system until the result arrives; "<none>"
    // when it does not within ten seconds.
    std::u16string Decode(TextCodedString coded);
    // A frame's caption title once the text system has read every string
    // file it waits for (ten seconds at most).
    std::u16string Title(uint32_t frameId);

private:
    TextTestContext m_context;  // a text system of the test's own
    TestTempFolder m_folder{"hm-uitexts"};
    std::vector<std::u16string> m_paths;
    std::vector<const char16_t*> m_pathPtrs;
    bool m_ready = false;
};
