#!/usr/bin/env python3
"""A stand-in for the MusicBrainz web service and the Cover Art Archive on 127.0.0.1: serves
the files of FOLDER by their paths (the query left out), 404 for anything else, and notes
each request as "PATH-AND-QUERY<TAB>USER-AGENT" in LOG. Writes the port it listens on to
PORT_FILE once it accepts connections.
  musicbrainz_stand_in.py FOLDER LOG PORT_FILE [HOSTILE...]
Each HOSTILE word makes it answer as a hostile service would:
  cover=svg-ptmx      the cover is an SVG whose <image> names /dev/ptmx
  cover=svgz          the cover is a gzip-compressed SVG of 256 MiB (about 250 kB sent)
  cover=scans:JPEG    the progressive JPEG file JPEG, its last scan repeated up to 2 MiB
  titles=gzip         the titles are sent gzip-compressed, padded with spaces to 42 MiB
  titles=redirect     the titles are a redirect to the same path on http://0.0.0.0:PORT/moved
  titles=together:N   no titles are answered until N requests for them wait
  titles=held:FILE    the titles are answered once FILE exists, noted in LOG as
                      "answered<TAB>PATH-AND-QUERY"; a client that hangs up first is noted
                      as "abandoned<TAB>PATH-AND-QUERY"""
import functools
import http.server
import os
import select
import socket
import sys
import threading
import zlib

MIB = 1024 * 1024


def gzip_stream(head, spaces, tail):
    """head + spaces + tail in the gzip format, compressed piece by piece."""
    packer = zlib.compressobj(9, zlib.DEFLATED, 16 + 15)
    out = [packer.compress(head)]
    chunk = b" " * MIB
    while spaces > 0:
        out.append(packer.compress(chunk[:min(spaces, MIB)]))
        spaces -= MIB
    out.append(packer.compress(tail))
    out.append(packer.flush())
    return b"".join(out)


def svgz_bomb():
    head = (b'<svg xmlns="http://www.w3.org/2000/svg" width="25" height="25">'
            b'<rect width="25" height="25" fill="red"/><!--')
    return gzip_stream(head, 256 * MIB, b"--></svg>\n")


def scan_bomb(path):
    """The JPEG at path with its last scan (SOS to EOI) repeated up to 2 MiB."""
    with open(path, "rb") as f:
        jpeg = f.read()
    eoi = jpeg.rindex(b"\xff\xd9")
    sos = jpeg.rindex(b"\xff\xda", 0, eoi)
    scan = jpeg[sos:eoi]
    count = (2 * MIB - 1024 - eoi) // len(scan)
    return jpeg[:eoi] + scan * count + b"\xff\xd9"


SVG_PTMX = (b'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            b'width="25" height="25"><image width="25" height="25" xlink:href="/dev/ptmx"/>'
            b'</svg>\n')


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def do_GET(self):
        with self.server.log_lock, open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(f"{self.path}\t{self.headers.get('User-Agent', '')}\n")
        hostile = self.server.hostile
        path = self.path.split("?")[0]
        if path.startswith("/release/") and "cover" in hostile:
            return self.answer(self.server.cover, "image/jpeg")
        if path.startswith("/ws/2/discid/"):
            if hostile.get("titles") == "redirect":
                port = self.server.server_port
                self.send_response(302)
                self.send_header("Location", f"http://0.0.0.0:{port}/moved{self.path}")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            if hostile.get("titles") == "gzip":
                body = self.translate_file()
                return self.answer(gzip_stream(body, 42 * MIB, b""), "application/json",
                                   [("Content-Encoding", "gzip")])
            if hostile.get("titles", "").startswith("held:"):
                if not self.hold(hostile["titles"][len("held:"):]):
                    return None
            if hostile.get("titles", "").startswith("together:"):
                try:
                    self.server.together.wait(timeout=20)
                except threading.BrokenBarrierError:
                    pass
        if path.startswith("/moved/"):
            self.path = self.path[len("/moved"):]
        return super().do_GET()

    def hold(self, release_file):
        """Waits (at most 30 s) until release_file exists: True, or the client hung up: False."""
        for _ in range(600):
            readable, _, _ = select.select([self.connection], [], [], 0.05)
            if readable and not self.connection.recv(1, socket.MSG_PEEK):
                self.note("abandoned")
                return False
            if os.path.exists(release_file):
                self.note("answered")
                return True
        return True

    def note(self, what):
        with self.server.log_lock, open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(f"{what}\t{self.path}\n")

    def translate_file(self):
        with open(self.translate_path(self.path.split("?")[0]), "rb") as f:
            return f.read()

    def answer(self, body, kind, headers=()):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, *args):
        pass


def main():
    folder, log_path, port_file = sys.argv[1:4]
    hostile = dict(word.split("=", 1) for word in sys.argv[4:])
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    server.daemon_threads = True
    server.log_path = log_path
    server.log_lock = threading.Lock()
    server.hostile = hostile
    cover = hostile.get("cover", "")
    if cover == "svg-ptmx":
        server.cover = SVG_PTMX
    elif cover == "svgz":
        server.cover = svgz_bomb()
    elif cover.startswith("scans:"):
        server.cover = scan_bomb(cover[len("scans:"):])
    titles = hostile.get("titles", "")
    if titles.startswith("together:"):
        server.together = threading.Barrier(int(titles.split(":")[1]))
    open(log_path, "w", encoding="utf-8").close()
    with open(port_file + ".new", "w", encoding="utf-8") as out:
        out.write(f"{server.server_port}\n")
    os.rename(port_file + ".new", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
