#include "Engine/Text/TextTestUtil.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Rand.h"
#include "Base/Rtl/StrTestUtil.h"

TextTestContext::TextTestContext() : m_previous(PropContextGet()) {
    // Without the other modules' slots (an event context among them): the
    // text slot is made on first use. A random generator of its own, as the
    // game thread's context has, for the screens that draw random numbers.
    m_context = PropContextCreate(PROP_CREATE_INTERACTIVE | PROP_CREATE_NO_CONSTRUCTORS);
    PropContextSet(m_context);
    RandAttach();
    m_log = LogQueueCreate(0);
}

TextTestContext::~TextTestContext() {
    LogQueueDestroy(m_log);
    PropContextSet(m_previous);
    PropContextDestroy(m_context);
}

std::vector<std::string> TextTestContext::TakeLog() {
    return TestLogTake(m_log);
}

std::u16string TextWords(TextCodedString coded) {
    std::u16string words;
    do
        words.push_back(*coded);
    while (*coded++);
    return words;
}
