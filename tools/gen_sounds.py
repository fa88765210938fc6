#!/usr/bin/env python3
"""Synthesises the game's music and effect sounds and encodes them as MP3 into assets/Sound/.

Everything is made from plain maths with the Python standard library, rendered to 16-bit WAV and
then encoded with the `lame` command-line encoder. The MP3s are committed, so neither this script
nor lame is needed to build or run the game; they are needed only to remake the sounds:

    apt-get install lame          # the MP3 encoder this script calls
    apt-get install sox           # optional: to inspect the results (sox --i FILE, sox FILE -n stat)
    python3 tools/gen_sounds.py [--out assets/Sound] [--keep-wav]

Output (44.1 kHz):
    Bgm.mp3      the first sea's bed, the sunlit reef: a cheerful 48 s loop (bass, chords, pad,
                 melody, light percussion), stereo; also the menu's music
    Bgm_Slope.mp3  the second sea's bed, the twilight slope: a calmer 48 s loop in A minor at 100 bpm
                 (rolling arpeggios over a warm pad, a sparse bell tune, soft kick and shaker)
    Bgm_Deep.mp3   the third sea's bed, the deep: a slow 46 s loop in D minor at 84 bpm (a low drone,
                 swelling pads, a heartbeat kick, far-off pings and bubbles)
    btn1.mp3     soft UI click/pop
    eat.mp3      juicy chomp and gulp
    hurt.mp3     comic bonk when a predator bites the player
    levelup.mp3  rising sparkle arpeggio for a new growth layer
    win.mp3      short victory jingle
    power.mp3    short curious sting for the first sight of a creature's power

The music loop is rendered into a circular buffer: a note or echo that rings past the end of the
loop is added back at its start, so the last sample flows into the first one without a seam.
The random source is seeded, so every run makes the same sounds.
"""

import argparse
import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TAU = 2.0 * math.pi


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


class Track:
    """A stereo (or mono) float buffer. With loop=True writes past the end wrap to the start."""

    def __init__(self, seconds, stereo=True, loop=False):
        self.n = int(round(seconds * RATE))
        self.stereo = stereo
        self.loop = loop
        self.l = array.array('d', bytes(8 * self.n))
        self.r = array.array('d', bytes(8 * self.n)) if stereo else self.l

    def add(self, start_s, samples, gain=1.0, pan=0.0):
        """Mixes a mono sample list at start_s seconds; pan -1 left .. +1 right (equal power)."""
        start = int(round(start_s * RATE))
        angle = (pan + 1.0) * math.pi / 4.0
        gl, gr = gain * math.cos(angle) * math.sqrt(2.0), gain * math.sin(angle) * math.sqrt(2.0)
        if not self.stereo:
            gl = gain
        n, L, R = self.n, self.l, self.r
        for i, s in enumerate(samples):
            j = start + i
            if j >= n:
                if not self.loop:
                    break
                j %= n
            L[j] += s * gl
            if self.stereo:
                R[j] += s * gr

    def echo(self, delay_s, feedback, mix, ping_pong=True):
        """Feedback delay. For a loop it runs around twice so the tail that wraps is settled."""
        d = int(round(delay_s * RATE))
        n = self.n
        passes = 2 if self.loop else 1
        wl = array.array('d', bytes(8 * n))
        wr = array.array('d', bytes(8 * n)) if self.stereo else wl
        for _ in range(passes):
            for i in range(n):
                k = i - d
                if k < 0:
                    if not self.loop:
                        continue
                    k += n
                if self.stereo and ping_pong:
                    wl[i] = self.r[k] * mix + wr[k] * feedback
                    wr[i] = self.l[k] * mix + wl[k] * feedback
                else:
                    wl[i] = self.l[k] * mix + wl[k] * feedback
        for i in range(n):
            self.l[i] += wl[i]
            if self.stereo:
                self.r[i] += wr[i]

    def mix_into(self, other, gain=1.0):
        for i in range(min(self.n, other.n)):
            other.l[i] += self.l[i] * gain
            if other.stereo:
                other.r[i] += self.r[i] * gain

    def peak(self):
        return max(max(self.l), -min(self.l), max(self.r), -min(self.r))

    def normalise(self, target_peak):
        p = self.peak()
        if p <= 0.0:
            return
        g = target_peak / p
        for i in range(self.n):
            self.l[i] *= g
            if self.stereo:
                self.r[i] *= g

    def fade_edges(self, ms):
        """Short fades for one-shots so they neither start nor end with a click."""
        k = int(ms * RATE / 1000)
        for i in range(min(k, self.n)):
            g = i / k
            for buf in ((self.l, self.r) if self.stereo else (self.l,)):
                buf[i] *= g
                buf[self.n - 1 - i] *= g

    def write_wav(self, path):
        data = array.array('h')
        chans = (self.l, self.r) if self.stereo else (self.l,)
        for i in range(self.n):
            for buf in chans:
                v = buf[i]
                v = -1.0 if v < -1.0 else (1.0 if v > 1.0 else v)
                data.append(int(round(v * 32767)))
        if sys.byteorder == 'big':
            data.byteswap()
        with wave.open(path, 'wb') as w:
            w.setnchannels(2 if self.stereo else 1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(data.tobytes())

    def levels(self):
        total, count = 0.0, 0
        for buf in ((self.l, self.r) if self.stereo else (self.l,)):
            for v in buf:
                total += v * v
            count += self.n
        rms = math.sqrt(total / max(1, count))
        db = lambda x: 20 * math.log10(x) if x > 0 else -120.0
        return db(self.peak()), db(rms)


# ---------------------------------------------------------------------------------------------
# Instruments: each returns a list of mono samples.

def env_adr(i, attack, tau, hold_n, release_n):
    """Attack, exponential decay while held, then a linear release."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    e = a * math.exp(-t / tau)
    if i > hold_n:
        e *= max(0.0, 1.0 - (i - hold_n) / release_n)
    return e


def bell(note, dur):
    """Soft FM bell for the melody: bright attack that mellows, light vibrato."""
    f = midi_hz(note)
    hold = int(dur * RATE)
    rel = int(0.12 * RATE)
    out = []
    ph = 0.0
    for i in range(hold + rel):
        t = i / RATE
        vib = 1.0 + 0.004 * math.sin(TAU * 5.2 * t) * min(1.0, t / 0.25)
        ph += TAU * f * vib / RATE
        index = 1.2 * math.exp(-t / 0.12) + 0.25
        s = math.sin(ph + index * math.sin(2.0 * ph)) + 0.18 * math.sin(3.0 * ph)
        e = env_adr(i, 0.008, 0.9, hold, rel) * (0.55 + 0.45 * math.exp(-t / 0.2))
        out.append(s * e)
    return out


def pluck(note, dur):
    """Kalimba-like pluck for the off-beat chords."""
    f = midi_hz(note)
    hold = int(dur * RATE)
    rel = int(0.05 * RATE)
    out = []
    for i in range(hold + rel):
        t = i / RATE
        p = TAU * f * t
        s = math.sin(p) + 0.35 * math.sin(2 * p) * math.exp(-t / 0.05) + 0.12 * math.sin(4 * p) * math.exp(-t / 0.03)
        out.append(s * env_adr(i, 0.003, 0.16, hold, rel))
    return out


def pad(note, dur):
    """Two slightly detuned sines with a slow swell; sits quietly under everything."""
    f = midi_hz(note)
    hold = int(dur * RATE)
    rel = int(0.3 * RATE)
    out = []
    for i in range(hold + rel):
        t = i / RATE
        s = math.sin(TAU * f * 0.998 * t) + math.sin(TAU * f * 1.002 * t) + 0.2 * math.sin(TAU * 2 * f * t)
        a = min(1.0, t / 0.35)
        r = 1.0 if i <= hold else max(0.0, 1.0 - (i - hold) / rel)
        out.append(0.5 * s * a * r)
    return out


def bass(note, dur):
    """Round plucked bass with a little warmth from soft clipping."""
    f = midi_hz(note)
    hold = int(dur * RATE)
    rel = int(0.03 * RATE)
    out = []
    for i in range(hold + rel):
        t = i / RATE
        p = TAU * f * t
        s = math.sin(p) + 0.35 * math.sin(2 * p) + 0.1 * math.sin(3 * p) * math.exp(-t / 0.08)
        s = math.tanh(1.3 * s)
        out.append(s * env_adr(i, 0.004, 0.45, hold, rel))
    return out


def kick():
    out = []
    ph = 0.0
    n = int(0.22 * RATE)
    for i in range(n):
        t = i / RATE
        f = 45.0 + 95.0 * math.exp(-t / 0.03)
        ph += TAU * f / RATE
        out.append(math.sin(ph) * math.exp(-t / 0.07) * min(1.0, t / 0.002) * (1.0 - i / n))
    return out


def noise_hit(rng, seconds, tau, lowpass, highpass, tone=0.0, tone_hz=0.0, poles=1):
    """Filtered noise burst: `poles` one-pole low-passes in a row, then a one-pole high-pass
    (the signal minus its own low-passed copy)."""
    out = []
    lps = [0.0] * poles
    hp_state = 0.0
    a_lp = 1.0 - math.exp(-TAU * lowpass / RATE)
    a_hp = 1.0 - math.exp(-TAU * highpass / RATE)
    for i in range(int(seconds * RATE)):
        t = i / RATE
        x = rng.uniform(-1.0, 1.0)
        for k in range(poles):
            lps[k] += a_lp * (x - lps[k])
            x = lps[k]
        lp = x
        hp_state += a_hp * (lp - hp_state)
        s = lp - hp_state
        if tone:
            s += tone * math.sin(TAU * tone_hz * t)
        out.append(s * math.exp(-t / tau) * min(1.0, t / 0.001))
    return out


def bloop(f0, f1, seconds):
    """An underwater bubble: a sine gliding up with a quick fade."""
    out = []
    ph = 0.0
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        f = f0 * (f1 / f0) ** (i / n)
        ph += TAU * f / RATE
        out.append(math.sin(ph) * math.sin(math.pi * i / n) ** 2)
    return out


# ---------------------------------------------------------------------------------------------
# The tune: 24 bars of 4/4 at 120 bpm = 48 s, in C major. A (8 bars), B (8), A' (8).

BPM = 120
BEAT = 60.0 / BPM
BAR = 4 * BEAT

CHORDS = {
    'C': (36, (60, 64, 67)), 'G': (43, (59, 62, 67)), 'Am': (45, (57, 60, 64)), 'F': (41, (57, 60, 65)),
    'Em': (40, (59, 64, 67)), 'Dm': (38, (57, 62, 65)),
}
PROGRESSION = (['C', 'G', 'Am', 'F', 'C', 'G', 'F', 'G'] +
               ['F', 'C', 'G', 'Am', 'F', 'C', 'Dm', 'G'] +
               ['C', 'G', 'Am', 'F', 'Dm', 'G', 'C', 'G'])

# (beat in bar, length in beats, midi note) per bar
A_MELODY = [
    [(0, .5, 72), (.5, .5, 76), (1, 1, 79), (2, 1, 76), (3, .5, 74), (3.5, .5, 76)],
    [(0, 1.5, 74), (1.5, .5, 71), (2, 1, 67), (3, 1, 71)],
    [(0, .5, 72), (.5, .5, 76), (1, 1, 81), (2, 1, 79), (3, .5, 76), (3.5, .5, 79)],
    [(0, 2, 77), (2, 1, 76), (3, 1, 74)],
    [(0, .5, 72), (.5, .5, 76), (1, 1, 79), (2, 1, 76), (3, .5, 74), (3.5, .5, 76)],
    [(0, .5, 74), (.5, .5, 79), (1, 1, 83), (2, 1, 81), (3, 1, 79)],
    [(0, 1, 81), (1, .5, 79), (1.5, .5, 77), (2, 1, 76), (3, 1, 74)],
    [(0, 2, 74), (2, .5, 71), (2.5, .5, 74), (3, 1, 79)],
]
B_MELODY = [
    [(0, 1, 81), (1, 1, 84), (2, 2, 81)],
    [(0, 1, 79), (1, 1, 76), (2, 2, 72)],
    [(0, 1, 74), (1, .5, 76), (1.5, .5, 79), (2, 2, 83)],
    [(0, 1, 84), (1, 1, 83), (2, 2, 81)],
    [(0, .5, 77), (.5, .5, 81), (1, 1, 84), (2, 1, 86), (3, 1, 84)],
    [(0, 1, 84), (1, 1, 79), (2, 1, 76), (3, 1, 79)],
    [(0, 1, 77), (1, 1, 81), (2, 1, 86), (3, 1, 84)],
    [(0, 2, 83), (2, 1, 79), (3, .5, 76), (3.5, .5, 74)],
]
A2_ENDING = [
    [(0, 1, 77), (1, .5, 76), (1.5, .5, 74), (2, 1, 77), (3, 1, 81)],
    [(0, 1, 79), (1, 1, 74), (2, 1, 71), (3, 1, 74)],
    [(0, .5, 72), (.5, .5, 76), (1, .5, 79), (1.5, .5, 84), (2, 2, 79)],
    [(0, 1, 74), (1, 1, 71), (2, 1, 67), (3, .5, 71), (3.5, .5, 74)],
]
MELODY = A_MELODY + B_MELODY + A_MELODY[:4] + A2_ENDING


def make_bgm():
    bars = len(PROGRESSION)
    track = Track(bars * BAR, stereo=True, loop=True)
    # the melody and the bubbles get their own bus with an echo; bass and drums stay dry
    lead = Track(bars * BAR, stereo=True, loop=True)
    rng = random.Random(7)
    k = kick()
    hats = [noise_hit(rng, 0.05, 0.012, 12000, 6000) for _ in range(4)]
    claps = [noise_hit(rng, 0.16, 0.045, 5000, 900, 0.15, 190) for _ in range(2)]
    shaker = [noise_hit(rng, 0.04, 0.01, 10000, 4000) for _ in range(4)]
    cache = {}

    def note(fn, n, d):
        key = (fn.__name__, n, d)
        if key not in cache:
            cache[key] = fn(n, d)
        return cache[key]

    for b, name in enumerate(PROGRESSION):
        t0 = b * BAR
        section = 'B' if 8 <= b < 16 else 'A'
        root, triad = CHORDS[name]
        # bass
        if section == 'A':
            pattern = [(0, .9, root), (1.5, .4, root + 12), (2, .9, root + 7), (3, .45, root), (3.5, .45, root + 12)]
        else:
            pattern = [(0, 1.4, root), (1.5, .45, root + 12), (2, 1.4, root + 7), (3.5, .45, root + 7)]
        for beat, length, n in pattern:
            track.add(t0 + beat * BEAT, note(bass, n, length * BEAT), 0.30, 0.0)
        # chords: off-beat plucks, plus a quiet pad
        for beat in (.5, 1.5, 2.5, 3.5):
            for j, n in enumerate(triad):
                track.add(t0 + beat * BEAT, note(pluck, n, 0.35 * BEAT), 0.075, -0.45 + 0.1 * j)
        for n in triad:
            track.add(t0, note(pad, n, BAR * 0.95), 0.028 if section == 'A' else 0.045, 0.5)
        # melody
        for beat, length, n in MELODY[b]:
            lead.add(t0 + beat * BEAT, note(bell, n, length * BEAT * 0.9), 0.16, 0.1)
        # percussion
        track.add(t0, k, 0.42)
        track.add(t0 + 2 * BEAT, k, 0.42)
        if b % 2 == 1:
            track.add(t0 + 2.5 * BEAT, k, 0.28)
        track.add(t0 + 1 * BEAT, claps[0], 0.20, 0.1)
        track.add(t0 + 3 * BEAT, claps[1], 0.20, 0.1)
        for e in range(8):
            accent = 1.0 if e % 2 == 1 else 0.55
            track.add(t0 + e * 0.5 * BEAT, hats[e % 4], 0.09 * accent, 0.35)
        if section == 'B':
            for s16 in range(16):
                track.add(t0 + s16 * 0.25 * BEAT, shaker[s16 % 4], 0.035, -0.35)
        # a bubble at the end of every second phrase, for the underwater feel
        if b % 4 == 3:
            lead.add(t0 + 3.5 * BEAT, bloop(500, 1400, 0.12), 0.07, -0.6)
            lead.add(t0 + 3.75 * BEAT, bloop(700, 1900, 0.10), 0.05, 0.6)
    lead.echo(0.75 * BEAT, 0.3, 0.3)
    lead.mix_into(track)
    # modest level: peaks well below full scale so effects sit on top
    track.normalise(0.56)
    return track


def soft_kick():
    """A rounder, lower kick for the calmer beds."""
    out, ph = [], 0.0
    n = int(0.3 * RATE)
    for i in range(n):
        t = i / RATE
        f = 38.0 + 60.0 * math.exp(-t / 0.04)
        ph += TAU * f / RATE
        out.append(math.sin(ph) * math.exp(-t / 0.11) * min(1.0, t / 0.004) * (1.0 - i / n))
    return out


def ping(note, seconds):
    """A far-off sonar-like ping: a pure tone with a soft attack and a long fade."""
    f = midi_hz(note)
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        out.append(math.sin(TAU * f * t) * min(1.0, t / 0.01) * math.exp(-t / (seconds * 0.3)))
    return out


def glide(f0, f1, seconds):
    """A slow sliding hum, like a far whale call: sine plus a soft octave, swelling and fading."""
    out, ph = [], 0.0
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        f = f0 * (f1 / f0) ** (0.5 - 0.5 * math.cos(math.pi * i / n))
        ph += TAU * f / RATE
        out.append((math.sin(ph) + 0.3 * math.sin(2 * ph)) * math.sin(math.pi * i / n) ** 2)
    return out


SLOPE_BPM = 100
SLOPE_CHORDS = {
    'Am': (45, (57, 60, 64)), 'F': (41, (57, 60, 65)), 'C': (48, (55, 60, 64)), 'G': (43, (55, 59, 62)),
    'Dm': (38, (57, 62, 65)), 'E': (40, (56, 59, 64)), 'Em': (40, (55, 59, 64)),
}
SLOPE_PROGRESSION = ['Am', 'F', 'C', 'G', 'Am', 'F', 'Dm', 'E',
                     'F', 'C', 'G', 'Am', 'Dm', 'Am', 'Em', 'E',
                     'Am', 'F', 'C', 'G']
# A sparse tune in the bell: (beat, beats, note) per bar; empty bars let the arpeggios breathe.
SLOPE_MELODY = [
    [(0, 2, 76), (2, 1, 74), (3, 1, 72)], [(0, 3, 72)], [(0, 1.5, 67), (1.5, .5, 72), (2, 2, 76)], [(0, 3, 74)],
    [(0, 2, 76), (2, 1, 79), (3, 1, 81)], [(0, 3, 77)], [(0, 1, 74), (1, 1, 77), (2, 2, 81)], [(0, 2, 80), (2, 2, 76)],
    [], [(0, 2, 79), (2, 2, 76)], [], [(0, 1, 72), (1, 1, 76), (2, 2, 81)],
    [(0, 2, 77), (2, 2, 74)], [(0, 3, 76)], [(0, 2, 71), (2, 2, 74)], [(0, 4, 76)],
    [(0, 2, 81), (2, 1, 79), (3, 1, 76)], [(0, 3, 77)], [(0, 2, 76), (2, 2, 72)], [(0, 2, 71), (2, 2, 74)],
]


def make_slope_bed():
    beat = 60.0 / SLOPE_BPM
    bar = 4 * beat
    bars = len(SLOPE_PROGRESSION)
    track = Track(bars * bar, stereo=True, loop=True)
    lead = Track(bars * bar, stereo=True, loop=True)
    rng = random.Random(21)
    k = soft_kick()
    shaker = [noise_hit(rng, 0.05, 0.014, 8000, 3000) for _ in range(4)]
    cache = {}

    def note(fn, n, d):
        key = (fn.__name__, n, d)
        if key not in cache:
            cache[key] = fn(n, d)
        return cache[key]

    for b, name in enumerate(SLOPE_PROGRESSION):
        t0 = b * bar
        root, triad = SLOPE_CHORDS[name]
        # bass: long root, a fifth on the third beat
        track.add(t0, note(bass, root, 1.8 * beat), 0.30)
        track.add(t0 + 2 * beat, note(bass, root + 7, 0.9 * beat), 0.22)
        track.add(t0 + 3 * beat, note(bass, root + 12, 0.9 * beat), 0.18)
        # rolling eighth-note arpeggio up and down the chord, panned left to right
        arp = [triad[0], triad[1], triad[2], triad[0] + 12, triad[2], triad[1], triad[0] + 12, triad[1]]
        for e, n in enumerate(arp):
            lead.add(t0 + e * 0.5 * beat, note(pluck, n, 0.45 * beat), 0.06, -0.5 + e / 7.0)
        for n in triad:
            track.add(t0, note(pad, n - 12, bar * 0.98), 0.05, -0.3)
            track.add(t0, note(pad, n, bar * 0.98), 0.03, 0.3)
        for beat_at, length, n in SLOPE_MELODY[b]:
            lead.add(t0 + beat_at * beat, note(bell, n, length * beat * 0.9), 0.13, 0.15)
        # soft kick on one and three, shaker on the off-beats
        track.add(t0, k, 0.38)
        track.add(t0 + 2 * beat, k, 0.30)
        for e in range(4):
            track.add(t0 + (e + 0.5) * beat, shaker[e], 0.05, 0.4)
        if b % 4 == 2:
            lead.add(t0 + 1.0 * beat, glide(180, 260, 2.6), 0.05, -0.7)
        if b % 4 == 3:
            lead.add(t0 + 3.5 * beat, bloop(400, 1100, 0.14), 0.06, 0.6)
    lead.echo(0.75 * beat, 0.38, 0.35)
    lead.mix_into(track)
    track.normalise(0.62)
    return track


DEEP_BPM = 84
DEEP_PROGRESSION = ['Dm', 'Dm', 'Bb', 'Bb', 'Gm', 'Gm', 'A', 'A',
                    'Dm', 'Dm', 'Eb', 'Eb', 'Gm', 'Bb', 'A', 'A']
DEEP_CHORDS = {'Dm': (38, (57, 62, 65)), 'Bb': (34, (58, 62, 65)), 'Gm': (43, (55, 58, 62)),
               'A': (45, (57, 61, 64)), 'Eb': (39, (55, 58, 63))}
# High, far-apart bell notes that ring into the echo: (bar, beat, note).
DEEP_BELLS = [(0, 0, 81), (1, 2, 77), (2, 1, 82), (3, 3, 77), (4, 0, 79), (5, 2, 74), (6, 1, 76), (7, 2, 73),
              (8, 0, 81), (9, 2, 84), (10, 1, 82), (11, 3, 79), (12, 0, 79), (13, 2, 77), (14, 1, 76), (15, 2, 73)]


def make_deep_bed():
    beat = 60.0 / DEEP_BPM
    bar = 4 * beat
    bars = len(DEEP_PROGRESSION)
    track = Track(bars * bar, stereo=True, loop=True)
    lead = Track(bars * bar, stereo=True, loop=True)
    rng = random.Random(31)
    k = soft_kick()
    cache = {}

    def note(fn, n, d):
        key = (fn.__name__, n, d)
        if key not in cache:
            cache[key] = fn(n, d)
        return cache[key]

    for b, name in enumerate(DEEP_PROGRESSION):
        t0 = b * bar
        root, triad = DEEP_CHORDS[name]
        # the drone: the tonic held under everything, the chord's root an octave down on top of it
        if b % 2 == 0:
            track.add(t0, note(pad, 26, 2 * bar * 0.98), 0.07, 0.0)
            track.add(t0, note(pad, root - 12 if root > 36 else root, 2 * bar * 0.98), 0.05, 0.0)
            for n in triad:
                track.add(t0, note(pad, n - 12, 2 * bar * 0.98), 0.035, -0.4 + 0.4 * (n % 3))
        # a heartbeat: two soft kicks, on one and just after
        track.add(t0, k, 0.34)
        track.add(t0 + 0.4 * beat, k, 0.22)
        if b % 2 == 1:
            track.add(t0 + 2 * beat, k, 0.26)
            track.add(t0 + 2.4 * beat, k, 0.16)
        # a slow bass pulse on the root
        track.add(t0 + 2 * beat, note(bass, root - 12 if root > 40 else root, 1.5 * beat), 0.16)
    for bar_at, beat_at, n in DEEP_BELLS:
        lead.add(bar_at * bar + beat_at * beat, note(bell, n, 1.2 * beat), 0.11, rng.uniform(-0.6, 0.6))
    for b in range(0, bars, 4):
        lead.add(b * bar + 3 * beat, ping(93, 1.6), 0.05, 0.7 if b % 8 == 0 else -0.7)
        lead.add(b * bar + 6 * beat, glide(110, 82, 3.5), 0.06, -0.5)
    for j in range(bars * 2):
        if rng.random() < 0.5:
            lead.add(j * 2 * beat + rng.uniform(0, beat), bloop(rng.uniform(250, 400), rng.uniform(800, 1300), 0.12),
                     0.04, rng.uniform(-0.8, 0.8))
    lead.echo(1.5 * beat, 0.45, 0.4)
    lead.mix_into(track)
    track.normalise(0.62)
    return track


# ---------------------------------------------------------------------------------------------
# Effects (mono).

def make_btn1():
    tr = Track(0.12, stereo=False)
    out, ph = [], 0.0
    n = int(0.09 * RATE)
    for i in range(n):
        t = i / RATE
        f = 380 + 700 * math.exp(-t / 0.012)
        ph += TAU * f / RATE
        out.append((math.sin(ph) + 0.2 * math.sin(2 * ph)) * math.exp(-t / 0.025) * min(1.0, t / 0.0015))
    tr.add(0.0, out)
    tr.add(0.0, noise_hit(random.Random(3), 0.01, 0.002, 9000, 2000), 0.25)
    tr.fade_edges(2)
    tr.normalise(0.7)
    return tr


def make_eat():
    tr = Track(0.42, stereo=False)
    rng = random.Random(5)
    # chomp: a crunchy bite (filtered noise) over a low thump, twice, quickly
    for k, t0 in enumerate((0.0, 0.075)):
        tr.add(t0, noise_hit(rng, 0.05, 0.011, 2200, 300, poles=2), 0.9 - 0.25 * k)
        thump, ph = [], 0.0
        n = int(0.07 * RATE)
        for i in range(n):
            t = i / RATE
            ph += TAU * (160 - 700 * t) / RATE
            thump.append(math.sin(ph) * math.exp(-t / 0.025) * (1.0 - i / n))
        tr.add(t0, thump, 0.8 - 0.2 * k)
    # gulp: a wobbling, falling "glk" like a big bubble swallowed
    gulp, ph = [], 0.0
    n = int(0.2 * RATE)
    for i in range(n):
        t = i / RATE
        f = 420 * (140 / 420) ** (i / n) * (1 + 0.08 * math.sin(TAU * 28 * t))
        ph += TAU * f / RATE
        s = math.sin(ph) + 0.3 * math.sin(2 * ph)
        gulp.append(s * math.sin(math.pi * i / n) ** 1.5)
    tr.add(0.17, gulp, 0.75)
    tr.add(0.33, bloop(600, 1500, 0.06), 0.25)
    tr.fade_edges(2)
    tr.normalise(0.8)
    return tr


def make_hurt():
    tr = Track(0.5, stereo=False)
    out, ph = [], 0.0
    n = int(0.42 * RATE)
    for i in range(n):
        t = i / RATE
        f = (320 * (110 / 320) ** (i / n)) * (1 + 0.05 * math.sin(TAU * 18 * t))
        ph += TAU * f / RATE
        sq = math.tanh(3.0 * math.sin(ph))  # soft square: buzzy but not harsh
        out.append(sq * math.exp(-t / 0.18) * min(1.0, t / 0.003))
    tr.add(0.0, out, 0.5)
    tr.add(0.0, noise_hit(random.Random(9), 0.12, 0.03, 1500, 120, poles=2), 0.9)
    tr.add(0.0, kick(), 0.6)
    tr.fade_edges(3)
    tr.normalise(0.78)
    return tr


def make_levelup():
    tr = Track(1.2, stereo=False)
    notes = (72, 76, 79, 84, 88)
    for j, n in enumerate(notes):
        tr.add(j * 0.075, bell(n, 0.22 if j < 4 else 0.5), 0.45)
        tr.add(j * 0.075, pluck(n + 12, 0.12), 0.12)
    rng = random.Random(11)
    for j in range(10):  # sparkle
        n = rng.choice((91, 93, 96, 98, 100))
        tr.add(0.35 + j * 0.05, pluck(n, 0.05), 0.08)
    tr.add(0.0, bloop(300, 1200, 0.3), 0.15)
    tr.fade_edges(3)
    tr.normalise(0.78)
    return tr


def make_win():
    tr = Track(2.4, stereo=False)
    # da-da-da-DAA: G C E, then a held C major chord with a sparkle
    phrase = [(0.0, 0.14, 67), (0.15, 0.14, 72), (0.30, 0.14, 76), (0.45, 0.1, 79), (0.6, 1.2, 84)]
    for t0, d, n in phrase:
        tr.add(t0, bell(n, d), 0.42)
    for n in (60, 64, 67, 72):
        tr.add(0.6, pad(n, 1.1), 0.12)
    for t0, d, n in ((0.0, 0.14, 43), (0.15, 0.14, 48), (0.30, 0.25, 52), (0.6, 1.2, 36)):
        tr.add(t0, bass(n, d), 0.35)
    tr.add(0.6, kick(), 0.4)
    tr.add(0.6, noise_hit(random.Random(13), 0.4, 0.12, 9000, 3000), 0.12)
    rng = random.Random(17)
    for j in range(14):
        n = rng.choice((96, 98, 100, 103, 105))
        tr.add(0.7 + j * 0.06, pluck(n, 0.05), 0.06)
    tr.fade_edges(4)
    tr.normalise(0.78)
    return tr


def make_power_sting():
    """A short 'what was that?' sting: a bright two-note rise over a soft swell, a wobble at the end."""
    tr = Track(1.1, stereo=False)
    for t0, d, n in ((0.0, 0.16, 74), (0.12, 0.5, 81)):
        tr.add(t0, bell(n, d), 0.45)
        tr.add(t0, pluck(n + 12, 0.1), 0.1)
    for n in (62, 69):
        tr.add(0.05, pad(n, 0.7), 0.1)
    tr.add(0.0, bloop(500, 1400, 0.18), 0.22)
    wob, ph = [], 0.0
    n = int(0.35 * RATE)
    for i in range(n):
        t = i / RATE
        f = 880 * (1 + 0.04 * math.sin(TAU * 9 * t))
        ph += TAU * f / RATE
        wob.append(math.sin(ph) * math.exp(-t / 0.14) * min(1.0, t / 0.01))
    tr.add(0.3, wob, 0.18)
    tr.fade_edges(4)
    tr.normalise(0.72)
    return tr


def make_star():
    # one bright ping with a short sparkle above it: a star filling in on the win screen
    tr = Track(0.7, stereo=False)
    tr.add(0.0, bell(88, 0.35), 0.5)
    tr.add(0.0, pluck(100, 0.08), 0.14)
    tr.add(0.05, pluck(103, 0.06), 0.08)
    tr.add(0.0, bloop(900, 1800, 0.08), 0.1)
    tr.fade_edges(3)
    tr.normalise(0.7)
    return tr


SOUNDS = [
    # name, maker, lame options (bit rate, channel mode)
    ('Bgm', make_bgm, ['-b', '96', '-m', 'j']),
    ('Bgm_Slope', make_slope_bed, ['-b', '96', '-m', 'j']),
    ('Bgm_Deep', make_deep_bed, ['-b', '96', '-m', 'j']),
    ('btn1', make_btn1, ['-b', '64', '-m', 'm']),
    ('eat', make_eat, ['-b', '64', '-m', 'm']),
    ('hurt', make_hurt, ['-b', '64', '-m', 'm']),
    ('levelup', make_levelup, ['-b', '64', '-m', 'm']),
    ('win', make_win, ['-b', '64', '-m', 'm']),
    ('power', make_power_sting, ['-b', '64', '-m', 'm']),
    ('star', make_star, ['-b', '64', '-m', 'm']),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--out', default=os.path.join(here, '..', 'assets', 'Sound'))
    ap.add_argument('--keep-wav', action='store_true', help='also keep the WAV renders next to the MP3s')
    ap.add_argument('--only', nargs='*', help='make only these sounds')
    args = ap.parse_args()
    lame = shutil.which('lame')
    if lame is None:
        sys.exit('gen_sounds: the lame encoder is missing; install it with: apt-get install lame')
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, maker, opts in SOUNDS:
            if args.only and name not in args.only:
                continue
            track = maker()
            peak, rms = track.levels()
            wav = os.path.join(tmp, name + '.wav')
            track.write_wav(wav)
            mp3 = os.path.join(args.out, name + '.mp3')
            # --resample keeps 44.1 kHz even for low bit rates, where lame would otherwise drop it.
            subprocess.run([lame, '--silent', '-q', '2', '--resample', '44.1', *opts, wav, mp3], check=True)
            if args.keep_wav:
                shutil.copy(wav, os.path.join(args.out, name + '.wav'))
            print(f'{name:10s} {track.n / RATE:6.2f} s  peak {peak:6.1f} dBFS  rms {rms:6.1f} dBFS  '
                  f'{os.path.getsize(mp3) // 1024} KiB')


if __name__ == '__main__':
    main()
