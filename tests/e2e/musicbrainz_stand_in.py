#!/usr/bin/env python3
"""A stand-in for the MusicBrainz web service and the Cover Art Archive on 127.0.0.1: serves
the files of FOLDER by their paths (the query left out), 404 for anything else, and notes
each request as "PATH-AND-QUERY<TAB>USER-AGENT" in LOG. Writes the port it listens on to
PORT_FILE once it accepts connections.
  musicbrainz_stand_in.py FOLDER LOG PORT_FILE"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        with open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(f"{self.path}\t{self.headers.get('User-Agent', '')}\n")
        super().do_GET()

    def log_message(self, *args):
        pass


def main():
    folder, log_path, port_file = sys.argv[1:4]
    server = http.server.HTTPServer(
        ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    server.log_path = log_path
    open(log_path, "w", encoding="utf-8").close()
    with open(port_file, "w", encoding="utf-8") as out:
        out.write(f"{server.server_port}\n")
    server.serve_forever()


if __name__ == "__main__":
    main()
