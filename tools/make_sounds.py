#!/usr/bin/env python3
"""Writes the game's sound clips into content/sounds/ as 16-bit PCM mono WAV files.

Every clip is synthesised here from noise, filtered noise and enveloped tones, with a fixed seed per
clip, so a rerun writes the same bytes. Run from the repository root:  python3 tools/make_sounds.py
"""

import math
import os
import random
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


# --- building blocks -------------------------------------------------------------------------

def noise(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, cutoff, rate):
    """One-pole low-pass; `cutoff` may be a number or a per-sample list (Hz)."""
    out, y = [], 0.0
    for i, v in enumerate(x):
        c = cutoff[i] if isinstance(cutoff, list) else cutoff
        a = 1.0 - math.exp(-2.0 * math.pi * c / rate)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff, rate):
    low = lowpass(x, cutoff, rate)
    return [v - l for v, l in zip(x, low)]


def bandpass(x, low, high, rate):
    return lowpass(highpass(x, low, rate), high, rate)


def envelope(n, rate, attack, decay, curve=3.0):
    """Linear attack (seconds), then an exponential-ish fall over `decay` seconds."""
    a = max(1, int(attack * rate))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            t = (i - a) / max(1.0, decay * rate)
            out.append(max(0.0, 1.0 - t) ** curve)
    return out


def tone(freq, n, rate, phase=0.0):
    return [math.sin(2.0 * math.pi * freq * i / rate + phase) for i in range(n)]


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def add(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def delay(x, seconds, rate, total):
    pad = [0.0] * int(seconds * rate)
    y = pad + x
    return (y + [0.0] * total)[:total]


def normalise(x, peak):
    top = max(1e-9, max(abs(v) for v in x))
    return [v * peak / top for v in x]


def loop_crossfade(x, rate, seconds):
    """Makes the clip loop seamlessly: its tail is faded into its head, then cut off."""
    m = int(seconds * rate)
    body = x[:len(x) - m]
    tail = x[len(x) - m:]
    for i in range(m):
        w = i / m
        body[i] = body[i] * w + tail[i] * (1.0 - w)
    return body


def write_wav(name, samples, rate):
    path = os.path.join(OUT, name + ".wav")
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    data = b"data" + struct.pack("<I", len(frames))
    with open(path, "wb") as f:
        f.write(header + fmt + data + frames)
    print(f"content/sounds/{name}.wav: {len(samples) / rate:.2f} s at {rate} Hz")


# --- the clips -------------------------------------------------------------------------------

def footstep_grass(seed, rate=44100):
    rng = random.Random(seed)
    n = int(0.22 * rate)
    crunch = bandpass(noise(rng, n), 900 + rng.uniform(-150, 150), 5200, rate)
    first = mul(crunch, envelope(n, rate, 0.004, 0.07, 2.5))
    second = delay(mul(bandpass(noise(rng, n), 1500, 7000, rate), envelope(n, rate, 0.003, 0.05, 3.0)),
                   0.03 + rng.uniform(0, 0.02), rate, n)
    thud = mul(lowpass(noise(rng, n), 260, rate), envelope(n, rate, 0.002, 0.05, 2.0))
    return normalise(add(first, [v * 0.5 for v in second], [v * 1.4 for v in thud]), 0.7)


def footstep_rock(seed, rate=44100):
    rng = random.Random(seed)
    n = int(0.16 * rate)
    click = mul(highpass(noise(rng, n), 2500, rate), envelope(n, rate, 0.0005, 0.012, 2.0))
    scrape = mul(bandpass(noise(rng, n), 1200, 4000, rate), envelope(n, rate, 0.002, 0.06, 3.0))
    knock_f = 420 + rng.uniform(-40, 40)
    knock = mul(tone(knock_f, n, rate), envelope(n, rate, 0.001, 0.04, 4.0))
    return normalise(add(click, [v * 0.6 for v in scrape], [v * 0.5 for v in knock]), 0.7)


def footstep_water(seed, rate=44100):
    rng = random.Random(seed)
    n = int(0.35 * rate)
    slosh = mul(bandpass(noise(rng, n), 400, 3000, rate), envelope(n, rate, 0.01, 0.22, 2.0))
    drops = [0.0] * n
    for _ in range(5):
        start = int(rng.uniform(0.02, 0.2) * rate)
        f0 = rng.uniform(700, 1400)
        m = int(0.05 * rate)
        for i in range(m):
            if start + i < n:
                t = i / rate
                drops[start + i] += math.sin(2 * math.pi * (f0 + 6000 * t) * t) * (1 - i / m) ** 2
    return normalise(add(slosh, [v * 0.35 for v in drops]), 0.6)


def wing_beat(rate=44100):
    rng = random.Random(7)
    n = int(0.34 * rate)
    sweep = [400 + 2200 * math.sin(math.pi * min(1.0, i / n)) for i in range(n)]
    whoosh = lowpass(highpass(noise(rng, n), 150, rate), sweep, rate)
    env = [math.sin(math.pi * min(1.0, i / (0.3 * rate))) ** 2 if i < 0.3 * rate else 0.0 for i in range(n)]
    thump = mul(lowpass(noise(rng, n), 120, rate), envelope(n, rate, 0.03, 0.12, 2.0))
    return normalise(add(mul(whoosh, env), [v * 2.0 for v in thump]), 0.8)


def wind_loop(rate=22050):
    rng = random.Random(11)
    seconds, fade = 6.0, 1.0
    n = int((seconds + fade) * rate)
    gust = [900 + 500 * math.sin(2 * math.pi * i / rate / 2.3) + 300 * math.sin(2 * math.pi * i / rate / 0.9)
            for i in range(n)]
    body = lowpass(highpass(noise(rng, n), 120, rate), gust, rate)
    body = lowpass(body, 2500, rate)
    swell = [0.75 + 0.25 * math.sin(2 * math.pi * i / rate / 3.5) for i in range(n)]
    return normalise(loop_crossfade(mul(body, swell), rate, fade), 0.6)


def water_splash(rate=44100):
    rng = random.Random(23)
    n = int(0.9 * rate)
    burst = mul(bandpass(noise(rng, n), 300, 6000, rate), envelope(n, rate, 0.005, 0.5, 2.5))
    boom = mul(lowpass(noise(rng, n), 180, rate), envelope(n, rate, 0.01, 0.25, 2.0))
    drops = [0.0] * n
    for _ in range(14):
        start = int(rng.uniform(0.05, 0.7) * rate)
        f0 = rng.uniform(600, 1800)
        m = int(0.04 * rate)
        for i in range(m):
            if start + i < n:
                t = i / rate
                drops[start + i] += math.sin(2 * math.pi * (f0 + 8000 * t) * t) * (1 - i / m) ** 2
    return normalise(add(burst, [v * 1.5 for v in boom], [v * 0.25 for v in drops]), 0.8)


def ambient_splash(rate=22050):
    """A soft pad under the title: slow swelling chord tones over a breath of wind."""
    rng = random.Random(31)
    seconds, fade = 12.0, 2.0
    n = int((seconds + fade) * rate)
    chord = [(196.0, 0.0), (246.9, 1.3), (293.7, 2.6), (392.0, 4.0), (329.6, 6.5)]
    pad = [0.0] * n
    for freq, offset in chord:
        for i in range(n):
            t = i / rate
            swell = 0.5 - 0.5 * math.cos(2 * math.pi * (t + offset) / 7.0)
            v = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * freq * 2.003 * t)
            pad[i] += v * swell * 0.2
    breeze = lowpass(lowpass(noise(rng, n), 500, rate), 900, rate)
    breeze = normalise(breeze, 0.25)
    return normalise(loop_crossfade(add(pad, breeze), rate, fade), 0.45)


def music_hills(rate=22050):
    """The menu and gameplay music: a slow pentatonic tune over a soft drone, looping seamlessly."""
    seconds, fade = 16.0, 1.5
    n = int((seconds + fade) * rate)
    beat = 0.5  # seconds per note
    tune = [392.0, 440.0, 523.3, 587.3, 523.3, 440.0, 392.0, 329.6,
            293.7, 329.6, 392.0, 440.0, 392.0, 329.6, 293.7, 261.6]
    melody = [0.0] * n
    for k in range(int((seconds + fade) / beat)):
        freq = tune[k % len(tune)]
        start = int(k * beat * rate)
        length = min(int(1.2 * rate), n - start)
        for i in range(length):
            t = i / rate
            env = min(1.0, t / 0.02) * math.exp(-3.0 * t)
            v = math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(2 * math.pi * freq * 2 * t)
            melody[start + i] += v * env * 0.35
    drone = [0.0] * n
    for i in range(n):
        t = i / rate
        drone[i] = 0.12 * (math.sin(2 * math.pi * 130.8 * t) + 0.6 * math.sin(2 * math.pi * 196.0 * t))
    return normalise(loop_crossfade(add(melody, drone), rate, fade), 0.4)


def ui_click(rate=44100):
    rng = random.Random(41)
    n = int(0.05 * rate)
    blip = mul(tone(1800, n, rate), envelope(n, rate, 0.0008, 0.02, 3.0))
    tick = mul(highpass(noise(rng, n), 3000, rate), envelope(n, rate, 0.0003, 0.004, 2.0))
    return normalise(add(blip, [v * 0.6 for v in tick]), 0.5)


def bell(freq, n, rate, decay=0.5, start=0):
    """A soft bell: a sine with a quieter fifth-and-octave overtone, struck at `start` samples and
    fading exponentially over about `decay` seconds."""
    out = [0.0] * n
    for i in range(start, n):
        t = (i - start) / rate
        env = min(1.0, t / 0.004) * math.exp(-t / decay)
        out[i] = env * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * freq * 2.0 * t)
                        + 0.12 * math.sin(2 * math.pi * freq * 3.0 * t))
    return out


def music_valley(rate=22050):
    """The calm music bed under a level: a slow pad of open fifths that shifts every 6 s, with a
    few sparse bell notes above it; quiet and seamless, so it can run for as long as a level does."""
    seconds, fade = 24.0, 2.0
    n = int((seconds + fade) * rate)
    chords = [(130.8, 196.0, 329.6), (110.0, 164.8, 261.6), (146.8, 220.0, 349.2), (98.0, 146.8, 293.7)]
    pad = [0.0] * n
    for i in range(n):
        t = i / rate
        k = int(t / 6.0)
        w = (t % 6.0) / 6.0
        here, there = chords[k % len(chords)], chords[(k + 1) % len(chords)]
        blend = max(0.0, (w - 0.75) / 0.25)  # the last 1.5 s of each chord slides into the next
        v = 0.0
        for a, b in zip(here, there):
            v += (1 - blend) * math.sin(2 * math.pi * a * t) + blend * math.sin(2 * math.pi * b * t)
        pad[i] = v * (0.8 + 0.2 * math.sin(2 * math.pi * t / 8.0)) * 0.15
    notes = [(1.0, 523.3), (4.5, 659.3), (7.0, 587.3), (11.5, 523.3), (14.0, 440.0), (18.5, 392.0), (21.0, 440.0)]
    chimes = add(*[bell(f, n, rate, 1.2, int(at * rate)) for at, f in notes])
    return normalise(loop_crossfade(add(pad, [v * 0.22 for v in chimes]), rate, fade), 0.4)


def ambient_meadow(rate=22050):
    """The meadow around a level: a breeze that swells and falls, and now and then a small bird
    calling far off (two quick rising chirps)."""
    rng = random.Random(53)
    seconds, fade = 14.0, 2.0
    n = int((seconds + fade) * rate)
    gust = [600 + 350 * math.sin(2 * math.pi * i / rate / 5.1) for i in range(n)]
    breeze = lowpass(highpass(noise(rng, n), 90, rate), gust, rate)
    swell = [0.6 + 0.4 * math.sin(2 * math.pi * i / rate / 7.0) ** 2 for i in range(n)]
    breeze = normalise(mul(breeze, swell), 0.5)
    calls = [0.0] * n
    for at in (1.3, 4.8, 6.1, 9.7, 12.4):
        base = rng.uniform(2600, 3400)
        for chirp in range(2):
            start = int((at + chirp * 0.14) * rate)
            m = int(0.09 * rate)
            for i in range(m):
                if start + i < n:
                    t = i / rate
                    env = math.sin(math.pi * i / m) ** 2
                    calls[start + i] += env * math.sin(2 * math.pi * (base + 5000 * t) * t)
    return normalise(loop_crossfade(add(breeze, [v * 0.12 for v in calls]), rate, fade), 0.45)


def dialogue_blip(rate=44100):
    """The soft blip of a word being typed in the dialogue box."""
    n = int(0.07 * rate)
    body = mul(tone(620, n, rate), envelope(n, rate, 0.003, 0.05, 2.5))
    return normalise(add(body, [v * 0.3 for v in mul(tone(1240, n, rate), envelope(n, rate, 0.002, 0.02, 3.0))]), 0.35)


def step_chime(rate=44100):
    """A mission step done (a stick delivered, a ring passed, a crow struck): two bright notes, up a
    fifth."""
    n = int(0.9 * rate)
    return normalise(add(bell(880.0, n, rate, 0.25), bell(1318.5, n, rate, 0.35, int(0.09 * rate))), 0.6)


def sting_complete(rate=44100):
    """The complete panel: a major arpeggio rising to a held chord."""
    n = int(2.0 * rate)
    notes = [(0.0, 523.3), (0.12, 659.3), (0.24, 784.0), (0.36, 1046.5)]
    tones = [bell(f, n, rate, 0.7, int(at * rate)) for at, f in notes]
    held = [bell(f, n, rate, 0.9, int(0.5 * rate)) for f in (523.3, 659.3, 784.0)]
    return normalise(add(*(tones + [[v * 0.5 for v in h] for h in held])), 0.7)


def sting_failed(rate=44100):
    """The failed panel: three falling notes ending low and soft."""
    n = int(1.8 * rate)
    notes = [(0.0, 587.3, 0.35), (0.22, 523.3, 0.35), (0.44, 415.3, 0.9)]
    return normalise(add(*[bell(f, n, rate, d, int(at * rate)) for at, f, d in notes]), 0.6)


def strike_low(rate=22050):
    """The game slowing for a strike: a deep boom that sinks from 110 Hz to 45 Hz under a dark rush of
    air, swelling in over a tenth of a second and dying away over a second and a half."""
    n = int(1.8 * rate)
    phase, boom = 0.0, []
    for i in range(n):
        t = i / rate
        freq = 45.0 + 65.0 * math.exp(-t / 0.35)
        phase += 2.0 * math.pi * freq / rate
        boom.append(math.sin(phase) + 0.35 * math.sin(0.5 * phase))
    boom = mul(boom, envelope(n, rate, 0.08, 1.6, 2.2))
    rush = lowpass(noise(random.Random(907), n), [900.0 * math.exp(-i / rate / 0.4) + 120.0 for i in range(n)], rate)
    rush = mul(rush, envelope(n, rate, 0.12, 1.1, 2.5))
    return normalise(add(boom, [v * 1.6 for v in rush]), 0.8)


def main():
    os.makedirs(OUT, exist_ok=True)
    for i in (1, 2, 3):
        write_wav(f"Footstep_Grass_{i}", footstep_grass(100 + i), 44100)
        write_wav(f"Footstep_Rock_{i}", footstep_rock(200 + i), 44100)
    for i in (1, 2):
        write_wav(f"Footstep_Water_{i}", footstep_water(300 + i), 44100)
    write_wav("WingBeat", wing_beat(), 44100)
    write_wav("WindLoop", wind_loop(), 22050)
    write_wav("WaterSplash", water_splash(), 44100)
    write_wav("AmbientSplash", ambient_splash(), 22050)
    write_wav("UIClick", ui_click(), 44100)
    write_wav("Music_Hills", music_hills(), 22050)
    write_wav("Music_Valley", music_valley(), 22050)
    write_wav("AmbientMeadow", ambient_meadow(), 22050)
    write_wav("DialogueBlip", dialogue_blip(), 44100)
    write_wav("StepChime", step_chime(), 44100)
    write_wav("StingComplete", sting_complete(), 44100)
    write_wav("StingFailed", sting_failed(), 44100)
    write_wav("StrikeLow", strike_low(), 22050)
    return 0


if __name__ == "__main__":
    sys.exit(main())
