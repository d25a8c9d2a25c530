#!/usr/bin/env python3
"""Synthesises every sound of Skokan into assets/sounds (mono Ogg Vorbis, encoded by oggenc).

Effects are 44.1 kHz; the two music loops are 22.05 kHz. Everything is made from
oscillators, noise and envelopes, so the files are reproducible from this script.
Run: python3 tools/make_sounds.py
"""

import array
import math
import os
import random
import subprocess
import tempfile
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
FX_RATE = 44100
MUSIC_RATE = 22050
OGG_QUALITY = 3  # oggenc -q: about 48 kbit/s for the music, transparent for these simple tones


def note_hz(name):
    """'C4', 'F#5', 'Bb3' -> frequency in Hz."""
    steps = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    n = steps[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        n += 1
        rest = rest[1:]
    elif rest[0] == "b":
        n -= 1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + n
    return 440.0 * 2 ** ((midi - 69) / 12.0)


# --- oscillators ------------------------------------------------------------------

def square(phase, duty=0.5):
    return 1.0 if (phase % 1.0) < duty else -1.0


def triangle(phase):
    p = phase % 1.0
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


def sine(phase):
    return math.sin(2 * math.pi * phase)


def envelope(t, length, attack=0.005, release=0.05):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def render(buf, rate, start, length, freq_fn, wave_fn, volume, attack=0.005, release=0.05,
           decay=0.0):
    """Adds one voice to buf. freq_fn(t) gives the pitch at time t (seconds)."""
    i0 = int(start * rate)
    n = int(length * rate)
    phase = 0.0
    for k in range(n):
        i = i0 + k
        if i >= len(buf):
            break
        t = k / rate
        phase += freq_fn(t) / rate
        amp = envelope(t, length, attack, release) * volume
        if decay:
            amp *= math.exp(-t * decay)
        buf[i] += wave_fn(phase) * amp


def noise(buf, rate, start, length, volume, decay, seed, lowpass=1.0):
    rnd = random.Random(seed)
    i0 = int(start * rate)
    prev = 0.0
    for k in range(int(length * rate)):
        i = i0 + k
        if i >= len(buf):
            break
        t = k / rate
        prev += (rnd.uniform(-1, 1) - prev) * lowpass
        buf[i] += prev * volume * math.exp(-t * decay) * envelope(t, length, 0.001, 0.02)


def write(name, buf, rate, peak=0.85):
    mean = sum(buf) / max(1, len(buf))  # pulse waves carry a DC offset; take it out
    buf = [v - mean for v in buf]
    top = max(1e-9, max(abs(v) for v in buf))
    gain = peak / top
    data = array.array("h", (int(max(-1.0, min(1.0, v * gain)) * 32767) for v in buf))
    # The game ships Ogg Vorbis (a tenth of the WAV's size): the clip is written as WAV to a
    # temporary file and encoded by oggenc (Debian's vorbis-tools) with a fixed stream serial, so
    # the same script writes the same files.
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, name + ".wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(data.tobytes())
        subprocess.run(["oggenc", "--quiet", "--quality", str(OGG_QUALITY), "--serial", "1",
                        "--output", os.path.join(OUT, name + ".ogg"), wav], check=True)
    old = os.path.join(OUT, name + ".wav")
    if os.path.exists(old):
        os.remove(old)


def blank(seconds, rate=FX_RATE):
    return [0.0] * int(seconds * rate)


# --- effects -----------------------------------------------------------------------

def effects():
    b = blank(0.2)  # a springy hop: a square sweeping up
    render(b, FX_RATE, 0, 0.2, lambda t: 260 + 900 * t / 0.2, lambda p: square(p, 0.25), 0.5,
           release=0.06)
    write("PlayerJump", b, FX_RATE, 0.6)

    b = blank(0.28)  # cherry: two bright notes
    render(b, FX_RATE, 0, 0.08, lambda t: note_hz("E6"), lambda p: square(p, 0.125), 0.4, release=0.02)
    render(b, FX_RATE, 0.07, 0.2, lambda t: note_hz("B6"), lambda p: square(p, 0.125), 0.4,
           release=0.12, decay=8)
    write("PlayerCherryContact", b, FX_RATE, 0.55)

    b = blank(0.55)  # checkpoint: a rising chime
    for i, n in enumerate(("C5", "E5", "G5", "C6")):
        hz = note_hz(n)
        render(b, FX_RATE, i * 0.08, 0.55 - i * 0.08, lambda t, hz=hz: hz, sine, 0.45,
               release=0.2, decay=5)
        render(b, FX_RATE, i * 0.08, 0.3, lambda t, hz=hz: hz * 2, triangle, 0.12, release=0.1, decay=9)
    write("CheckPoint", b, FX_RATE, 0.7)

    b = blank(0.45)  # health box: a warm upward glide with a shimmer
    render(b, FX_RATE, 0, 0.45, lambda t: 330 * 2 ** (t / 0.3) * (1 + 0.02 * math.sin(t * 60)),
           triangle, 0.5, release=0.12)
    render(b, FX_RATE, 0.12, 0.33, lambda t: 660 * 2 ** (t / 0.3), lambda p: square(p, 0.25), 0.12,
           release=0.1)
    write("HealthBox", b, FX_RATE, 0.65)

    b = blank(0.25)  # bumped by an enemy: a thump and crunch
    render(b, FX_RATE, 0, 0.22, lambda t: 220 * 2 ** (-t / 0.08), lambda p: square(p, 0.5), 0.5,
           release=0.08)
    noise(b, FX_RATE, 0, 0.2, 0.5, 18, 3, lowpass=0.5)
    write("PlayerEnemyContact", b, FX_RATE, 0.7)

    b = blank(0.9)  # losing a life: a slow wobbling fall
    render(b, FX_RATE, 0, 0.9, lambda t: 520 * 2 ** (-t / 0.35) * (1 + 0.06 * math.sin(t * 40)),
           lambda p: square(p, 0.5), 0.45, release=0.2)
    render(b, FX_RATE, 0, 0.9, lambda t: 260 * 2 ** (-t / 0.35), triangle, 0.35, release=0.2)
    write("PlayerDeathContact", b, FX_RATE, 0.65)

    b = blank(0.6)  # splash: filtered noise with bubbles
    noise(b, FX_RATE, 0, 0.6, 0.8, 6, 9, lowpass=0.25)
    for i, (at, hz) in enumerate(((0.12, 700), (0.22, 900), (0.3, 620), (0.38, 1050))):
        render(b, FX_RATE, at, 0.07, lambda t, hz=hz: hz * (1 + 6 * t), sine, 0.25, release=0.03)
    write("WaterSplash", b, FX_RATE, 0.6)

    b = blank(0.05)  # button click
    render(b, FX_RATE, 0, 0.05, lambda t: 1800 * 2 ** (-t / 0.02), sine, 0.8, attack=0.001,
           release=0.03, decay=40)
    noise(b, FX_RATE, 0, 0.012, 0.3, 200, 5)
    write("ButtonClick", b, FX_RATE, 0.5)


# --- music -------------------------------------------------------------------------

def song(name, bpm, bars, chords, melody, lead_wave, lead_vol, drums=True, swing=0.0):
    """chords: one chord name list per bar; melody: (beat, length in beats, note) triples."""
    beat = 60.0 / bpm
    length = bars * 4 * beat
    tail = 1.0
    b = blank(length + tail, MUSIC_RATE)
    for bar, chord in enumerate(chords * (bars // len(chords))):
        t0 = bar * 4 * beat
        root = note_hz(chord[0])
        # bass: root on the beat, fifth on the off-beat
        for k in range(4):
            hz = root / 2 if k % 2 == 0 else root * 0.75
            render(b, MUSIC_RATE, t0 + k * beat, beat * 0.9, lambda t, hz=hz: hz, triangle, 0.34,
                   release=0.04)
        # soft chord pad on beats 1 and 3
        for k in (0, 2):
            for n in chord:
                hz = note_hz(n)
                render(b, MUSIC_RATE, t0 + k * beat, beat * 1.8, lambda t, hz=hz: hz,
                       lambda p: square(p, 0.5) * 0.3 + sine(p) * 0.7, 0.05, attack=0.02, release=0.3)
        if drums:
            for k in range(4):
                at = t0 + k * beat
                if k % 2 == 0:  # kick
                    render(b, MUSIC_RATE, at, 0.15, lambda t: 120 * 2 ** (-t / 0.04), sine, 0.6,
                           attack=0.001, release=0.05)
                else:  # snare
                    noise(b, MUSIC_RATE, at, 0.14, 0.25, 25, bar * 8 + k, lowpass=0.6)
                noise(b, MUSIC_RATE, at + beat / 2 + swing * beat, 0.04, 0.08, 90, bar * 8 + k + 100)
    for at, dur, n in melody:
        hz = note_hz(n)
        render(b, MUSIC_RATE, at * beat, dur * beat * 0.92,
               lambda t, hz=hz: hz * (1 + 0.004 * math.sin(t * 34)), lead_wave, lead_vol,
               release=0.05)
    # wrap the tail into the start so the loop joins without a click
    n = int(length * MUSIC_RATE)
    for i in range(len(b) - n):
        b[i] += b[n + i]
    write(name, b[:n], MUSIC_RATE, 0.8)


def phrase(start_beat, notes):
    """notes: (length in beats, note or None for a rest)."""
    out = []
    t = start_beat
    for dur, n in notes:
        if n:
            out.append((t, dur, n))
        t += dur
    return out


def music():
    # level theme: bright and bouncy, 132 bpm, 12 bars (about 22 s)
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]]
    a = [(0.5, "E5"), (0.5, "G5"), (1, "C6"), (0.5, "B5"), (0.5, "G5"), (1, "E5"),
         (0.5, "A5"), (0.5, "G5"), (0.5, "E5"), (0.5, "C5"), (1, "E5"), (1, None),
         (0.5, "F5"), (0.5, "A5"), (1, "C6"), (0.5, "A5"), (0.5, "F5"), (1, "A5"),
         (0.5, "G5"), (0.5, "F5"), (0.5, "D5"), (0.5, "B4"), (1.5, "D5"), (0.5, None)]
    b = [(1, "C5"), (0.5, "D5"), (0.5, "E5"), (1, "G5"), (1, "E5"),
         (1, "A5"), (0.5, "G5"), (0.5, "E5"), (2, "C5"),
         (1, "F5"), (0.5, "E5"), (0.5, "F5"), (1, "A5"), (1, "C6"),
         (1, "B5"), (0.5, "A5"), (0.5, "B5"), (2, "G5")]
    melody = phrase(0, a) + phrase(16, b) + phrase(32, a)
    song("Theme", 132, 12, chords, melody, lambda p: square(p, 0.25), 0.16, swing=0.04)

    # menu theme: calmer, 96 bpm, 8 bars (20 s), no snare
    chords = [["F3", "A3", "C4"], ["C4", "E4", "G4"], ["D4", "F4", "A4"], ["C4", "E4", "G4"]]
    m = [(1.5, "A4"), (0.5, "C5"), (1, "F5"), (1, "E5"), (2, "C5"), (1, "G4"), (1, "C5"),
         (1.5, "D5"), (0.5, "F5"), (1, "A5"), (1, "G5"), (3, "E5"), (1, None),
         (1.5, "A4"), (0.5, "C5"), (1, "F5"), (1, "G5"), (2, "A5"), (1, "G5"), (1, "F5"),
         (1.5, "D5"), (0.5, "E5"), (1, "F5"), (1, "D5"), (4, "C5")]
    song("MenuTheme", 96, 8, chords, phrase(0, m), lambda p: triangle(p) * 0.6 + sine(p * 2) * 0.2,
         0.3, drums=False)


def main():
    os.makedirs(OUT, exist_ok=True)
    effects()
    music()


if __name__ == "__main__":
    main()
