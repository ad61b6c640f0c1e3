#!/usr/bin/env python3
"""Listens to a client's sound recording (HM_SOUND_RECORD: a WAV of 16-bit
stereo) for what a walk expects to hear.

  SoundRecordCheck.py WAV --silent
      the recording lasts at least a second and every sample is zero.
  SoundRecordCheck.py WAV MARKS NAME:HZ[,HZ...]:FROM:TO ...
      for each check: after the mark NAME of the marks file (lines
      "NAME FRAMES", written by the walk's "mark" action), between FROM and
      TO seconds, some tenth of a second holds every tone HZ at an
      amplitude of at least 1/150 of full scale (about -43.5 dBFS; a tone absent
      from the mix measures below -50 dBFS in the walk's recording).

Each check prints the loudest tenth it found; the status is 1 when a
check fails."""
import math
import struct
import sys
import wave

WINDOW = 0.1
THRESHOLD = 1.0 / 150.0


def read_mono(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 2:
            sys.exit(f"{path}: not 16-bit stereo")
        rate = w.getframerate()
        raw = w.readframes(w.getnframes())
    # The header's sizes are written when the client ends; a recording cut
    # short is read as far as its data goes.
    samples = struct.unpack(f"<{len(raw) // 2}h", raw[: len(raw) // 2 * 2])
    return rate, samples


def tone_level(mono, start, count, rate, hz):
    """Amplitude of the tone hz in mono[start:start+count], by Goertzel."""
    k = 2.0 * math.cos(2.0 * math.pi * hz / rate)
    s1 = s2 = 0.0
    for x in mono[start : start + count]:
        s1, s2 = x + k * s1 - s2, s1
    power = s1 * s1 + s2 * s2 - k * s1 * s2
    return 2.0 * math.sqrt(max(power, 0.0)) / count


def main():
    args = sys.argv[1:]
    if len(args) == 2 and args[1] == "--silent":
        rate, samples = read_mono(args[0])
        seconds = len(samples) / 2 / rate
        loud = max((abs(s) for s in samples), default=0)
        print(f"SoundRecordCheck: {seconds:.1f} s recorded, largest sample {loud}")
        return 0 if seconds >= 1.0 and loud == 0 else 1
    if len(args) < 3:
        sys.exit(__doc__)
    rate, samples = read_mono(args[0])
    mono = [(samples[i] + samples[i + 1]) / 65536.0 for i in range(0, len(samples) - 1, 2)]
    marks = {}
    with open(args[1]) as f:
        for line in f:
            name, frames = line.split()
            marks[name] = int(frames)
    failed = 0
    count = int(WINDOW * rate)
    for check in args[2:]:
        name, tones, start, end = check.split(":")
        tones = [float(t) for t in tones.split(",")]
        if name not in marks:
            print(f"SoundRecordCheck: no mark {name}")
            failed = 1
            continue
        first = marks[name] + int(float(start) * rate)
        last = min(marks[name] + int(float(end) * rate), len(mono)) - count
        best = 0.0
        for at in range(first, last + 1, count):
            best = max(best, min(tone_level(mono, at, count, rate, hz) for hz in tones))
        heard = best >= THRESHOLD
        print(f"SoundRecordCheck: {name}: {'heard' if heard else 'NOT heard'} {tones} Hz, "
              f"loudest {20 * math.log10(max(best, 1e-9)):.1f} dBFS")
        failed |= not heard
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
