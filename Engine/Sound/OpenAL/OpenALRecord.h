// A recording of what the sound system plays: the OpenAL device opens
// OpenAL-soft's loopback device instead of the output, and a thread of the
// recorder mixes it at the pace of the clock and appends the mix to a WAV
// file (16-bit stereo). Tests run the whole program with it to hear what a
// player would hear; while no device is open (sound off, a failed device)
// the recording carries silence at the same pace.
#pragma once

// Arms the device for loopback output at `rate` and starts the thread that
// writes `path`. Call before the sound system's Init. False (with a log
// line) when the file cannot be made or a recording runs already.
bool SndOpenALRecordStart(const char* path, unsigned rate);
// Ends the thread and completes the file's header. Without a recording
// nothing happens.
void SndOpenALRecordStop();
