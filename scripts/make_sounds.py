#!/usr/bin/env python3
"""Synthesise Playrooms' sound effects and music loops.

Every sample is computed here from sine waves, filtered noise and simple
physical models, so the game owns all of its audio. The script renders each
sound to a temporary 16-bit WAV, encodes it with sox as mono OGG Vorbis
(quality 3, 44.1 kHz) into content/sounds/, and rewrites
content/sounds/README.md from the catalogue at the bottom of this file.

Needs: Python 3 (standard library only) and sox with its Vorbis format
(Debian: apt-get install -y sox libsox-fmt-all).

Usage:
    python3 scripts/make_sounds.py               # all sounds + README
    python3 scripts/make_sounds.py star_press    # only the named sounds
    python3 scripts/make_sounds.py --list        # show the catalogue
    python3 scripts/make_sounds.py --out DIR     # write somewhere else

Output is deterministic: every random choice uses a fixed seed per sound.
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import wave

SR = 44100
TAU = 2.0 * math.pi
HALF_PI = 0.5 * math.pi


# ---------------------------------------------------------------------------
# Basic helpers


def ns(sec):
    """Seconds to a sample count."""
    return int(round(sec * SR))


def zeros(sec):
    return [0.0] * ns(sec)


def from_db(d):
    return 10.0 ** (d / 20.0)


def to_db(x):
    return 20.0 * math.log10(x) if x > 0 else -math.inf


def mtof(m):
    """MIDI note number to frequency in Hz."""
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def smooth(u):
    """Raised-cosine step from 0 (u=0) to 1 (u=1)."""
    if u <= 0.0:
        return 0.0
    if u >= 1.0:
        return 1.0
    return 0.5 - 0.5 * math.cos(math.pi * u)


def mix(dst, src, at=0.0, gain=1.0):
    """Add src into dst starting at `at` seconds (clipped to dst's length)."""
    o = ns(at)
    n = min(len(src), len(dst) - o)
    for i in range(max(0, n)):
        dst[o + i] += gain * src[i]
    return dst


def mix_wrap(dst, src, at_sample, gain=1.0):
    """Add src into dst circularly, so that anything past the end wraps to
    the start: the way to build a seamless loop."""
    L = len(dst)
    for i, v in enumerate(src):
        dst[(at_sample + i) % L] += gain * v
    return dst


def scale(x, g):
    return [v * g for v in x]


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


def add(*xs):
    n = max(len(x) for x in xs)
    out = [0.0] * n
    for x in xs:
        for i, v in enumerate(x):
            out[i] += v
    return out


def pad_to(x, sec):
    n = ns(sec)
    return x[:n] + [0.0] * max(0, n - len(x))


# ---------------------------------------------------------------------------
# Envelopes


def env_perc(n, attack, tau, hold=0.0):
    """Smooth attack, optional hold, then exponential decay (time constant tau)."""
    a = max(1, ns(attack))
    h = ns(hold)
    k = math.exp(-1.0 / (tau * SR))
    out = [0.0] * n
    g = 1.0
    for i in range(n):
        if i < a:
            out[i] = smooth(i / a)
        elif i < a + h:
            out[i] = 1.0
        else:
            g *= k
            out[i] = g
    return out


def env_shape(n, points):
    """Piecewise raised-cosine envelope through (time_sec, level) points."""
    out = [0.0] * n
    pts = sorted(points)
    for i in range(n):
        t = i / SR
        if t <= pts[0][0]:
            out[i] = pts[0][1]
            continue
        if t >= pts[-1][0]:
            out[i] = pts[-1][1]
            continue
        for j in range(1, len(pts)):
            t0, v0 = pts[j - 1]
            t1, v1 = pts[j]
            if t <= t1:
                u = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
                out[i] = v0 + (v1 - v0) * smooth(u)
                break
    return out


# ---------------------------------------------------------------------------
# Oscillators and simple models


def sine(freq, sec, phase=0.0):
    w = TAU * freq / SR
    return [math.sin(phase + w * i) for i in range(ns(sec))]


def chirp(sec, f_of_t, phase=0.0):
    """Sine whose frequency follows f_of_t(t) (phase accumulated)."""
    n = ns(sec)
    out = [0.0] * n
    ph = phase
    for i in range(n):
        out[i] = math.sin(ph)
        ph += TAU * f_of_t(i / SR) / SR
    return out


def exp_glide(f0, f1, glide):
    """Frequency function that glides exponentially from f0 to f1 in `glide` s."""
    ratio = f1 / f0

    def f(t):
        u = min(1.0, t / glide)
        return f0 * ratio ** u

    return f


def modal(sec, modes, attack=0.0008, detune=1.0):
    """Sum of exponentially decaying sines: (freq, amp, tau) per mode.
    Good for knocks, wood, plastic, bells and clicks."""
    n = ns(sec)
    out = [0.0] * n
    for f, amp, tau in modes:
        f *= detune
        if f >= SR * 0.45:
            continue
        w = TAU * f / SR
        k = math.exp(-1.0 / (tau * SR))
        g = amp
        m = min(n, int(tau * SR * 12))  # stop once it is far below audibility
        for i in range(m):
            out[i] += g * math.sin(w * i)
            g *= k
    a = max(1, ns(attack))
    for i in range(min(a, n)):
        out[i] *= smooth(i / a)
    return out


def bell(freq, sec, bright=1.0, decay=1.0):
    """A soft glockenspiel / music-box tone."""
    return modal(
        sec,
        [
            (freq, 1.0, 0.55 * decay),
            (freq * 2.0, 0.22 * bright, 0.22 * decay),
            (freq * 3.0, 0.07 * bright, 0.12 * decay),
            (freq * 4.16, 0.05 * bright, 0.05 * decay),
        ],
        attack=0.002,
    )


def celesta(freq, sec, decay=1.0):
    return modal(
        sec,
        [
            (freq, 1.0, 0.75 * decay),
            (freq * 2.0, 0.18, 0.30 * decay),
            (freq * 3.0, 0.05, 0.15 * decay),
            (freq * 5.04, 0.025, 0.05 * decay),
        ],
        attack=0.003,
    )


def marimba(freq, sec, decay=1.0):
    return modal(
        sec,
        [
            (freq, 1.0, 0.32 * decay),
            (freq * 3.98, 0.22, 0.05 * decay),
            (freq * 9.1, 0.04, 0.015 * decay),
        ],
        attack=0.0025,
    )


def bubble(f0, dur, rise=1.35, amp=1.0):
    """A water bubble: a sine that rises in pitch while it dies away."""
    n = ns(dur)
    out = [0.0] * n
    ph = 0.0
    tau = dur / 3.5
    a = max(1, ns(0.0015))
    for i in range(n):
        t = i / SR
        f = f0 * (1.0 + (rise - 1.0) * t / dur)
        e = math.exp(-t / tau) * (smooth(i / a) if i < a else 1.0)
        out[i] = amp * e * math.sin(ph)
        ph += TAU * f / SR
    return out


def noise(n, seed):
    r = random.Random(seed)
    return [r.uniform(-1.0, 1.0) for _ in range(n)]


def noise_sec(sec, seed):
    return noise(ns(sec), seed)


def smooth_random(n, rate, seed):
    """Slowly wandering random control signal in about [-1, 1]."""
    x = noise(n, seed)
    y = lowpass(lowpass(x, rate), rate)
    peak = max(1e-9, max(abs(v) for v in y))
    return [v / peak for v in y]


def karplus(freq, sec, seed, bright=0.5, decay=0.996):
    """Plucked string (Karplus-Strong) with a soft, pre-filtered excitation.
    The loop is a fractional delay (linear interpolation) plus a one-zero
    lowpass whose delay of (1 - bright) samples is taken off the delay line,
    so the string is in tune."""
    n = ns(sec)
    P = SR / freq - (1.0 - bright)
    N = int(P)
    frac = P - N
    r = random.Random(seed)
    exc = [r.uniform(-1.0, 1.0) for _ in range(N + 2)]
    for _ in range(3):  # soften the excitation
        exc = [0.5 * (exc[i] + exc[i - 1]) for i in range(len(exc))]
    s = exc + [0.0] * n
    out = [0.0] * n
    prev = 0.0
    base = N + 2
    for i in range(n):
        j = base + i
        y = s[j - N] * (1.0 - frac) + s[j - N - 1] * frac
        s[j] = decay * (bright * y + (1.0 - bright) * prev)
        prev = y
        out[i] = y
    return out


# ---------------------------------------------------------------------------
# Filters


def lowpass(x, fc):
    a = 1.0 - math.exp(-TAU * fc / SR)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, fc):
    lp = lowpass(x, fc)
    return [a - b for a, b in zip(x, lp)]


def _rbj(kind, f0, q, gain_db=0.0):
    f0 = min(max(f0, 10.0), SR * 0.45)
    w0 = TAU * f0 / SR
    cw = math.cos(w0)
    alpha = math.sin(w0) / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "hp":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "bp":
        b0, b1, b2 = alpha, 0.0, -alpha
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "peak":
        A = 10 ** (gain_db / 40.0)
        b0, b1, b2 = 1 + alpha * A, -2 * cw, 1 - alpha * A
        a0, a1, a2 = 1 + alpha / A, -2 * cw, 1 - alpha / A
    else:
        raise ValueError(kind)
    return b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0


def biquad(x, kind, f0, q=0.707, gain_db=0.0, step=32):
    """RBJ biquad. f0 may be a number or a function of time in seconds
    (coefficients are then refreshed every `step` samples)."""
    varying = callable(f0)
    b0, b1, b2, a1, a2 = _rbj(kind, f0(0.0) if varying else f0, q, gain_db)
    z1 = z2 = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        if varying and i % step == 0:
            b0, b1, b2, a1, a2 = _rbj(kind, f0(i / SR), q, gain_db)
        y = b0 * v + z1
        z1 = b1 * v - a1 * y + z2
        z2 = b2 * v - a2 * y
        out[i] = y
    return out


# ---------------------------------------------------------------------------
# Reverb (a small Freeverb-style room)

_COMBS = [1116, 1188, 1277, 1356, 1422, 1491]
_ALLPASSES = [556, 441, 341]


def _comb(x, d, fb, damp):
    buf = [0.0] * d
    out = [0.0] * len(x)
    idx = 0
    store = 0.0
    for i, v in enumerate(x):
        o = buf[idx]
        out[i] = o
        store = o * (1.0 - damp) + store * damp
        buf[idx] = v + store * fb
        idx += 1
        if idx == d:
            idx = 0
    return out


def _allpass(x, d, g=0.5):
    buf = [0.0] * d
    out = [0.0] * len(x)
    idx = 0
    for i, v in enumerate(x):
        b = buf[idx]
        out[i] = b - v
        buf[idx] = v + b * g
        idx += 1
        if idx == d:
            idx = 0
    return out


def reverb_wet(x, room=0.6, damp=0.45):
    fb = 0.7 + 0.28 * room
    acc = [0.0] * len(x)
    for d in _COMBS:
        c = _comb(x, d, fb, damp)
        for i, v in enumerate(c):
            acc[i] += v
    for d in _ALLPASSES:
        acc = _allpass(acc, d)
    g = 1.0 / len(_COMBS)
    return [v * g for v in acc]


def reverb(x, wet=0.18, room=0.5, damp=0.45, tail=0.0):
    """Dry signal plus a soft room; `tail` seconds of room are appended."""
    src = x + [0.0] * ns(tail)
    w = reverb_wet(src, room, damp)
    return [a + wet * b for a, b in zip(src, w)]


def reverb_loop(x, wet=0.2, room=0.6, damp=0.5):
    """Room for a loop: the reverb runs over two passes of the loop and the
    second pass is kept, so the tail of the end rings into the start."""
    L = len(x)
    w = reverb_wet(x + x, room, damp)[L:]
    return [a + wet * b for a, b in zip(x, w)]


# ---------------------------------------------------------------------------
# Loops


def loopify(x, L, X):
    """Make a seamless loop of L samples from x (at least L + X samples long)
    with an equal-power crossfade of X samples: the end of the loop runs
    straight into its start."""
    assert len(x) >= L + X
    y = x[:L]
    for i in range(X):
        u = i / X
        y[i] = x[i] * math.sin(HALF_PI * u) + x[L + i] * math.cos(HALF_PI * u)
    return y


def rotate_to_quiet_zero(y, window=0.01):
    """Rotate a loop so it starts at the quietest upward zero crossing: the
    first and last samples are then both near zero, which keeps the very
    first play free of a click as well."""
    L = len(y)
    w = ns(window)
    energy = [v * v for v in y]
    best, best_e = 0, math.inf
    # running energy over a window centred on each candidate
    s = sum(energy[i % L] for i in range(-w, w))
    for i in range(L):
        if y[i - 1] < 0.0 <= y[i]:
            e = s + 50.0 * (y[i] * y[i] + y[i - 1] * y[i - 1])
            if e < best_e:
                best, best_e = i, e
        s += energy[(i + w) % L] - energy[(i - w) % L]
    return y[best:] + y[:best]


# ---------------------------------------------------------------------------
# Finishing


def start_at_zero_before(y, max_shift=0.02):
    """Rotate a loop back by at most max_shift seconds so that it starts on
    the gentlest zero crossing just before its musical start: the first
    play then begins at silence-level and the first beat is not moved
    audibly."""
    L = len(y)
    best, best_cost = 0, math.inf
    for k in range(1, ns(max_shift)):
        i = L - k
        if (y[i - 1] < 0.0 <= y[i]) or (y[i - 1] > 0.0 >= y[i]):
            cost = abs(y[i] - y[i - 1]) + abs(y[i]) + 0.0005 * k / SR
            if cost < best_cost:
                best, best_cost = i, cost
    if best == 0:
        return y
    return y[best:] + y[:best]


def remove_dc_loop(x):
    m = sum(x) / len(x)
    return [v - m for v in x]


def fade(x, fade_in=0.003, fade_out=0.03):
    n = len(x)
    a = max(1, ns(fade_in))
    b = max(1, ns(fade_out))
    out = list(x)
    for i in range(min(a, n)):
        out[i] *= smooth(i / a)
    for i in range(min(b, n)):
        out[n - 1 - i] *= smooth(i / b)
    return out


def normalize(x, peak_db):
    p = max(abs(v) for v in x)
    if p <= 0:
        return x
    g = from_db(peak_db) / p
    return [v * g for v in x]


def finish_oneshot(x, peak_db=-3.0, fade_in=0.003, fade_out=0.03, hp=25.0):
    x = highpass(x, hp)
    x = fade(x, fade_in, fade_out)
    return normalize(x, peak_db)


def finish_loop(x, peak_db):
    return normalize(remove_dc_loop(x), peak_db)


# ---------------------------------------------------------------------------
# Writing


def write_wav(path, x):
    frames = bytearray()
    for v in x:
        s = int(round(max(-1.0, min(1.0, v)) * 32767.0))
        frames += struct.pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))


def encode_ogg(wav_path, ogg_path, name):
    cmd = [
        "sox", "-R", "-V1", wav_path,
        "--comment", "Playrooms: %s (synthesised by scripts/make_sounds.py)" % name,
        "-C", "3", ogg_path,
    ]
    subprocess.run(cmd, check=True)


# ===========================================================================
# User interface


def snd_click_s():
    sec = 0.12
    n = ns(sec)
    body = chirp(sec, exp_glide(1500.0, 520.0, 0.012))
    body = mul(body, env_perc(n, 0.0008, 0.016))
    tick = biquad(noise(n, 11), "bp", 2600.0, 1.2)
    tick = mul(tick, env_perc(n, 0.0004, 0.0025))
    return add(body, scale(tick, 0.35))


def snd_button_tap():
    sec = 0.18
    n = ns(sec)
    f = 880.0
    tone = chirp(sec, exp_glide(f * 0.94, f, 0.012))
    over = chirp(sec, exp_glide(f * 3.9 * 0.94, f * 3.9, 0.012))
    x = add(mul(tone, env_perc(n, 0.0015, 0.045)),
            scale(mul(over, env_perc(n, 0.0015, 0.010)), 0.2))
    return x


def snd_whoosh():
    sec = 0.5
    n = ns(sec)
    src = noise(n, 21)
    band = biquad(src, "bp", exp_glide(350.0, 2100.0, 0.42), 1.3)
    body = biquad(src, "lp", exp_glide(300.0, 1200.0, 0.42), 0.7)
    env = env_shape(n, [(0.0, 0.0), (0.2, 1.0), (0.46, 0.0)])
    return mul(add(band, scale(body, 0.35)), env)


def snd_back():
    sec = 0.3
    x = zeros(sec)
    mix(x, marimba(mtof(79), 0.25), 0.0, 0.9)   # G5
    mix(x, marimba(mtof(74), 0.22), 0.085, 1.0)  # D5
    return x


# ===========================================================================
# Stars, gift box, achievements


def snd_star_press():
    sec = 0.62
    x = zeros(sec)
    mix(x, bell(mtof(93), 0.6, bright=0.8), 0.0, 1.0)  # A6
    r = random.Random(31)
    for k, m in enumerate([96, 100, 103, 105, 108]):   # C7 E7 G7 A7 C8
        t = 0.03 + 0.035 * k + r.uniform(0.0, 0.012)
        mix(x, modal(0.2, [(mtof(m), 1.0, 0.045)], attack=0.004), t,
            0.28 * (1.0 - 0.12 * k))
    return reverb(x, wet=0.22, room=0.45)[: ns(sec)]


def snd_star_submit():
    sec = 1.15
    x = zeros(sec)
    notes = [84, 88, 91, 96, 100]  # C6 E6 G6 C7 E7
    for k, m in enumerate(notes):
        mix(x, bell(mtof(m), 0.9, bright=0.7, decay=1.2), 0.075 * k,
            0.75 + 0.06 * k)
    # soft shimmer rising under the arpeggio
    n = ns(0.7)
    sh = chirp(0.7, exp_glide(mtof(96), mtof(103), 0.5))
    trem = [0.6 + 0.4 * math.sin(TAU * 11.0 * i / SR) for i in range(n)]
    sh = mul(mul(sh, trem), env_shape(n, [(0, 0), (0.25, 1), (0.7, 0)]))
    mix(x, sh, 0.3, 0.12)
    return reverb(x, wet=0.25, room=0.55)[: ns(sec)]


def snd_gift_press():
    sec = 0.35

    def knock(seed, det):
        y = modal(0.25, [(205 * det, 1.0, 0.035), (470 * det, 0.55, 0.022),
                         (830 * det, 0.3, 0.013), (1350 * det, 0.12, 0.007)],
                  attack=0.0006)
        hit = lowpass(noise(ns(0.25), seed), 1800.0)
        hit = mul(hit, env_perc(len(hit), 0.0004, 0.004))
        return add(y, scale(hit, 0.5))

    x = zeros(sec)
    mix(x, knock(41, 1.0), 0.0, 1.0)
    mix(x, knock(42, 1.04), 0.11, 0.75)
    return x


def snd_gift_pop():
    sec = 1.25
    x = zeros(sec)
    n = ns(0.12)
    pop = chirp(0.12, exp_glide(260.0, 1150.0, 0.035))
    pop = mul(pop, env_perc(n, 0.001, 0.03))
    puff = lowpass(lowpass(noise(n, 51), 1600.0), 1600.0)
    puff = mul(puff, env_perc(n, 0.001, 0.02))
    mix(x, add(pop, scale(puff, 1.2)), 0.0, 1.0)
    for k, m in enumerate([91, 95, 98, 103]):  # G6 B6 D7 G7
        mix(x, bell(mtof(m), 0.7, bright=0.6), 0.07 + 0.055 * k, 0.45)
    r = random.Random(52)
    pent = [96, 98, 100, 103, 105, 108]
    for k in range(7):
        t = 0.3 + 0.08 * k + r.uniform(0, 0.03)
        m = r.choice(pent)
        mix(x, modal(0.2, [(mtof(m), 1.0, 0.05)], attack=0.004), t,
            0.22 * (1.0 - k / 9.0))
    return reverb(x, wet=0.25, room=0.5)[: ns(sec)]


def soft_brass(freq, sec, vib_delay=0.15):
    """A rounded horn-like tone: decreasing harmonics, soft attack, light vibrato."""
    n = ns(sec)
    out = [0.0] * n
    phs = [0.0] * 7
    for i in range(n):
        t = i / SR
        vib = 1.0 + 0.004 * math.sin(TAU * 5.5 * t) * smooth((t - vib_delay) / 0.2)
        f = freq * vib
        s = 0.0
        for h in range(1, 7):
            if f * h < SR * 0.45:
                s += math.sin(phs[h]) / (h ** 1.6)
                phs[h] += TAU * f * h / SR
        out[i] = s
    env = env_shape(n, [(0, 0), (0.018, 1.0), (0.08, 0.8), (sec - 0.12, 0.7), (sec, 0.0)])
    return mul(lowpass(out, 3200.0), env)


def snd_achievement():
    sec = 1.45
    x = zeros(sec)
    # da-da-da-daaa: G5 C6 E6 G6, with a C major chord under the last note
    lead = [(79, 0.0, 0.13), (84, 0.12, 0.13), (88, 0.24, 0.13), (91, 0.36, 0.85)]
    for m, t, d in lead:
        mix(x, soft_brass(mtof(m), d + 0.08), t, 0.55)
        mix(x, bell(mtof(m), 0.6, bright=0.4), t, 0.35)
    for m in (72, 76, 79):
        mix(x, soft_brass(mtof(m), 0.85), 0.36, 0.2)
    return reverb(x, wet=0.22, room=0.55)[: ns(sec)]


def snd_unlock():
    sec = 0.95
    x = zeros(sec)
    for t, det, g in ((0.0, 1.0, 0.6), (0.05, 0.85, 0.5)):
        click = modal(0.05, [(2200 * det, 1.0, 0.004), (3350 * det, 0.5, 0.0025),
                             (1250 * det, 0.4, 0.006)], attack=0.0004)
        mix(x, click, t, g)
    n = ns(0.35)
    gl = chirp(0.35, exp_glide(700.0, 2100.0, 0.3))
    gl = mul(gl, env_shape(n, [(0, 0), (0.12, 1), (0.35, 0)]))
    mix(x, gl, 0.08, 0.12)
    mix(x, bell(mtof(86), 0.8), 0.12, 0.6)  # D6
    mix(x, bell(mtof(91), 0.75), 0.22, 0.7)  # G6
    return reverb(x, wet=0.2, room=0.5)[: ns(sec)]


# ===========================================================================
# Props


def latch_click(det=1.0, seed=61):
    y = modal(0.04, [(1800 * det, 1.0, 0.004), (2900 * det, 0.5, 0.0025),
                     (950 * det, 0.5, 0.006)], attack=0.0004)
    hit = biquad(noise(len(y), seed), "bp", 2500.0 * det, 1.0)
    hit = mul(hit, env_perc(len(hit), 0.0003, 0.0015))
    return add(y, scale(hit, 0.4))


def air_swoosh(sec, f0, f1, seed, q=0.9):
    n = ns(sec)
    src = noise(n, seed)
    y = biquad(src, "bp", exp_glide(f0, f1, sec), q)
    y = lowpass(y, 2500.0)
    return y


def wood_thud(seed, det=1.0):
    y = modal(0.3, [(130 * det, 1.0, 0.06), (235 * det, 0.8, 0.04),
                    (390 * det, 0.35, 0.02), (720 * det, 0.12, 0.01)], attack=0.0015)
    hit = lowpass(lowpass(noise(len(y), seed), 900.0), 900.0)
    hit = mul(hit, env_perc(len(hit), 0.001, 0.012))
    return add(y, scale(hit, 1.5))


def snd_door_open():
    sec = 0.7
    x = zeros(sec)
    mix(x, latch_click(), 0.0, 0.55)
    n = ns(0.6)
    sw = mul(air_swoosh(0.6, 250.0, 700.0, 62),
             env_shape(n, [(0, 0), (0.22, 1.0), (0.6, 0.0)]))
    mix(x, sw, 0.06, 1.6)
    # a soft wooden bump of the door reaching its stop
    mix(x, modal(0.2, [(240, 1.0, 0.03), (520, 0.4, 0.015)], attack=0.002), 0.46, 0.25)
    return x


def snd_door_close():
    sec = 0.5
    x = zeros(sec)
    n = ns(0.16)
    sw = mul(air_swoosh(0.16, 700.0, 300.0, 71),
             env_shape(n, [(0, 0), (0.1, 1.0), (0.16, 0.2)]))
    mix(x, sw, 0.0, 0.9)
    mix(x, wood_thud(72), 0.13, 1.0)
    mix(x, latch_click(0.9, 73), 0.15, 0.35)
    return x


def snd_tape_play():
    sec = 1.35
    x = zeros(sec)
    # the play key
    mix(x, modal(0.05, [(1400, 1.0, 0.005), (2300, 0.4, 0.003), (600, 0.6, 0.008)],
                 attack=0.0005), 0.0, 0.35)
    mix(x, modal(0.05, [(1100, 1.0, 0.004), (1900, 0.3, 0.003)], attack=0.0005), 0.04, 0.2)
    # a little music-box tune: C6 E6 G6 E6 C7 with a G5/C6 underneath
    tune = [(84, 0.12), (88, 0.26), (91, 0.40), (88, 0.54), (96, 0.68)]
    for m, t in tune:
        d = 0.9 if m == 96 else 0.5
        mix(x, celesta(mtof(m), d, decay=0.8), t, 0.6)
    mix(x, celesta(mtof(72), 0.9, decay=0.9), 0.12, 0.3)
    mix(x, celesta(mtof(79), 0.7, decay=0.9), 0.40, 0.25)
    mix(x, celesta(mtof(76), 0.8, decay=0.9), 0.68, 0.3)
    # gentle tape wobble
    n = len(x)
    wob = [x[i] * (1.0 + 0.03 * math.sin(TAU * 5.0 * i / SR)) for i in range(n)]
    return reverb(wob, wet=0.18, room=0.45)[: ns(sec)]


def snd_note_pop():
    sec = 0.22
    n = ns(sec)
    f = mtof(83)  # B5
    tone = chirp(sec, exp_glide(f * 0.75, f, 0.018))
    over = chirp(sec, exp_glide(2 * f * 0.75, 2 * f, 0.018))
    return add(mul(tone, env_perc(n, 0.002, 0.055)),
               scale(mul(over, env_perc(n, 0.002, 0.02)), 0.18))


def water_bed(N, seed, center=1000.0):
    src = noise(N, seed)
    a = biquad(src, "bp", center, 0.55)
    b = biquad(src, "bp", center * 2.6, 0.8)
    bed = add(a, scale(b, 0.45))
    bed = lowpass(bed, 5500.0)
    mod = smooth_random(N, 7.0, seed + 1)
    return [v * (0.78 + 0.22 * m) for v, m in zip(bed, mod)]


def snd_water_run():
    L, X = ns(1.5), ns(0.35)
    y = loopify(water_bed(L + X, 81), L, X)
    y = scale(y, 1.0 / max(abs(v) for v in y))
    r = random.Random(82)
    for _ in range(34):
        f0 = r.uniform(550.0, 1700.0)
        b = bubble(f0, r.uniform(0.018, 0.05), rise=1.3, amp=r.uniform(0.15, 0.4))
        mix_wrap(y, b, r.randrange(L))
    return rotate_to_quiet_zero(y)


def snd_tea_pour():
    sec = 1.4
    n = ns(sec)
    src = noise(n, 91)
    # the stream's resonance rises as the cup fills
    tone = biquad(src, "bp", lambda t: 520.0 * (2.4 ** (t / sec)), 4.0)
    air = biquad(src, "bp", 2200.0, 0.7)
    mod = smooth_random(n, 9.0, 92)
    y = [(a + 0.25 * b) * (0.75 + 0.25 * m) for a, b, m in zip(tone, air, mod)]
    y = mul(y, env_shape(n, [(0, 0), (0.08, 1.0), (1.05, 0.9), (1.36, 0.0)]))
    peak = max(abs(v) for v in y)
    y = scale(y, 1.0 / peak)
    r = random.Random(93)
    for k in range(16):
        t = r.uniform(0.05, 1.1)
        f0 = 600.0 * (2.2 ** (t / sec)) * r.uniform(0.85, 1.2)
        mix(y, bubble(f0, r.uniform(0.02, 0.045), amp=r.uniform(0.12, 0.3)), t)
    return y


def snd_phone_ring():
    sec = 1.3
    x = zeros(sec)
    hi, lo = mtof(91), mtof(88)  # G6 / E6
    for start in (0.0, 0.62):
        k = 0
        t = 0.0
        while t < 0.42:
            f = hi if k % 2 == 0 else lo
            g = 0.55 * smooth(t / 0.05) * (1.0 - 0.35 * t / 0.42)
            mix(x, modal(0.12, [(f, 1.0, 0.04), (f * 2.0, 0.15, 0.015)], attack=0.003),
                start + t, g)
            t += 1.0 / 22.0
            k += 1
    return reverb(x, wet=0.15, room=0.4)[: ns(sec)]


def snd_light_switch():
    sec = 0.15
    x = zeros(sec)
    for t, det, g in ((0.0, 1.0, 1.0), (0.032, 0.82, 0.45)):
        y = modal(0.06, [(1900 * det, 0.8, 0.004), (3100 * det, 0.35, 0.002),
                         (170 * det, 0.6, 0.01), (650 * det, 0.5, 0.006)], attack=0.0004)
        hit = biquad(noise(len(y), 101 + int(t * 1000)), "bp", 2500.0 * det, 1.0)
        hit = mul(hit, env_perc(len(hit), 0.0003, 0.0012))
        mix(x, add(y, scale(hit, 0.5)), t, g)
    return lowpass(x, 6000.0)


def grains(sec, density_env, seed, gmin=0.003, gmax=0.009, rate=900.0):
    """Sparse short noise grains; density_env(t) in [0, 1] scales the rate."""
    n = ns(sec)
    out = [0.0] * n
    r = random.Random(seed)
    t = 0.0
    while t < sec:
        t += r.expovariate(rate)
        d = density_env(t)
        if d <= 0 or r.random() > d:
            continue
        gl = ns(r.uniform(gmin, gmax))
        amp = r.uniform(0.2, 1.0) * d
        o = ns(t)
        for i in range(gl):
            if o + i >= n:
                break
            w = math.sin(math.pi * i / gl)
            out[o + i] += amp * w * w * r.uniform(-1.0, 1.0)
    return out


def snd_plant_rustle():
    sec = 0.72

    def dens(t):
        return 0.9 * smooth(t / 0.08) * smooth((0.32 - t) / 0.1) + \
            0.7 * smooth((t - 0.25) / 0.08) * smooth((0.66 - t) / 0.15)

    g = grains(sec, dens, 111, rate=1400.0)
    g = biquad(g, "bp", 3000.0, 0.7)
    g = highpass(g, 700.0)
    g = lowpass(g, 7000.0)
    return g


def snd_frame_swap():
    sec = 0.45
    x = zeros(sec)
    n = ns(0.24)
    sw = biquad(noise(n, 121), "bp", exp_glide(900.0, 2600.0, 0.22), 1.2)
    sw = mul(sw, env_shape(n, [(0, 0), (0.14, 1.0), (0.24, 0.0)]))
    mix(x, sw, 0.0, 0.8)
    tock = modal(0.2, [(660, 1.0, 0.03), (1480, 0.45, 0.014), (2450, 0.15, 0.006)],
                 attack=0.0006)
    mix(x, tock, 0.2, 0.9)
    return x


def motor_hum(L, f, harmonics, lfo_hz, lfo_depth, seed):
    """Exactly periodic over L samples when f and lfo_hz are multiples of
    SR / L. harmonics: list of (number, amp)."""
    r = random.Random(seed)
    phases = [r.uniform(0, TAU) for _ in harmonics]
    out = [0.0] * L
    for (h, a), p in zip(harmonics, phases):
        w = TAU * f * h / SR
        for i in range(L):
            out[i] += a * math.sin(w * i + p)
    wl = TAU * lfo_hz / SR
    return [v * (1.0 - lfo_depth + lfo_depth * math.sin(wl * i)) for i, v in enumerate(out)]


def snd_hair_dryer():
    sec = 1.5
    L, X = ns(sec), ns(0.35)
    src = noise(L + X, 131)
    air = add(lowpass(lowpass(src, 1700.0), 1700.0), scale(biquad(src, "bp", 750.0, 0.8), 0.8))
    air = loopify(air, L, X)
    air = scale(air, 1.0 / max(abs(v) for v in air))
    # 200 Hz motor with a light fan whine at 1000 Hz; 4 Hz wobble (periodic in 1.5 s)
    hum = motor_hum(L, 200.0, [(1, 0.5), (2, 0.35), (3, 0.18), (4, 0.08), (5, 0.05)],
                    4.0, 0.12, 132)
    whine = motor_hum(L, 1000.0, [(1, 0.05)], 2.0, 0.3, 133)
    y = add(scale(air, 0.75), scale(hum, 0.35), whine)
    return rotate_to_quiet_zero(y)


def snd_vacuum():
    sec = 1.5
    L, X = ns(sec), ns(0.35)
    src = noise(L + X, 141)
    air = add(lowpass(lowpass(src, 1100.0), 1100.0), scale(biquad(src, "bp", 420.0, 0.9), 1.0))
    air = loopify(air, L, X)
    air = scale(air, 1.0 / max(abs(v) for v in air))
    hum = motor_hum(L, 120.0, [(1, 0.4), (2, 0.45), (3, 0.25), (4, 0.12), (6, 0.05)],
                    2.0, 0.1, 142)
    whine = motor_hum(L, 1600.0, [(1, 0.025)], 2.0, 0.4, 143)
    y = add(scale(air, 0.8), scale(hum, 0.35), whine)
    return rotate_to_quiet_zero(y)


def snd_bin_drop():
    sec = 0.6
    x = zeros(sec)

    def bonk(seed, det):
        y = modal(0.45, [(185 * det, 1.0, 0.11), (410 * det, 0.6, 0.06),
                         (760 * det, 0.3, 0.035), (1230 * det, 0.12, 0.018)], attack=0.001)
        hit = lowpass(noise(len(y), seed), 1500.0)
        hit = mul(hit, env_perc(len(hit), 0.0005, 0.006))
        return add(y, scale(hit, 0.8))

    mix(x, bonk(151, 1.0), 0.0, 1.0)
    mix(x, bonk(152, 1.02), 0.13, 0.35)
    mix(x, bonk(153, 1.03), 0.21, 0.14)
    return x


def snd_bucket():
    sec = 0.9
    n = ns(sec)
    src = noise(n, 161)
    impact = biquad(src, "lp", exp_glide(4200.0, 700.0, 0.3), 0.8)
    impact = mul(impact, env_perc(n, 0.004, 0.11))
    body = biquad(noise(n, 162), "bp", 520.0, 1.0)
    body = mul(body, env_perc(n, 0.006, 0.18))
    y = add(impact, scale(body, 1.2))
    y = scale(y, 1.0 / max(abs(v) for v in y))
    r = random.Random(163)
    for k in range(28):
        t = 0.01 + (r.random() ** 1.8) * 0.55
        b = bubble(r.uniform(380.0, 1500.0), r.uniform(0.025, 0.07), rise=1.4,
                   amp=r.uniform(0.2, 0.55) * (1.0 - t))
        mix(y, b, t)
    for k in range(5):  # a few late droplets
        t = r.uniform(0.35, 0.75)
        mix(y, bubble(r.uniform(1400.0, 2300.0), 0.025, rise=1.3, amp=0.18), t)
    return lowpass(y, 7000.0)


def snd_drop():
    sec = 0.3
    n = ns(sec)
    body = chirp(sec, exp_glide(190.0, 95.0, 0.08))
    body = mul(body, env_perc(n, 0.002, 0.045))
    mode = mul(sine(360.0, sec), env_perc(n, 0.002, 0.018))
    hit = lowpass(lowpass(noise(n, 171), 700.0), 700.0)
    hit = mul(hit, env_perc(n, 0.0015, 0.015))
    return add(body, scale(mode, 0.35), scale(hit, 1.5))


def snd_pickup():
    sec = 0.13
    n = ns(sec)
    tone = chirp(sec, exp_glide(540.0, 1080.0, 0.07))
    over = chirp(sec, exp_glide(1080.0, 2160.0, 0.07))
    env = env_perc(n, 0.004, 0.032)
    return add(mul(tone, env), scale(mul(over, env), 0.12))


def snd_sit():
    sec = 0.42
    n = ns(sec)
    puff = lowpass(lowpass(noise(n, 181), 750.0), 750.0)
    puff = mul(puff, env_perc(n, 0.018, 0.075))
    squish = biquad(noise(n, 182), "bp", 340.0, 2.0)
    squish = mul(squish, env_perc(n, 0.012, 0.06))
    body = chirp(sec, exp_glide(170.0, 105.0, 0.12))
    body = mul(body, env_perc(n, 0.01, 0.06))
    y = add(scale(puff, 2.5), scale(squish, 1.2), scale(body, 0.5))
    return y


def snd_stamp():
    sec = 0.35
    n = ns(sec)
    body = chirp(sec, exp_glide(240.0, 85.0, 0.06))
    body = mul(body, env_perc(n, 0.0015, 0.05))
    ka = biquad(noise(n, 191), "bp", 1700.0, 1.1)
    ka = mul(ka, env_perc(n, 0.0005, 0.006))
    slap = mul(sine(520.0, sec), env_perc(n, 0.001, 0.016))
    return add(body, scale(ka, 0.6), scale(slap, 0.3))


def snd_cart():
    sec = 1.0
    n = ns(sec)
    env = env_shape(n, [(0, 0), (0.06, 1.0), (0.7, 0.85), (0.97, 0.0)])
    rumble = biquad(noise(n, 201), "bp", 260.0, 1.0)
    rumble = lowpass(rumble, 700.0)
    y = scale(rumble, 0.5)
    y = scale(y, 1.0 / max(abs(v) for v in y))
    # wheel seams: little ticks that slow down as the cart coasts
    r = random.Random(202)
    t = 0.02
    while t < 0.95:
        rate = 15.0 - 7.0 * (t / sec)
        tick = modal(0.03, [(880 * r.uniform(0.95, 1.05), 1.0, 0.005),
                            (1650, 0.4, 0.003), (330, 0.5, 0.008)], attack=0.0005)
        mix(y, tick, t, 0.55)
        t += 1.0 / rate
    return mul(y, env)


def snd_clock_tick():
    sec = 1.0
    x = zeros(sec)
    tick = modal(0.08, [(2200, 1.0, 0.010), (3300, 0.4, 0.005), (1150, 0.5, 0.012)],
                 attack=0.0004)
    tock = modal(0.08, [(1550, 1.0, 0.012), (2450, 0.35, 0.006), (820, 0.55, 0.014)],
                 attack=0.0004)
    mix(x, tick, 0.01, 0.9)
    mix(x, tock, 0.51, 1.0)
    return lowpass(x, 6500.0)


def snd_bbq_sizzle():
    sec = 1.5
    L, X = ns(sec), ns(0.35)
    src = noise(L + X, 211)
    hiss = biquad(highpass(src, 1800.0), "bp", 3400.0, 0.6)
    hiss = lowpass(lowpass(hiss, 6000.0), 6000.0)
    mod = smooth_random(L + X, 14.0, 212)
    hiss = [v * (0.55 + 0.45 * abs(m)) for v, m in zip(hiss, mod)]
    hiss = loopify(hiss, L, X)
    hiss = scale(hiss, 0.6 / max(abs(v) for v in hiss))
    r = random.Random(213)
    for _ in range(70):  # fat crackling
        d = ns(r.uniform(0.0008, 0.003))
        amp = r.uniform(0.1, 0.7) ** 2 * 1.1
        pop = [amp * r.uniform(-1, 1) * math.sin(math.pi * i / d) for i in range(d)]
        pop = biquad(pop + [0.0] * ns(0.004), "bp", r.uniform(1800, 3800), 1.2)
        mix_wrap(hiss, pop, r.randrange(L))
    return rotate_to_quiet_zero(hiss)


def snd_coffee():
    sec = 1.4
    n = ns(sec)
    bed = lowpass(lowpass(noise(n, 221), 500.0), 500.0)
    mod = smooth_random(n, 6.0, 222)
    bed = [v * (0.5 + 0.5 * abs(m)) for v, m in zip(bed, mod)]
    bed = scale(bed, 0.3 / max(abs(v) for v in bed))
    y = mul(bed, env_shape(n, [(0, 0), (0.1, 1.0), (1.1, 0.8), (1.38, 0)]))
    r = random.Random(223)
    t = 0.05
    while t < 1.05:
        f0 = r.uniform(260.0, 560.0)
        mix(y, bubble(f0, r.uniform(0.045, 0.09), rise=1.6, amp=r.uniform(0.35, 0.7)), t)
        t += r.uniform(0.05, 0.13)
    # a puff of steam at the end
    m = ns(0.45)
    steam = biquad(noise(m, 224), "bp", 3800.0, 0.8)
    steam = mul(steam, env_shape(m, [(0, 0), (0.15, 1.0), (0.45, 0)]))
    mix(y, steam, 0.88, 0.12)
    return y


def snd_chew():
    sec = 0.78
    x = zeros(sec)
    for k, t in enumerate((0.0, 0.25, 0.5)):
        det = (1.0, 1.06, 0.96)[k]

        def dens(u):
            return smooth(u / 0.01) * smooth((0.085 - u) / 0.05)

        crunch = grains(0.12, dens, 231 + k, gmin=0.002, gmax=0.005, rate=1500.0)
        crunch = biquad(crunch, "bp", 1700.0 * det, 0.9)
        crunch = lowpass(crunch, 5000.0)
        m = ns(0.16)
        # a soft closed-mouth "mm"
        hum = motor_hum(m, 190.0 * det, [(1, 1.0), (2, 0.5), (3, 0.25)], 0.0, 0.0, 234 + k)
        hum = lowpass(hum, 650.0)
        hum = mul(hum, env_shape(m, [(0, 0), (0.02, 1.0), (0.07, 0.7), (0.16, 0.0)]))
        mix(x, crunch, t + 0.01, 1.0)
        mix(x, hum, t, 0.22)
    return x


def snd_brush():
    sec = 0.62
    x = zeros(sec)
    for k, (t, f0, f1) in enumerate(((0.0, 2400.0, 3600.0), (0.3, 3600.0, 2400.0))):
        d = 0.29
        n = ns(d)
        g = grains(d, lambda u: 1.0, 241 + k, gmin=0.001, gmax=0.004, rate=2500.0)
        bed = noise(n, 243 + k)
        s = add(scale(g, 1.2), scale(bed, 0.35))
        s = biquad(s, "bp", exp_glide(f0, f1, d), 0.9)
        s = mul(s, env_shape(n, [(0, 0), (0.08, 1.0), (0.18, 0.8), (0.29, 0)]))
        mix(x, s, t, 1.0 if k == 0 else 0.85)
    return lowpass(x, 8000.0)


def snd_snip():
    """Scissors: two quick snips, each a bright blade scrape ending in a small metal tick."""
    sec = 0.42
    x = zeros(sec)
    for k, t in enumerate((0.0, 0.19)):
        d = 0.16
        n = ns(d)
        scrape = biquad(noise(n, 311 + k), "bp", exp_glide(5200.0, 3400.0, d), 1.4)
        scrape = mul(scrape, env_shape(n, [(0, 0), (0.02, 0.5), (0.09, 0.9), (0.1, 0.0), (0.16, 0.0)]))
        tick = modal(0.12, [(3100.0, 0.6, 0.012), (4650.0, 0.35, 0.008), (6900.0, 0.2, 0.005)])
        mix(x, scrape, t, 0.8)
        mix(x, tick, t + 0.095, 0.7 if k == 0 else 0.6)
    return lowpass(x, 10000.0)


def snd_ac_on():
    sec = 1.4
    x = zeros(sec)
    # the remote's friendly "pip-pip"
    for t, m in ((0.0, 88), (0.09, 93)):  # E6, A6
        n = ns(0.07)
        b = mul(sine(mtof(m), 0.07), env_shape(n, [(0, 0), (0.006, 1), (0.05, 0.8), (0.07, 0)]))
        mix(x, b, t, 0.35)
    n = ns(1.15)
    src = noise(n, 251)
    air = add(lowpass(lowpass(src, 1300.0), 1300.0), scale(biquad(src, "bp", 650.0, 0.8), 0.7))
    air = scale(air, 1.0 / max(abs(v) for v in air))
    hum = [0.0] * n
    ph = [0.0, 0.0, 0.0]
    for i in range(n):
        t = i / SR
        f = 95.0 + 55.0 * smooth(t / 0.5)  # the fan spins up
        for h, a in ((1, 0.5), (2, 0.3), (3, 0.12)):
            hum[i] += a * math.sin(ph[h - 1])
            ph[h - 1] += TAU * f * h / SR
    flow = add(scale(air, 0.7), scale(hum, 0.35))
    flow = mul(flow, env_shape(n, [(0, 0), (0.45, 1.0), (0.85, 0.9), (1.12, 0.0)]))
    mix(x, flow, 0.22, 0.9)
    return x


# ===========================================================================
# Music


def epiano(freq, sec, vel=1.0):
    """Soft electric-piano chord tone (2-operator FM with a falling index)."""
    n = ns(sec + 0.35)
    gate = ns(sec)
    out = [0.0] * n
    wc = TAU * freq / SR
    wm = TAU * freq / SR
    k = math.exp(-1.0 / (1.1 * SR))
    ki = math.exp(-1.0 / (0.25 * SR))
    kr = math.exp(-1.0 / (0.08 * SR))
    g = 1.0
    idx = 0.9 * vel
    a = ns(0.004)
    for i in range(n):
        env = g * (smooth(i / a) if i < a else 1.0)
        out[i] = env * math.sin(wc * i + (0.25 + idx) * math.sin(wm * i))
        g *= k if i < gate else kr
        idx *= ki
    return out


def warm_pad(freq, sec):
    n = ns(sec + 0.5)
    out = [0.0] * n
    w1 = TAU * freq * 0.9975 / SR
    w2 = TAU * freq * 1.0025 / SR
    w3 = TAU * freq * 2.0 / SR
    for i in range(n):
        out[i] = math.sin(w1 * i) + math.sin(w2 * i + 1.3) + 0.2 * math.sin(w3 * i + 0.4)
    env = env_shape(n, [(0, 0), (0.3, 1.0), (sec, 0.85), (sec + 0.48, 0.0)])
    return mul(out, env)


def soft_bass(freq, sec):
    n = ns(sec + 0.15)
    out = [0.0] * n
    w = TAU * freq / SR
    for i in range(n):
        out[i] = math.sin(w * i) + 0.35 * math.sin(2 * w * i) + 0.12 * math.sin(3 * w * i)
    env = env_perc(n, 0.006, 0.5)
    rel = env_shape(n, [(0, 1.0), (sec, 1.0), (sec + 0.14, 0.0)])
    return mul(mul(out, env), rel)


def shaker_hit(seed, sec=0.06):
    n = ns(sec)
    y = highpass(highpass(noise(n, seed), 5000.0), 5000.0)
    y = lowpass(y, 9000.0)
    return mul(y, env_perc(n, 0.003, 0.014))


def soft_kick(sec=0.28):
    """A round, low thump for dance music (a sine falling from 110 to 45 Hz)."""
    n = ns(sec)
    y = chirp(sec, exp_glide(110.0, 45.0, 0.09))
    return mul(y, env_perc(n, 0.002, 0.09))


def render_song(beats_total, bpm, events, wet=0.2):
    """events: (beat, length_beats, instrument, midi_note, gain).
    The song is rendered circularly, so notes ringing past the end continue
    at the start: the loop is seamless by construction."""
    beat = 60.0 / bpm
    L = ns(beats_total * beat)
    out = [0.0] * L
    for b, length, inst, m, g in events:
        sec = length * beat
        f = mtof(m)
        if inst == "celesta":
            y = celesta(f, sec + 1.6, decay=1.0)
            y = mul(y, env_shape(len(y), [(0, 1.0), (sec + 0.25, 1.0), (sec + 0.9, 0.0)]))
        elif inst == "marimba":
            y = marimba(f, max(0.5, sec + 0.4))
        elif inst == "epiano":
            y = epiano(f, sec)
        elif inst == "pad":
            y = warm_pad(f, sec)
        elif inst == "bass":
            y = soft_bass(f, sec)
        elif inst == "pluck":
            y = karplus(f, sec + 0.8, seed=int(b * 100 + m), bright=0.45, decay=0.995)
            y = mul(y, env_shape(len(y), [(0, 1.0), (sec + 0.3, 0.6), (sec + 0.8, 0.0)]))
        elif inst == "shaker":
            y = shaker_hit(int(b * 1000) + 7)
        elif inst == "kick":
            y = soft_kick()
        else:
            raise ValueError(inst)
        mix_wrap(out, y, ns(b * beat), g)
    out = reverb_loop(out, wet=wet, room=0.6, damp=0.5)
    return out


# Chord tones (MIDI) used by the accompaniment.
CHORDS = {
    "C": (60, 64, 67), "Dm": (62, 65, 69), "Em": (64, 67, 71), "F": (65, 69, 72),
    "G": (67, 71, 74), "Am": (69, 72, 76), "D": (62, 66, 69), "D7": (62, 66, 72),
}
ROOT = {"C": 48, "Dm": 50, "Em": 52, "F": 53, "G": 55, "Am": 57, "D": 50, "D7": 50}


def snd_car_horn():
    # A toy car's two-tone "beep beep": a major third with a few odd harmonics, softened.
    sec = 0.72
    x = zeros(sec)
    for start in (0.0, 0.36):
        beep = [0.0] * ns(0.3)
        for f in (415.0, 523.0):
            for h, g in ((1, 1.0), (3, 0.33), (5, 0.2)):
                beep = add(beep, scale(chirp(0.3, lambda t, f=f * h: f), g / h))
        beep = biquad(beep, "lp", 2200.0, 0.707)
        n = len(beep)
        beep = mul(beep, env_shape(n, [(0.0, 0.0), (0.012, 1.0), (0.24, 0.85), (0.3, 0.0)]))
        mix(x, beep, start, 1.0)
    return x


def snd_music_menu():
    """A gentle music-box waltz in G major: 8 bars of 3/4 at 90 bpm = 16 s."""
    bpm = 90.0
    bars = ["G", "Em", "C", "D", "G", "C", "D7", "G"]
    melody = [
        # (bar, beat-in-bar, length, midi)
        (0, 0, 1, 74), (0, 1, 1, 79), (0, 2, 1, 83),
        (1, 0, 2, 81), (1, 2, 1, 79),
        (2, 0, 1, 76), (2, 1, 1, 79), (2, 2, 1, 84),
        (3, 0, 2, 83), (3, 2, 1, 81),
        (4, 0, 1, 79), (4, 1, 1, 83), (4, 2, 1, 86),
        (5, 0, 1.5, 88), (5, 1.5, 0.5, 86), (5, 2, 1, 84),
        (6, 0, 1, 83), (6, 1, 1, 81), (6, 2, 1, 78),
        (7, 0, 2, 79),
    ]
    ev = []
    for bar, beat, length, m in melody:
        ev.append((bar * 3 + beat, length, "celesta", m, 0.5))
    for bar, ch in enumerate(bars):
        b0 = bar * 3
        root = ROOT[ch] - 12 if ROOT[ch] > 52 else ROOT[ch]
        ev.append((b0, 2.6, "bass", root, 0.32))
        for beat in (1, 2):
            for m in CHORDS[ch]:
                ev.append((b0 + beat, 0.8, "pluck", m, 0.09))
        for m in CHORDS[ch]:
            ev.append((b0, 2.9, "pad", m - 12 if m >= 67 else m, 0.035))
    return render_song(24, bpm, ev, wet=0.24)


def snd_music_room():
    """A light, bouncy tune in C major: 8 bars of 4/4 at 128 bpm = 15 s."""
    bpm = 128.0
    bars = ["C", "Am", "F", "G", "C", "Am", "F", "C"]
    melody = [
        (0, 0, 0.5, 72), (0, 0.5, 0.5, 76), (0, 1, 1, 79), (0, 2, 1, 76), (0, 3, 1, 79),
        (1, 0, 1.5, 81), (1, 1.5, 0.5, 79), (1, 2, 2, 76),
        (2, 0, 0.5, 77), (2, 0.5, 0.5, 81), (2, 1, 1, 84), (2, 2, 1, 81), (2, 3, 1, 77),
        (3, 0, 1.5, 79), (3, 1.5, 0.5, 81), (3, 2, 1, 79), (3, 3, 1, 74),
        (4, 0, 0.5, 76), (4, 0.5, 0.5, 79), (4, 1, 1, 84), (4, 2, 0.5, 83), (4, 2.5, 0.5, 81),
        (4, 3, 1, 79),
        (5, 0, 1, 81), (5, 1, 1, 84), (5, 2, 2, 76),
        (6, 0, 1, 77), (6, 1, 1, 81), (6, 2, 1, 79), (6, 3, 1, 71),
        (7, 0, 2, 72), (7, 3.5, 0.5, 67),  # pickup back into bar 1
    ]
    ev = []
    for bar, beat, length, m in melody:
        ev.append((bar * 4 + beat, length, "marimba", m, 0.55))
    for bar, ch in enumerate(bars):
        b0 = bar * 4
        if bar == 6:  # F for two beats, G for two
            halves = [("F", 0), ("G", 2)]
        else:
            halves = [(ch, 0), (ch, 2)]
        for c, off in halves:
            root = ROOT[c] - 12
            ev.append((b0 + off, 1.7, "bass", root, 0.34))
            for m in CHORDS[c]:
                ev.append((b0 + off + 1, 0.6, "epiano", m, 0.075))
        for m in CHORDS[ch]:
            ev.append((b0, 3.8, "pad", m - 12 if m >= 67 else m, 0.03))
        for k in range(8):  # a quiet shaker on the eighths, offbeats a touch louder
            ev.append((b0 + 0.5 * k, 0.5, "shaker", 0, 0.05 if k % 2 else 0.03))
    return render_song(32, bpm, ev, wet=0.2)


def snd_music_library():
    """A quiet reading-room tune in F major: 8 bars of 4/4 at 76 bpm, about 25 s."""
    bpm = 76.0
    bars = ["F", "Dm", "C", "F", "F", "Am", "G", "C"]
    melody = [
        (0, 0, 2, 72), (0, 2, 1, 77), (0, 3, 1, 76),
        (1, 0, 3, 74), (1, 3, 1, 72),
        (2, 0, 2, 76), (2, 2, 2, 79),
        (3, 0, 4, 77),
        (4, 0, 1, 81), (4, 1, 1, 79), (4, 2, 2, 77),
        (5, 0, 2, 76), (5, 2, 2, 72),
        (6, 0, 2, 74), (6, 2, 1, 71), (6, 3, 1, 74),
        (7, 0, 4, 72),
    ]
    ev = []
    for bar, beat, length, m in melody:
        ev.append((bar * 4 + beat, length, "celesta", m, 0.42))
    for bar, ch in enumerate(bars):
        b0 = bar * 4
        ev.append((b0, 3.6, "bass", ROOT[ch] - 12, 0.22))
        for m in CHORDS[ch]:
            ev.append((b0, 3.9, "pad", m - 12 if m >= 67 else m, 0.045))
        for k, m in enumerate(CHORDS[ch]):
            ev.append((b0 + 1 + k, 0.9, "pluck", m, 0.06))
    return render_song(32, bpm, ev, wet=0.3)


def snd_music_disco():
    """A bouncy disco groove in A minor: 8 bars of 4/4 at 118 bpm, about 16 s."""
    bpm = 118.0
    bars = ["Am", "Am", "F", "G", "Am", "Am", "F", "Em"]
    riff = [(0, 79), (0.75, 76), (1.5, 81), (2.5, 79), (3, 76)]
    ev = []
    for bar, ch in enumerate(bars):
        b0 = bar * 4
        root = ROOT[ch] - 12
        for k in range(4):  # four on the floor
            ev.append((b0 + k, 0.3, "kick", 0, 0.5))
        for k in range(8):  # octave-bouncing bass on the eighths
            ev.append((b0 + 0.5 * k, 0.4, "bass", root + (12 if k % 2 else 0), 0.3))
        for k in range(16):  # shaker on the sixteenths, offbeats louder
            ev.append((b0 + 0.25 * k, 0.25, "shaker", 0, 0.07 if k % 2 else 0.035))
        for off in (0.5, 1.5, 2.5, 3.5):  # chord stabs on the offbeats
            for m in CHORDS[ch]:
                ev.append((b0 + off, 0.35, "epiano", m, 0.07))
        if bar % 2 == 0:
            for beat, m in riff:
                ev.append((b0 + beat, 0.6, "marimba", m - (2 if ch == "F" else 0), 0.4))
    return render_song(32, bpm, ev, wet=0.15)


# ===========================================================================
# Catalogue: file name, generator, what it is for, loop?, peak (dBFS)

ONESHOT_PEAK = -3.0
LOOP_PEAK = -6.0     # continuous hums sit under the one-shots
MUSIC_PEAK = -6.0    # background music sits under everything

CATALOGUE = [
    # user interface
    ("click_s", snd_click_s, "soft click / pop for small buttons (achievement claim)", False),
    ("button_tap", snd_button_tap, "tap on a menu or room button", False),
    ("car_horn", snd_car_horn, "a toy car honks when tapped in the selection (two-tone beep beep)", False),
    ("whoosh", snd_whoosh, "a panel or list opening", False),
    ("back", snd_back, "back / home button (two falling notes)", False),
    # stars, gift box, achievements
    ("star_press", snd_star_press, "a star is tapped (sparkly chime)", False),
    ("star_submit", snd_star_submit, "a star reaches the bar (rising arpeggio)", False),
    ("gift_press", snd_gift_press, "the gift box is tapped (soft double knock)", False),
    ("gift_pop", snd_gift_pop, "the gift box pops up (pop + sparkle)", False),
    ("achievement", snd_achievement, "achievement notification (short fanfare)", False),
    ("unlock", snd_unlock, "something unlocks (latch + chime)", False),
    # props
    ("door_open", snd_door_open, "a door or cupboard opens (latch + swing)", False),
    ("door_close", snd_door_close, "a door or cupboard closes (soft thud + latch)", False),
    ("tape_play", snd_tape_play, "the tape recorder starts (key + little jingle)", False),
    ("note_pop", snd_note_pop, "a music note pops out of the tape recorder", False),
    ("water_run", snd_water_run, "a tap / sink runs", True),
    ("tea_pour", snd_tea_pour, "tea pours into a cup", False),
    ("phone_ring", snd_phone_ring, "the phone rings (two friendly rings)", False),
    ("light_switch", snd_light_switch, "a light or lamp switches", False),
    ("plant_rustle", snd_plant_rustle, "a plant is touched (leaf rustle)", False),
    ("frame_swap", snd_frame_swap, "a picture frame changes its picture", False),
    ("hair_dryer", snd_hair_dryer, "the saloon's hair machine while it is held (soft hum)", True),
    ("vacuum", snd_vacuum, "the vacuum cleaner (soft hum)", True),
    ("bin_drop", snd_bin_drop, "something falls into the bin", False),
    ("bucket", snd_bucket, "the bucket is dropped (splash)", False),
    ("drop", snd_drop, "any carried item is dropped (soft thud)", False),
    ("pickup", snd_pickup, "an item or character is picked up (tiny lift blip)", False),
    ("sit", snd_sit, "a character sits down (soft cushion)", False),
    ("stamp", snd_stamp, "the mail office stamp (thump)", False),
    ("cart", snd_cart, "the cart rolls for its one-second move", False),
    ("clock_tick", snd_clock_tick, "the clock runs (tick-tock)", True),
    ("bbq_sizzle", snd_bbq_sizzle, "food on the barbecue (gentle sizzle)", True),
    ("coffee", snd_coffee, "the coffee machine makes a drink (gurgle + steam)", False),
    ("chew", snd_chew, "eating in the eating scene (three soft munches)", False),
    ("brush", snd_brush, "brushing hair, teeth or dust (swish)", False),
    ("snip", snd_snip, "a new hairstyle on the saloon's styling head (two scissor snips)", False),
    ("ac_on", snd_ac_on, "the air conditioner switches on (beep + airflow)", False),
    # music
    ("music_menu", snd_music_menu, "menu music: music-box waltz in G major, 3/4 at 90 bpm", True),
    ("music_room", snd_music_room, "room music: light marimba tune in C major, 4/4 at 128 bpm", True),
    ("music_library", snd_music_library, "the library's quiet end: celesta tune in F major, 4/4 at 76 bpm", True),
    ("music_disco", snd_music_disco, "the library's disco end: disco groove in A minor, 4/4 at 118 bpm", True),
]


def peak_for(name, loop):
    if name.startswith("music_"):
        return MUSIC_PEAK
    if loop and name != "clock_tick":
        return LOOP_PEAK
    return ONESHOT_PEAK


def render(name, fn, loop):
    x = fn()
    pk = peak_for(name, loop)
    if loop:
        if name == "clock_tick":  # silent at both ends already
            return finish_oneshot(x, pk, fade_in=0.001, fade_out=0.005)
        y = finish_loop(x, pk)
        if name.startswith("music_"):
            y = start_at_zero_before(y)
        return y
    return finish_oneshot(x, pk)


def stats(x):
    peak = max(abs(v) for v in x)
    rms = math.sqrt(sum(v * v for v in x) / len(x))
    dc = sum(x) / len(x)
    return peak, rms, dc


README_HEAD = """# Sounds

Every file here is synthesised by `scripts/make_sounds.py` (sine waves,
filtered noise and small physical models; no recordings or samples from
anywhere else), so the game owns all of its audio.

All files are mono OGG Vorbis, 44.1 kHz, quality 3. One-shot effects are
normalised to {one:.0f} dBFS peak with short fades at both ends; the
continuous loops (water, hair machine, vacuum, sizzle) to {loop:.0f} dBFS and
the music to {music:.0f} dBFS, so they sit under the effects (after Vorbis
encoding a peak can land up to about 1 dB above or 2 dB below its target;
nothing clips). Files
marked "loop" end exactly where they start and are meant to be played with
looping on; `clock_tick` starts and ends in silence, so it also works as a
one-shot.

| file | length (s) | loop | what it is for |
| --- | ---: | :---: | --- |
"""

README_TAIL = """
## Regenerating

```sh
apt-get install -y sox libsox-fmt-all      # sox with its Vorbis writer
python3 scripts/make_sounds.py             # every sound, and this README
python3 scripts/make_sounds.py star_press  # just one (README untouched)
python3 scripts/make_sounds.py --list      # the catalogue
```

The script uses only the Python standard library. It is deterministic
(every random choice has a fixed seed), so running it again gives the same
sounds, byte for byte. To change a sound, edit its `snd_*` function in the script and run
it again; the file names are what the scenes refer to.
"""


def write_readme(out_dir, rows):
    lines = [README_HEAD.format(one=ONESHOT_PEAK, loop=LOOP_PEAK, music=MUSIC_PEAK)]
    for name, length, loop, purpose in rows:
        lines.append("| `%s.ogg` | %.2f | %s | %s |\n" % (name, length, "loop" if loop else "", purpose))
    lines.append(README_TAIL)
    with open(os.path.join(out_dir, "README.md"), "w") as f:
        f.write("".join(lines))


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.join(os.path.dirname(here), "content", "sounds")
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("names", nargs="*", help="only these sounds (default: all)")
    ap.add_argument("--out", default=default_out, help="output folder")
    ap.add_argument("--list", action="store_true", help="print the catalogue and stop")
    args = ap.parse_args(argv)

    if args.list:
        for name, _, purpose, loop in CATALOGUE:
            print("%-13s %-5s %s" % (name, "loop" if loop else "", purpose))
        return 0

    known = {c[0] for c in CATALOGUE}
    unknown = [n for n in args.names if n not in known]
    if unknown:
        print("unknown sound(s): %s" % ", ".join(unknown), file=sys.stderr)
        return 2
    if shutil.which("sox") is None:
        print("sox not found: apt-get install -y sox libsox-fmt-all", file=sys.stderr)
        return 1

    os.makedirs(args.out, exist_ok=True)
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, fn, purpose, loop in CATALOGUE:
            if args.names and name not in args.names:
                continue
            t0 = time.time()
            x = render(name, fn, loop)
            length = len(x) / SR
            if not name.startswith("music_") and not 0.1 <= length <= 1.5:
                raise SystemExit("%s: %.3f s is outside 0.1-1.5 s" % (name, length))
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, x)
            encode_ogg(wav, os.path.join(args.out, name + ".ogg"), name)
            peak, rms, dc = stats(x)
            print("%-13s %6.3f s  peak %6.2f dBFS  rms %6.1f dBFS  dc %+.5f  %s(%.1fs)"
                  % (name, length, to_db(peak), to_db(rms), dc, "loop " if loop else "",
                     time.time() - t0))
            rows.append((name, length, loop, purpose))
    if not args.names:
        write_readme(args.out, rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
