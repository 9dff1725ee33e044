#!/usr/bin/env python3
"""The scripted update service: the TCP service that answers the update
request with "AppInfo", and the HTTP server the download address points to.

    update_server.py [--reply MODE] [--file NAME] [--http MODE] [--sign MODE]

prints "READY <tcp port> <http port>", then one line per event:
    REQUEST <hex>     the bytes of one update request frame
    CLOSED            the client closed the update connection
    GET <path>        an HTTP request

--reply: whole (one send), split (the frame in three sends), toolong (first
a frame longer than the client reads, then the reply), traversal (first a
reply whose file name leaves the folder, then the reply), emptyaddr (a reply
with an empty address), none (never answers), close (closes the connection
in order instead of answering), wrap (a frame header announcing 0xFFFFFFFB
bytes and nothing after it), trickle (a frame header announcing 1,000 bytes,
then one blank every 2 ms, never the whole frame), renamed (the reply names
the file "renamed.bin" with the signature the file has under its own name).
The signature covers the file's name as the reply gives it and its bytes
(lobby/services/keys/README.md).
--file: the file served, from $VESK_TEST_DIR/updatefiles (default good.zip).
--http: ok, 404, short (half the announced body, then the connection
closes), surplus (100 bytes more than announced), slow (8 KiB every 50 ms),
huge (announces 4294967295 bytes and sends 64 KiB of them), hang (reads the
request and never answers), stall:MS (half the body, then nothing for MS
milliseconds, then the rest; prints "HTTP STALLED" and "HTTP RESUMED").
--sign: good (the file's .sig), bad (one bit of it flipped), none (no
signature attribute).
The frame: body length (32-bit little-endian), kind 1, text.
"""
import argparse
import base64
import http.server
import os
import socket
import socketserver
import struct
import sys
import threading
import time

FILES = os.path.join(os.environ.get("VESK_TEST_DIR", "."), "updatefiles")
OUT_LOCK = threading.Lock()


def say(line):
    with OUT_LOCK:
        print(line, flush=True)


def frame(text):
    body = text.encode("latin-1")
    return struct.pack("<IB", len(body), 1) + body


def app_info(name, address, signature):
    attrs = [("name", "QTZ"), ("version", "1.0.0.0"), ("file", name),
             ("size", "0"), ("url", address)]
    if signature is not None:
        attrs.append(("sign", signature))
    return "<AppInfo %s/>" % " ".join('%s="%s"' % a for a in attrs)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--reply", default="whole")
    ap.add_argument("--file", default="good.zip")
    ap.add_argument("--http", default="ok")
    ap.add_argument("--sign", default="good")
    args = ap.parse_args()

    with open(os.path.join(FILES, args.file), "rb") as f:
        content = f.read()
    with open(os.path.join(FILES, args.file + ".sig"), "rb") as f:
        signature = bytearray(f.read())
    if args.sign == "bad":
        signature[len(signature) // 2] ^= 0x01
    sign_text = None if args.sign == "none" else base64.b64encode(bytes(signature)).decode()

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *a):
            pass

        def do_GET(self):
            say("GET %s" % self.path)
            mode = args.http
            if mode == "404":
                self.send_error(404)
                return
            if mode == "hang":
                while self.rfile.read(1):
                    pass
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            length = 0xFFFFFFFF if mode == "huge" else len(content)
            self.send_header("Content-Length", str(length))
            self.end_headers()
            try:
                if mode == "huge":
                    self.wfile.write(b"\xAA" * 65536)
                elif mode.startswith("stall:"):
                    half = len(content) // 2
                    self.wfile.write(content[:half])
                    self.wfile.flush()
                    say("HTTP STALLED")
                    time.sleep(int(mode[6:]) / 1000.0)
                    self.wfile.write(content[half:])
                    self.wfile.flush()
                    say("HTTP RESUMED")
                elif mode == "short":
                    self.wfile.write(content[:len(content) // 2])
                elif mode == "surplus":
                    self.wfile.write(content + b"\0" * 100)
                elif mode == "slow":
                    for i in range(0, len(content), 8192):
                        self.wfile.write(content[i:i + 8192])
                        self.wfile.flush()
                        time.sleep(0.05)
                else:
                    self.wfile.write(content)
                self.wfile.flush()
            except OSError:
                say("HTTP ABORTED")
            self.close_connection = True

    httpd = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
    httpd.daemon_threads = True
    http_port = httpd.server_address[1]
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    address = "http://127.0.0.1:%d/%s" % (http_port, args.file)

    service = socket.socket()
    service.bind(("127.0.0.1", 0))
    service.listen(4)

    def answer(conn):
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        data = b""
        while len(data) < 5 or len(data) < 5 + struct.unpack("<I", data[:4])[0]:
            chunk = conn.recv(4096)
            if not chunk:
                say("CLOSED")
                return
            data += chunk
        say("REQUEST %s" % data.hex())
        reply = frame(app_info(args.file, address, sign_text))
        mode = args.reply
        if mode == "split":
            for piece in (reply[:3], reply[3:10], reply[10:]):
                conn.sendall(piece)
                time.sleep(0.1)
        elif mode == "toolong":
            long_text = app_info("long.bin", address, sign_text) + " " * 2000
            conn.sendall(frame(long_text))
            conn.sendall(reply)
        elif mode == "traversal":
            conn.sendall(frame(app_info("..\\escaped.bin", address, sign_text)))
            time.sleep(0.1)
            conn.sendall(reply)
        elif mode == "wrap":
            conn.sendall(struct.pack("<IB", 0xFFFFFFFB, 1))
        elif mode == "trickle":
            conn.sendall(struct.pack("<IB", 1000, 1))
            try:
                while True:
                    conn.sendall(b" ")
                    time.sleep(0.002)
            except OSError:
                pass
            say("CLOSED")
            return
        elif mode == "renamed":
            conn.sendall(frame(app_info("renamed.bin", address, sign_text)))
        elif mode == "emptyaddr":
            conn.sendall(frame(app_info(args.file, "", sign_text)))
        elif mode == "whole":
            conn.sendall(reply)
        elif mode == "close":
            conn.close()
            say("CLOSED")
            return
        # Wait for the client to close.
        while True:
            try:
                if not conn.recv(4096):
                    break
            except OSError:
                break
        say("CLOSED")

    def serve():
        while True:
            conn, _ = service.accept()
            threading.Thread(target=answer, args=(conn,), daemon=True).start()

    threading.Thread(target=serve, daemon=True).start()
    say("READY %d %d" % (service.getsockname()[1], http_port))
    threading.Event().wait()


if __name__ == "__main__":
    main()
