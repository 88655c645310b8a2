#!/usr/bin/env python3
"""Serves the browser build: the right types for WebAssembly and the manifest, the code
and content package compressed (the brotli file made beside one where the browser takes
brotli, else gzip), and the address to open printed first."""
import argparse
import functools
import gzip
import http.server
import io
import os
import socket
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest": "application/manifest+json",
         ".data": "application/octet-stream", ".webp": "image/webp", ".txt": "text/plain; charset=utf-8"}
COMPRESSED = (".wasm", ".js", ".data", ".html", ".txt", ".webmanifest")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    gzipped = {}  # path -> (modification time, bytes)

    def end_headers(self):
        # The worker is checked for a new version at every visit.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        if not path.endswith(COMPRESSED):
            return super().send_head()
        if "br" in accepted and self.fresh_brotli(path):
            with open(path + ".br", "rb") as f:
                return self.send_body(f.read(), path, "br")
        if "gzip" not in accepted:
            return super().send_head()
        try:
            with open(path, "rb") as f:
                mtime = os.fstat(f.fileno()).st_mtime
                cached = self.gzipped.get(path)
                if not cached or cached[0] != mtime:
                    cached = (mtime, gzip.compress(f.read(), 6))
                    self.gzipped[path] = cached
        except OSError:
            return super().send_head()
        return self.send_body(cached[1], path, "gzip")

    @staticmethod
    def fresh_brotli(path):
        """A .br beside the file, made from this version of it."""
        try:
            return os.stat(path + ".br").st_mtime >= os.stat(path).st_mtime
        except OSError:
            return False

    def send_body(self, body, path, encoding):
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, fmt, *args):
        pass


def lan_addresses():
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))  # no packet is sent: this only picks the outgoing interface
            return [s.getsockname()[0]]
    except OSError:
        return []


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8615)
    ap.add_argument("folder")
    args = ap.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    port = server.server_address[1]
    shown = "127.0.0.1" if args.host in ("127.0.0.1", "0.0.0.0") else args.host
    print(f"serving {args.folder} at http://{shown}:{port}/", flush=True)
    if args.host == "0.0.0.0":
        for a in lan_addresses():
            print(f"on a phone on this network: http://{a}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
