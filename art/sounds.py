"""Our sound effects and music loops: the parameters of every sound, and the
small synthesiser that turns them into 16-bit mono WAV files.

Run `python3 sounds.py OUT_DIR` to write NAME.wav for every sound; build-sounds
encodes them to the names the game plays."""

import math
import os
import random
import struct
import sys
import wave
from collections import namedtuple

RATE = 22050
Sound = namedtuple("Sound", "name what where layers")
Music = namedtuple("Music", "name what where tempo bars root progression melody bass")

# A layer: (start s, duration s, kind, parameters).  Kinds:
#   tone:  wave ("sine", "square", "saw", "triangle"), f0 -> f1 Hz, attack s, volume, vibrato Hz
#   noise: lowpass cutoff Hz, attack s, volume
# Every layer decays exponentially to silence over its duration.
EFFECTS = [
    Sound("click.mp3", "short soft tick", "every button", [
        (0.0, 0.06, "tone", dict(wave="sine", f0=1400, f1=900, attack=0.002, volume=0.8)),
        (0.0, 0.02, "noise", dict(cutoff=5000, attack=0.001, volume=0.3))]),
    Sound("beep.mp3", "two-note arrival chime", "truck reaches the end", [
        (0.0, 0.18, "tone", dict(wave="triangle", f0=880, f1=880, attack=0.005, volume=0.7)),
        (0.14, 0.3, "tone", dict(wave="triangle", f0=1318.5, f1=1318.5, attack=0.005, volume=0.7))]),
    Sound("drop.mp3", "falling bonk", "goods lost on the ground", [
        (0.0, 0.3, "tone", dict(wave="sine", f0=420, f1=110, attack=0.003, volume=0.9)),
        (0.0, 0.08, "noise", dict(cutoff=900, attack=0.002, volume=0.5))]),
    Sound("star.mp3", "rising coin sparkle", "reward collected", [
        (0.0, 0.12, "tone", dict(wave="square", f0=987.8, f1=987.8, attack=0.003, volume=0.35)),
        (0.07, 0.12, "tone", dict(wave="square", f0=1318.5, f1=1318.5, attack=0.003, volume=0.35)),
        (0.14, 0.3, "tone", dict(wave="square", f0=1975.5, f1=1975.5, attack=0.003, volume=0.35))]),
    Sound("expose.mp3", "explosion burst", "truck wrecked", [
        (0.0, 0.4, "noise", dict(cutoff=700, attack=0.003, volume=1.0)),
        (0.0, 0.3, "tone", dict(wave="sine", f0=90, f1=40, attack=0.003, volume=0.8))]),
    Sound("accel.mp3", "engine revving up", "truck kicked off from rest", [
        (0.0, 0.4, "tone", dict(wave="saw", f0=70, f1=170, attack=0.03, volume=0.5, vibrato=22)),
        (0.0, 0.4, "noise", dict(cutoff=400, attack=0.03, volume=0.25))]),
    Sound("engine.mp3", "engine putter", "pedal pressed while moving", [
        (0.0, 0.7, "tone", dict(wave="saw", f0=95, f1=110, attack=0.02, volume=0.5, vibrato=18)),
        (0.0, 0.7, "noise", dict(cutoff=300, attack=0.02, volume=0.2))]),
    Sound("brake.mp3", "short tyre squeal", "pedal against the motor", [
        (0.0, 0.4, "tone", dict(wave="triangle", f0=1900, f1=1500, attack=0.01, volume=0.4, vibrato=30)),
        (0.0, 0.4, "noise", dict(cutoff=3000, attack=0.01, volume=0.25))]),
]

# Music: chords are (semitones above the root, "maj" or "min"), one per bar; the melody is one
# scale degree per eighth note (None = rest), repeated over the bars; the bass plays the chord
# root on the listed eighths.
MUSIC = [
    Music("menubgaudio.mp3", "light bouncy loop, 32 s", "title, level list, garage, level end",
          tempo=120, bars=16, root=60,
          progression=[(0, "maj"), (9, "min"), (5, "maj"), (7, "maj")],
          melody=[4, None, 2, 4, 5, None, 4, 2, 0, None, 2, None, 4, 2, 1, None,
                  5, None, 4, 5, 7, None, 5, 4, 2, 4, 2, 1, 0, None, None, None],
          bass=[0, 3, 4, 6]),
    Music("bgaudio.mp3", "driving upbeat loop, 40 s", "levels",
          tempo=144, bars=24, root=57,
          progression=[(0, "min"), (8, "maj"), (3, "maj"), (10, "maj")],
          melody=[0, 2, 4, None, 4, 5, 4, 2, 0, None, 7, 6, 4, None, 2, None,
                  0, 2, 4, 5, 7, None, 9, 7, 5, 4, 2, None, 1, 2, 0, None],
          bass=[0, 2, 4, 5, 6]),
]

SOUNDS = EFFECTS + MUSIC


def _blep(t, dt):
    """Band-limited step correction near a jump of a saw or square wave, so
    the waves do not alias (and the encoder does not overshoot on them)."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def oscillator(kind, phase, dt):
    """One sample of a wave at phase (in cycles) advancing dt cycles per sample."""
    frac = phase % 1.0
    if kind == "sine":
        return math.sin(2 * math.pi * frac)
    if kind == "square":
        return (1.0 if frac < 0.5 else -1.0) + _blep(frac, dt) - _blep((frac + 0.5) % 1.0, dt)
    if kind == "saw":
        return 2.0 * frac - 1.0 - _blep(frac, dt)
    return 4.0 * abs(frac - 0.5) - 1.0


def envelope(t, duration, attack):
    if t < attack:
        return t / attack
    remaining = duration - t
    fade = min(1.0, remaining / 0.004) if remaining < 0.004 else 1.0
    return math.exp(-4.5 * (t - attack) / max(duration - attack, 1e-3)) * fade


def render_layer(out, start, duration, kind, p, rng):
    first = int(start * RATE)
    count = int(duration * RATE)
    phase, low = 0.0, 0.0
    for i in range(count):
        t = i / RATE
        if kind == "tone":
            freq = p["f0"] * (p["f1"] / p["f0"]) ** (t / duration)
            if p.get("vibrato"):
                freq *= 1.0 + 0.08 * math.sin(2 * math.pi * p["vibrato"] * t)
            phase += freq / RATE
            value = oscillator(p["wave"], phase, freq / RATE)
        else:
            alpha = 1.0 - math.exp(-2 * math.pi * p["cutoff"] / RATE)
            low += alpha * (rng.uniform(-1.0, 1.0) - low)
            value = low * 3.0
        index = first + i
        if index < len(out):
            out[index] += value * p["volume"] * envelope(t, duration, p["attack"])


# The mix is set here, in the files, since the game plays every effect and the music at
# full volume: the music is a quiet bed and every effect strikes well above it.
MUSIC_RMS = 0.09        # -21 dBFS RMS over the whole loop
EFFECT_STRIKE = 0.45    # -7 dBFS RMS over an effect's loudest 50 ms, or as near as the ceiling allows
STRIKE_WINDOW = 0.05    # s
CEILING = 0.75          # peaks stay below -2.5 dBFS, room for the encoder
LOOKAHEAD = 0.002       # s: the limiter lowers the gain this long before a peak
RELEASE = 0.05          # s: and lets it recover over about this long


def limiter_gain(samples):
    """Per-sample gain that keeps every peak under the ceiling without a hard
    clip: the needed gain, its minimum over the look-ahead window, averaged
    over the same window so it ramps down before the peak, then released slowly."""
    n, span = len(samples), max(1, int(LOOKAHEAD * RATE))
    need = [min(1.0, CEILING / abs(s)) if s else 1.0 for s in samples]
    ahead, window = [0.0] * n, []
    for i in range(n - 1, -1, -1):          # minimum over need[i .. i + span]
        while window and need[window[-1]] >= need[i]:
            window.pop()
        window.append(i)
        if window[0] > i + span:
            window.pop(0)
        ahead[i] = need[window[0]]
    gain, total, recover, level = [0.0] * n, float(span), 1.0 - math.exp(-1.0 / (RELEASE * RATE)), 1.0
    for i in range(n):
        total += ahead[i] - (ahead[i - span] if i >= span else 1.0)
        level = min(total / span, level + (1.0 - level) * recover)
        gain[i] = level
    return gain


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))


def strike(samples):
    """RMS of the loudest STRIKE_WINDOW of the samples: how loud an effect is heard."""
    span = min(len(samples), max(1, int(STRIKE_WINDOW * RATE)))
    energy = sum(s * s for s in samples[:span])
    loudest = energy
    for i in range(span, len(samples)):
        energy += samples[i] * samples[i] - samples[i - span] * samples[i - span]
        loudest = max(loudest, energy)
    return math.sqrt(max(loudest, 0.0) / span)


def normalise(samples, level_of, target):
    """Brings the samples' level (as level_of measures it) to the target; the limiter
    holds the peaks down, and the level is measured again after it until it settles
    (or until the limiter lets it rise no further)."""
    gain, previous = 1.0, 0.0
    for _ in range(8):
        louder = [s * gain for s in samples]
        limited = [s * g for s, g in zip(louder, limiter_gain(louder))]
        level = level_of(limited)
        if abs(level - target) < target * 0.01 or level < previous * 1.01:
            break
        previous = level
        gain *= target / max(level, 1e-9)
    return [max(-CEILING, min(CEILING, s)) for s in limited]


def effect_samples(sound):
    length = max(start + duration for start, duration, _, _ in sound.layers)
    out = [0.0] * (int(length * RATE) + 1)
    rng = random.Random(sound.name)
    for start, duration, kind, params in sound.layers:
        render_layer(out, start, duration, kind, params, rng)
    return normalise(out, strike, EFFECT_STRIKE)


def note_hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


MAJOR, MINOR = [0, 2, 4, 5, 7, 9, 11], [0, 2, 3, 5, 7, 8, 10]


def music_samples(music):
    """Bars of eighth notes; every note ends inside the loop, so it loops cleanly."""
    eighth = 60.0 / music.tempo / 2
    total = int(music.bars * 8 * eighth * RATE)
    out = [0.0] * total
    rng = random.Random(music.name)
    scale = MINOR if music.progression[0][1] == "min" else MAJOR
    for bar in range(music.bars):
        chord_root, quality = music.progression[bar % len(music.progression)]
        third = 3 if quality == "min" else 4
        bar_start = bar * 8 * eighth
        for step in range(8):
            t = bar_start + step * eighth
            degree = music.melody[(bar % 4) * 8 + step]
            if degree is not None and (bar % 8 < 7 or step < 4):
                midi = music.root + 12 + 12 * (degree // 7) + scale[degree % 7]
                render_layer(out, t, eighth * 0.95, "tone",
                             dict(wave="square", f0=note_hz(midi), f1=note_hz(midi), attack=0.005, volume=0.18),
                             rng)
            if step in music.bass:
                midi = music.root - 24 + chord_root
                render_layer(out, t, eighth * 0.9, "tone",
                             dict(wave="triangle", f0=note_hz(midi), f1=note_hz(midi), attack=0.005, volume=0.5),
                             rng)
            if step % 2 == 1:
                for offset in (0, third, 7):
                    midi = music.root + chord_root + offset
                    render_layer(out, t, eighth * 0.8, "tone",
                                 dict(wave="sine", f0=note_hz(midi), f1=note_hz(midi), attack=0.01, volume=0.1),
                                 rng)
            render_layer(out, t, 0.03 if step % 2 else 0.06, "noise",
                         dict(cutoff=6000 if step % 2 else 1500, attack=0.001, volume=0.12), rng)
    return normalise(out, rms, MUSIC_RMS)


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for sound in SOUNDS:
        samples = music_samples(sound) if isinstance(sound, Music) else effect_samples(sound)
        write_wav(os.path.join(folder, sound.name[:-4] + ".wav"), samples)


if __name__ == "__main__":
    main(sys.argv[1])
