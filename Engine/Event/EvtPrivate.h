// Typing that recordings leave out. While the focus is in a password edit
// (or another edit marked private: the login's account box, a one-time code)
// the keys, characters and input-method records are delivered as ever but
// not recorded, so no recording ever holds a typed password (a playback of
// such a recording types nothing there).
#pragma once

void EventSetTypingPrivate(bool on);
bool EventTypingIsPrivate();
