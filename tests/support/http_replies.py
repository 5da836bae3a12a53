#!/usr/bin/env python3
"""A small HTTP server for tests, on 127.0.0.1 only.

Usage: http_replies.py ROUTES.json
Prints the port it listens on as the first line of stdout, then serves until
its stdin closes. ROUTES.json is read again for every request, so a test can
change the replies while the server runs. It maps a path to a reply:
  {"body": "text", "status": 200, "no_length": false,
   "hold_file": "/path", "redirect": "/other"}
"no_length" leaves out Content-Length (the body ends with the connection);
"hold_file" holds the reply back until that file exists (at most 60 s);
"redirect" answers 302 with that Location; "hold_after": N with
"hold_body_file" sends the headers and the first N body bytes, then the rest
once that file exists (at most 60 s); "stream_piece": N with "stream_pause": S
sends the headers, then N bytes every S seconds without end (until the
client goes, at most 120 s). Unknown paths get 404.
Every request line is appended to ROUTES.json + ".log".
"""
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        routes_path = self.server.routes_path
        with open(routes_path + ".log", "a") as log:
            log.write("%s %s\n" % (self.path, self.headers.get("User-Agent", "")))
        try:
            with open(routes_path) as f:
                routes = json.load(f)
        except (OSError, ValueError):
            routes = {}
        route = routes.get(self.path)
        if route is None:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        hold = route.get("hold_file")
        if hold:
            deadline = time.monotonic() + 60
            while not os.path.exists(hold) and time.monotonic() < deadline:
                time.sleep(0.02)
        if "redirect" in route:
            self.send_response(route["status"])
            self.send_header("Location", route["redirect"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = route.get("body", "").encode("latin-1")
        self.send_response(route.get("status", 200))
        self.send_header("Content-Type", "text/plain")
        if route.get("no_length") or route.get("stream_piece"):
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            stream = route.get("stream_piece")
            if stream:
                piece = b"s" * stream
                deadline = time.monotonic() + 120
                while time.monotonic() < deadline:
                    self.wfile.write(piece)
                    self.wfile.flush()
                    time.sleep(route.get("stream_pause", 0))
                return
            held_body = route.get("hold_body_file")
            if held_body:
                first = route.get("hold_after", 0)
                self.wfile.write(body[:first])
                self.wfile.flush()
                deadline = time.monotonic() + 60
                while not os.path.exists(held_body) and time.monotonic() < deadline:
                    time.sleep(0.02)
                body = body[first:]
            self.wfile.write(body)
        except OSError:
            pass  # the client gave up (a test that stops reading)


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.routes_path = sys.argv[1]
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()  # the test closed our stdin or went away
    server.shutdown()


if __name__ == "__main__":
    main()
