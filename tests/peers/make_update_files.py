#!/usr/bin/env python3
"""Makes the files the update tests download and unpack, and signs them.

    make_update_files.py OUTDIR

Writes into OUTDIR:
  update-test.key, update-test-public.der   a key pair of the tests' own
  key/update_public_key.inc                 its public key as C++ byte values
  good.zip        stored, deflated and folder entries
  traversal.zip   entries that leave the folder ("../x", "C:\\x", "\\x", ...)
                  between two harmless ones
  damaged.zip     one entry whose data is spoiled beside a sound one
  notzip.zip      bytes that are no archive
  plain.bin       a file that is not an archive
  empty.bin       zero bytes
  big.bin         1 MiB, for the slow transfer that a test cancels
  many.zip        a stand-in "qtz.exe", 4,000 small deflated entries, then
                  8 MiB of stored noise: a client archive that takes a while to
                  write and to unpack, for the tests that break off those
                  stages
and beside each of them <name>.sig: its RSA signature over SHA-256 (PKCS #1
v1.5) of the message the lobby checks (lobby/services/keys/README.md): the
name's length (32-bit little-endian), the name, the file's bytes; made with
the openssl command. Standard library and openssl only.
"""
import io
import os
import random
import struct
import subprocess
import sys
import zipfile

GOOD_TEXT = b"stored entry\r\n"
BIG_TEXT = b"".join(b"line %05d of the deflated entry\r\n" % i for i in range(2000))


def archive(entries):
    """entries: (name, bytes or None for a folder, method)."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for name, data, method in entries:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 2, 3, 4, 6))
            info.compress_type = method
            if data is None:
                info.external_attr = 0o40775 << 16 | 0x10
                z.writestr(info, b"")
            else:
                z.writestr(info, data)
    return out.getvalue()


def good():
    return archive([
        ("readme.txt", GOOD_TEXT, zipfile.ZIP_STORED),
        ("data/", None, zipfile.ZIP_STORED),
        ("data/big.txt", BIG_TEXT, zipfile.ZIP_DEFLATED),
        ("data/deep/empty.txt", b"", zipfile.ZIP_DEFLATED),
    ])


def traversal():
    bad = ["../x.txt", "C:\\x.txt", "\\x.txt", "/abs.txt", "a/../../y.txt", "D:y.txt"]
    return archive([("first.txt", b"first", zipfile.ZIP_STORED)] +
                   [(n, b"escaped", zipfile.ZIP_STORED) for n in bad] +
                   [("sub/last.txt", b"last", zipfile.ZIP_DEFLATED)])


def many():
    entries = [("many/%04d.txt" % i,
                b"".join(b"entry %04d line %03d\r\n" % (i, j) for j in range(400)),
                zipfile.ZIP_DEFLATED) for i in range(4000)]
    noise = random.Random(52).randbytes(8 << 20)
    return archive([("qtz.exe", b"MZ stand-in", zipfile.ZIP_STORED)] + entries +
                   [("many/noise.bin", noise, zipfile.ZIP_STORED)])


def damaged():
    data = bytearray(archive([
        ("broken.txt", BIG_TEXT, zipfile.ZIP_DEFLATED),
        ("sound.txt", GOOD_TEXT, zipfile.ZIP_STORED),
    ]))
    # The first entry's data starts after its 30-byte header and its name;
    # spoil bytes in its middle.
    start = 30 + len("broken.txt")
    for i in range(start + 40, start + 60):
        data[i] ^= 0x5A
    return bytes(data)


def signed_message(name, data):
    """What the update service signs for a file saved as name."""
    raw = name.encode("gbk")
    return struct.pack("<I", len(raw)) + raw + data


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    key = os.path.join(out, "update-test.key")
    der = os.path.join(out, "update-test-public.der")
    if not os.path.exists(key):
        subprocess.run(["openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt",
                        "rsa_keygen_bits:2048", "-out", key], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["openssl", "pkey", "-in", key, "-pubout", "-outform", "DER", "-out", der],
                   check=True)
    with open(der, "rb") as f:
        public = f.read()
    os.makedirs(os.path.join(out, "key"), exist_ok=True)
    with open(os.path.join(out, "key", "update_public_key.inc"), "w") as f:
        f.write("// The tests' own update key, made at build time.\n")
        for i in range(0, len(public), 16):
            f.write(", ".join("0x%02x" % b for b in public[i:i + 16]) + ",\n")

    files = {
        "good.zip": good(),
        "traversal.zip": traversal(),
        "damaged.zip": damaged(),
        "notzip.zip": b"PK\x03\x04 this is not really an archive" * 4,
        "plain.bin": bytes(range(256)) * 40 + b"tail",
        "empty.bin": b"",
        "big.bin": bytes((i * 7) & 0xFF for i in range(1 << 20)),
        "many.zip": many(),
    }
    for name, data in files.items():
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(data)
        message = path + ".signed"
        with open(message, "wb") as f:
            f.write(signed_message(name, data))
        subprocess.run(["openssl", "dgst", "-sha256", "-sign", key, "-out", path + ".sig",
                        message], check=True)
        os.remove(message)


if __name__ == "__main__":
    main()
