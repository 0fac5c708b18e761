#!/usr/bin/env python3
"""Waits for a change of sound at a growing capture file and prints when it came.

    sink_watch.py sound CAPTURE.raw FROM     the time (ns) the first non-zero sample after byte
                                             FROM arrived
    sink_watch.py silence CAPTURE.raw FROM   the time (ns) the last non-zero sample arrived, once
                                             none has come for a second (silence, or nothing)
Polls every millisecond; gives up after 20 s.
"""
import os
import sys
import time


def main():
    mode, path, start = sys.argv[1], sys.argv[2], int(sys.argv[3])
    offset = start
    last_sound = None
    deadline = time.monotonic() + 20
    with open(path, "rb") as f:
        while time.monotonic() < deadline:
            f.seek(offset)
            data = f.read()
            now = time.time_ns()
            offset += len(data)
            if data.strip(b"\0"):
                if mode == "sound":
                    print(now)
                    return
                last_sound = now
            elif mode == "silence" and last_sound and now - last_sound > 1_000_000_000:
                print(last_sound)
                return
            time.sleep(0.001)
    sys.exit("no change within 20 s")


if __name__ == "__main__":
    main()
