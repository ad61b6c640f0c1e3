// Runs the text system's per-frame work inside an event context: after each
// frame's events and timers, the render step pumps the string cache (which
// delivers finished decodes on the game thread) and then recycles the
// thread's pooled coded strings. For a game that has no frame system to do it.
#pragma once

// On the game thread, inside the event context that should run the work.
void TextEventAttach();
void TextEventDetach();
