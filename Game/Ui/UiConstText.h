// The constant tables' texts (key names, dates, clock times, durations) as
// the text system's coded strings, which a window decodes and shows like
// any other text.
#pragma once

#include "Engine/Text/Text.h"
#include "Game/Const/ConstCodedText.h"

// The coded string of a constant-table text with its parameters: numbers,
// literal texts, and text ids that become nested coded strings. Pooled:
// valid until the thread's next TextRecycleBuffers.
TextCodedString UiConstTextEncode(const ConstCodedText& text);
