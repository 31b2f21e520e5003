#!/usr/bin/env python3
"""Writes the demo phrase resources/demo/demo.mid: six bars in D minor with
chords and a melody, a format 1 Standard MIDI File with a tempo track that
slows down for the last bar. Standard library only; the output is the same
on every run.

usage: python3 tools/make_demo_midi.py [OUT.mid]
"""
import os
import struct
import sys

TICKS = 480  # per quarter note
BAR = 4 * TICKS


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def track(events):
    """events: (tick, bytes) pairs; written in time order with running status
    for channel messages, closed by an end-of-track event."""
    data = bytearray()
    now = 0
    running = None
    for tick, message in sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80)):
        data += var_len(tick - now)
        now = tick
        status = message[0]
        if status < 0xF0 and status == running:
            data += message[1:]
        else:
            data += message
            running = status if status < 0xF0 else running
    data += var_len(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def tempo(bpm):
    us = round(60_000_000 / bpm)
    return b"\xff\x51\x03" + us.to_bytes(3, "big")


def note(events, channel, start, length, key, velocity):
    events.append((start, bytes([0x90 | channel, key, velocity])))
    events.append((start + length, bytes([0x80 | channel, key, 64])))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "demo", "demo.mid")

    meta = [
        (0, b"\xff\x03" + var_len(4) + b"Demo"),
        (0, b"\xff\x58\x04\x04\x02\x18\x08"),  # 4/4
        (0, tempo(104)),
        (5 * BAR, tempo(96)),
        (5 * BAR + 2 * TICKS, tempo(84)),
        (5 * BAR + 3 * TICKS, tempo(72)),
    ]

    # Chords on channel 1: bass note and three voices, one or two per bar.
    D2, F2, G2, A2, Bb2, C3, D3, E3, F3, G3, A3, Bb3, C4, Cs4, D4, E4, F4 = (
        38, 41, 43, 45, 46, 48, 50, 52, 53, 55, 57, 58, 60, 61, 62, 64, 65)
    chords = [
        (0, 4, [D2, D3, F3, A3]),
        (1, 4, [Bb2 - 12, F3, Bb3, D4]),
        (2, 4, [F2, F3, A3, C4]),
        (3, 4, [C3 - 12, G3, C4, E4]),
        (4, 2, [G2, G3, Bb3, D4]),
        (4.5, 2, [A2, A3, Cs4, E4]),
        (5, 4, [D2, D3, F3, A3, D4]),
    ]
    harmony = []
    for bar, beats, keys in chords:
        start = int(bar * BAR)
        length = beats * TICKS - 20
        for i, key in enumerate(keys):
            note(harmony, 0, start + 12 * i, length - 12 * i, key, 62 if i else 74)

    # Melody on channel 2: (length in eighths, key or None for a rest).
    A4, Bb4, C5, Cs5, D5, E5, F5, G4, F4 = 69, 70, 72, 73, 74, 76, 77, 67, 65
    phrase = [
        (2, A4), (1, F4), (1, G4), (2, A4), (2, D5),
        (1, C5), (1, Bb4), (2, A4), (4, F4),
        (2, A4), (2, C5), (3, F5), (1, E5),
        (1, D5), (1, C5), (2, Bb4), (4, C5),
        (2, Bb4), (2, D5), (2, Cs5), (2, E5),
        (8, D5),
    ]
    melody = []
    tick = 0
    for eighths, key in phrase:
        length = eighths * TICKS // 2
        if key is not None:
            accent = 100 if tick % BAR == 0 else 88 if tick % TICKS == 0 else 76
            note(melody, 1, tick, length - 30, key, accent)
        tick += length

    header = b"MThd" + struct.pack(">IHHH", 6, 1, 3, TICKS)
    data = header + track(meta) + track(harmony) + track(melody)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "wb") as f:
        f.write(data)
    print(f"wrote {out} ({len(data)} bytes)")


if __name__ == "__main__":
    main()
