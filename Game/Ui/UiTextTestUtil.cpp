/*
 * Turns the repository's English source text into string files in a temporary folder and points
 * the text system at them. The constructor returns early, and Ready stays false, when the source
 * tree is not named, the folder was not made or a step fails. Decode and Title depend on that
 * set-up and drive the text system themselves by pumping it.
 */
#include "Game/Ui/UiTextTestUtil.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Frame/FrameInput.h"
#include "Tools/Content/ContentStringFile.h"

namespace {

void NoDownload(uint32_t) {}

void Collect(void* param, const char16_t* text) {
    static_cast<std::vector<std::u16string>*>(param)->push_back(text);
}

}  // namespace

UiTestTexts::UiTestTexts() {
    const char* root = getenv("HM_TEST_DATA");
    if (!root || !m_folder.Made())
        return;
    ContentStringTable table;
    std::string error;
    if (!ContentParseStringSource(TestReadFile(std::string(root) + "/Content/Text/en.txt"), &table, &error))
        return;
    std::vector<std::string> paths;
    if (!ContentWriteStringFiles(table, m_folder.Path(), "en", TEXT_STRINGS_PER_FILE, &paths, &error))
        return;
    for (const std::string& path : paths)
        m_paths.push_back(TestWide(path));
    // The pointers are taken only after m_paths has stopped growing; a later push_back could move
    // the strings and leave them dangling.
    for (const std::u16string& path : m_paths)
        m_pathPtrs.push_back(path.c_str());
    TextSetDownloadFunc(NoDownload, TEXT_STRINGS_PER_FILE);
    TextSetLanguageFiles(TEXT_LANG_ENGLISH, unsigned(m_pathPtrs.size()), m_pathPtrs.data());
    TextSetLanguage(TEXT_LANG_ENGLISH);
    m_ready = true;
}

std::u16string UiTestTexts::Decode(TextCodedString coded) {
    std::vector<std::u16string> texts;
    TextDecode(coded, Collect, &texts);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (texts.empty() && std::chrono::steady_clock::now() < deadline) {
        TextPump(16);
        if (texts.empty())
            std::this_thread::yield();
    }
    return texts.empty() ? u"<none>" : texts[0];
}

std::u16string UiTestTexts::Title(uint32_t frameId) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Pumps at least once, so that a load not yet begun gets a chance to start.
    do {
        TextPump(16);
        std::this_thread::yield();
    } while (TextIsLoading() && std::chrono::steady_clock::now() < deadline);
    return FrameGetTitle(frameId);
}
