#!/usr/bin/env python3
"""Gaps in what reached a sink: silence the sink played inside the disc's sound.

    sink_gaps.py IMAGE.bin CAPTURE.raw

The capture is the sink's monitor: the image's bytes from some frame on, with runs of zero
samples wherever the player did not deliver in time. Prints the number of such runs, the
longest in milliseconds, the frames of the disc heard, and any frame of the disc missing.
"""
import sys

FRAME = 4
RATE = 44100
PROBE = 4096


def main():
    image = open(sys.argv[1], "rb").read()
    capture = open(sys.argv[2], "rb").read()
    capture = capture[: len(capture) // FRAME * FRAME]
    first = len(capture) - len(capture.lstrip(b"\0"))
    first -= first % FRAME
    at = image.find(capture[first : first + PROBE])
    while at >= 0 and at % FRAME:
        at = image.find(capture[first : first + PROBE], at + 1)
    if at < 0:
        sys.exit("the capture's sound is nowhere in the image")
    c, d = first, at
    gaps, longest, lost = 0, 0, 0
    end = len(capture.rstrip(b"\0"))
    while c < end:
        # Equal stretch.
        n = 0
        step = 1 << 14
        while c + n < end and d + n < len(image):
            k = min(step, end - c - n, len(image) - d - n)
            if capture[c + n : c + n + k] == image[d + n : d + n + k]:
                n += k
            elif step > FRAME:
                step //= 2
            else:
                break
        n -= n % FRAME
        c += n
        d += n
        if c >= end:
            break
        # Silence the disc does not have there: a gap; the disc goes on after it.
        z = c
        while z < end and capture[z : z + FRAME] == b"\0" * FRAME:
            z += FRAME
        if z == c:
            # The bytes differ without silence: frames of the disc were skipped.
            resume = image.find(capture[c : c + PROBE], d)
            if resume < 0:
                sys.exit(f"the capture leaves the disc at its byte {c}")
            lost += (resume - d) // FRAME
            d = resume
            continue
        gaps += 1
        longest = max(longest, (z - c) // FRAME)
        c = z
    heard = (d - at) // FRAME
    print(f"gaps {gaps} longest_ms {longest * 1000 / RATE:.1f} heard_s {heard / RATE:.1f} "
          f"lost_frames {lost}")


if __name__ == "__main__":
    main()
