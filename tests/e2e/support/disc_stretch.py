#!/usr/bin/env python3
"""Where a capture of the sink lies in a disc image.

    disc_stretch.py IMAGE.bin CAPTURE.raw [MIN_BYTES]

The capture holds silence (zero samples) before and after the sound, as a sink's monitor
records it; between them it must be one stretch of the image's bytes, byte for byte. Prints the
stretch's first and end byte in the image ("START END"); fails, saying where, when the sound
in the capture is not one stretch of the image, or is shorter than MIN_BYTES (default 1).
"""
import sys

FRAME = 4  # a sample frame: the server moves whole ones
PROBE = 4096


def main():
    image_path, capture_path = sys.argv[1], sys.argv[2]
    minimum = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    with open(image_path, "rb") as f:
        image = f.read()
    with open(capture_path, "rb") as f:
        capture = f.read()
    capture = capture[: len(capture) // FRAME * FRAME]
    sound = capture.strip(b"\0")
    if len(sound) < max(minimum, PROBE):
        sys.exit(f"{capture_path}: {len(sound)} bytes of sound, fewer than {max(minimum, PROBE)}")
    first = len(capture) - len(capture.lstrip(b"\0"))
    first -= first % FRAME
    # The silence stripped may have been the image's own: match from a stretch with sound in it
    # and grow the match both ways as far as the bytes agree.
    start = image.find(capture[first : first + PROBE])
    while start >= 0 and start % FRAME != 0:
        start = image.find(capture[first : first + PROBE], start + 1)
    if start < 0:
        sys.exit(f"{capture_path}: the sound at byte {first} is nowhere in the image")
    back = 0
    while first - back > 0 and start - back > 0 and capture[first - back - 1] == image[start - back - 1]:
        back += 1
    ahead = 0
    limit = min(len(capture) - first, len(image) - start)
    step = 1 << 16
    while ahead < limit:
        n = min(step, limit - ahead)
        if capture[first + ahead : first + ahead + n] == image[start + ahead : start + ahead + n]:
            ahead += n
            continue
        while capture[first + ahead] == image[start + ahead]:
            ahead += 1
        break
    tail = capture[first + ahead :]
    if tail.strip(b"\0"):
        sys.exit(
            f"{capture_path}: the sound leaves the image at capture byte {first + ahead} "
            f"(image byte {start + ahead})"
        )
    begin = start - back
    end = start + ahead
    # Silence at either end that matched the image's own counts only to a whole frame.
    print(begin - begin % FRAME, end - end % FRAME)


if __name__ == "__main__":
    main()
