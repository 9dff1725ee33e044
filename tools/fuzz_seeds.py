#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (tests/fuzz/corpus/<target>/).

XML texts are the golden texts of the unit tests (every string literal of a
test source that starts with '<'); packets are built for every message of
"Msg.ini" and "qtz/QTZMsg.ini" with a few fields of the shapes the packet
tables use. Run again after adding golden texts; files are named by content.
"""
import ast
import configparser
import hashlib
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")


def put(target, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    name = hashlib.sha1(data).hexdigest()[:16]
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def golden_texts():
    texts = set()
    raw = re.compile(r'R"\((<.*?)\)"', re.S)
    plain = re.compile(r'"(<(?:[^"\\]|\\.)*)"')
    for dirpath, _, files in os.walk(ROOT):
        if "/build" in dirpath or "/.git" in dirpath:
            continue
        for f in files:
            if not f.endswith("_test.cpp"):
                continue
            src = open(os.path.join(dirpath, f), encoding="utf-8").read()
            # Adjacent literals are one text.
            src = re.sub(r'"\s*\n\s*"', "", src)
            for m in raw.finditer(src):
                texts.add(m.group(1).encode("gbk", "replace"))
            for m in plain.finditer(src):
                try:
                    value = ast.literal_eval('"' + m.group(1) + '"')
                except (ValueError, SyntaxError):
                    continue
                texts.add(value.encode("gbk", "replace"))
    return sorted(t for t in texts if len(t) > 2)


def table(path):
    ini = configparser.ConfigParser(strict=False, interpolation=None)
    ini.read(path, encoding="gbk")
    out = []
    for section in ini.sections():
        if section.startswith("message") and ini.has_option(section, "id"):
            out.append((int(ini.get(section, "id")), ini.get(section, "name", fallback="")))
    return out


def field(text):
    data = text.encode("gbk")
    return bytes([len(data) & 255, len(data) >> 8]) + data


def packets(path):
    shapes = [[], ["1"], ["1001", "2"], ["1", "2", "D1", "3", "1", "2", "0", "a", "A", "0",
              "1", "1", "b", "B", "1", "0", "0"], ["p1", "3", "3", "1", "4", "2", "5", "3"],
              ["1", "x", "", "y"] * 6]
    for ident, _ in table(path):
        for shape in shapes:
            yield bytes([1, ident & 255, 1]) + b"".join(field(v) for v in shape)


def main():
    texts = golden_texts()
    for t in texts:
        for target in ("xml_reader_fuzz", "lobby_reply_fuzz", "game_message_fuzz",
                       "lobby_request_fuzz", "game_request_fuzz"):
            put(target, t)
    for p in packets(os.path.join(ROOT, "lobby", "data", "Msg.ini")):
        put("lobby_packet_fuzz", p)
    for p in packets(os.path.join(ROOT, "game", "data", "qtz", "QTZMsg.ini")):
        put("game_packet_fuzz", p)
    # Writer programs: start, attribute with a short value, end, in a few orders.
    for seed in (b"\x00\x06\x03ab&\x03", b"\x04\x00\x0a\x02lt\x03\x03", b"\x00\x01\x02\x05a\"<>&\x03\x03"):
        put("xml_roundtrip_fuzz", seed)
    for seed in (b"\x05,a,,b,", b"\x01\nline1\nline2\xb0", b"\x02ab1ab2", b"\x00 text ",
                 b"\x05\\\x81\\\\b"):
        put("string_splitter_fuzz", seed)
    for seed in (b"SGVsbG8sIHdvcmxkIQ==", b"QUJD\r\nREVG", b"YQ", b"!!!!"):
        put("base64_fuzz", seed)
    print("%d golden texts" % len(texts))


if __name__ == "__main__":
    sys.exit(main())
