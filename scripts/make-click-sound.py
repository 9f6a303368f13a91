#!/usr/bin/env python3
"""Writes resources/click.wav: Zelto's own click, played when a mouse look starts.

A 30 ms tick: a 2.4 kHz tone and a little seeded noise under a fast exponential decay, 22050 Hz,
16-bit mono. Deterministic, so the committed file can be made again byte for byte:
    python3 scripts/make-click-sound.py
"""
import math
import random
import struct
import wave
from pathlib import Path

RATE = 22050
SECONDS = 0.030
TONE_HZ = 2400.0
DECAY_PER_SECOND = 180.0
PEAK = 0.55


def samples():
    noise = random.Random(17)
    for i in range(int(RATE * SECONDS)):
        t = i / RATE
        envelope = math.exp(-DECAY_PER_SECOND * t)
        value = 0.8 * math.sin(2 * math.pi * TONE_HZ * t) + 0.2 * noise.uniform(-1.0, 1.0)
        yield int(max(-1.0, min(1.0, PEAK * envelope * value)) * 32767)


def main():
    target = Path(__file__).resolve().parent.parent / "resources" / "click.wav"
    with wave.open(str(target), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples()))


if __name__ == "__main__":
    main()
