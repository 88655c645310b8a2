#!/usr/bin/env python3
"""Serves the browser build: the right types for WebAssembly and the manifest, gzip for
the code and content package, and the address to open printed first."""
import argparse
import functools
import gzip
import http.server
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
        wants = "gzip" in self.headers.get("Accept-Encoding", "")
        if not wants or not path.endswith(COMPRESSED):
            return super().send_head()
        try:
            with open(path, "rb") as f:
                import os
                mtime = os.fstat(f.fileno()).st_mtime
                cached = self.gzipped.get(path)
                if not cached or cached[0] != mtime:
                    cached = (mtime, gzip.compress(f.read(), 6))
                    self.gzipped[path] = cached
        except OSError:
            return super().send_head()
        body = cached[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        import io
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
