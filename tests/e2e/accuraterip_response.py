#!/usr/bin/env python3
"""Writes the AccurateRip database's file for the audio tracks of a CUE/BIN image (one BIN,
2352-byte frames, a data track after the audio allowed), as the service would serve it, under
FOLDER/CASE for each case, at the path the service names it by; prints that path. The sums
and IDs are computed here from the image's bytes, apart from the player's code.
  accuraterip_response.py IMAGE.cue FOLDER
The cases: good (two pressings: the first with other CRCs at confidence 3, the second with each
track's v1 sum at confidence 12, track 1 carrying its v2 sum), wrong3 (as good, track 3's CRC
wrong in both), truncated, wrongcount (the head says one track more), huge (good repeated
past 256 KiB)."""
import array
import os
import re
import struct
import sys

cue, folder = sys.argv[1], sys.argv[2]
text = open(cue, encoding="latin-1").read()
binary = os.path.join(os.path.dirname(cue), re.search(r'FILE "([^"]+)"', text).group(1))
starts, audio, kind = [], [], None
for line in text.splitlines():
    words = line.split()
    if words[:1] == ["TRACK"]:
        kind = words[2]
    elif words[:2] == ["INDEX", "01"]:
        m, s, f = map(int, words[2].split(":"))
        starts.append((m * 60 + s) * 75 + f)
        audio.append(kind == "AUDIO")
n = audio.index(False) if False in audio else len(audio)
end = starts[n] if n < len(starts) else os.path.getsize(binary) // 2352
tracks = starts[:n]

id1 = (sum(tracks) + end) & 0xFFFFFFFF
id2 = (sum(max(t, 1) * (i + 1) for i, t in enumerate(tracks)) + end * (n + 1)) & 0xFFFFFFFF
digits = sum(sum(map(int, str((t + 150) // 75))) for t in tracks)
freedb = ((digits % 255) << 24) | (((end + 150) // 75 - (tracks[0] + 150) // 75) << 8) | n

data = open(binary, "rb").read()
sums = []
for i, start in enumerate(tracks):
    stop = tracks[i + 1] if i + 1 < n else end
    samples = array.array("I", data[start * 2352:stop * 2352])
    first = 2940 if i == 0 else 1
    last = len(samples) - (2940 if i == n - 1 else 0)
    v1 = v2 = 0
    for pos in range(first, last + 1):
        p = samples[pos - 1] * pos
        v1 += p
        v2 += (p & 0xFFFFFFFF) + (p >> 32)
    sums.append((v1 & 0xFFFFFFFF, v2 & 0xFFFFFFFF))

def entry(crcs, confidence, count=n):
    out = struct.pack("<BIII", count, id1, id2, freedb)
    for crc in crcs:
        out += struct.pack("<BII", confidence, crc, 0)
    return out

path = "%x/%x/%x/dBAR-%03d-%08x-%08x-%08x.bin" % (
    id1 & 15, (id1 >> 4) & 15, (id1 >> 8) & 15, n, id1, id2, freedb)
for case in ["good", "wrong3", "truncated", "wrongcount", "huge"]:
    v1s = [v1 for v1, _ in sums]
    v1s[0] = sums[0][1]
    other = [(c ^ 0x5A5A5A5A) for c in v1s]
    if case == "wrong3":
        v1s[2] ^= 1
        other[2] ^= 1
    body = entry(other, 3) + entry(v1s, 12)
    if case == "truncated":
        body = body[:-5]
    elif case == "wrongcount":
        body = entry(v1s, 12, n + 1) + struct.pack("<BII", 12, 0, 0)
    elif case == "huge":
        body = body * (300 * 1024 // len(body))
    os.makedirs(os.path.join(folder, case, os.path.dirname(path)), exist_ok=True)
    open(os.path.join(folder, case, path), "wb").write(body)
print(path)
