"""Picture files for the build's image generators (standard library only).

A picture is a list of rows, top to bottom, each a list of (r, g, b) or
(r, g, b, a) tuples. write_bmp writes 24-bit Windows bitmaps, write_png
8-bit RGB or RGBA PNG files, write_gif an animated GIF of up to 256 colours
per frame, write_ico a one-image icon file.
"""

import struct
import zlib


def write_bmp(path, pixels):
    """24-bit bottom-up BMP; an alpha channel, if any, is dropped."""
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for p in row:
            line += bytes((p[2], p[1], p[0]))
        line += b"\0" * (stride - len(line))
        body += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(body), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + body)


def write_ico(path, pixels):
    """A one-image icon: 32-bit colour with alpha (opaque without one) and an
    empty AND mask."""
    height, width = len(pixels), len(pixels[0])
    xor = bytearray()
    for row in reversed(pixels):
        for p in row:
            xor += bytes((p[2], p[1], p[0], p[3] if len(p) == 4 else 255))
    mask = bytes(((width + 31) // 32) * 4 * height)
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(xor) + len(mask),
                       0, 0, 0, 0)
    image = info + bytes(xor) + mask
    header = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", width % 256, height % 256, 0,
                                                        0, 1, 32, len(image), 22)
    with open(path, "wb") as f:
        f.write(header + image)


def _png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def write_png(path, pixels):
    """RGBA when any pixel has four components, else RGB."""
    height, width = len(pixels), len(pixels[0])
    alpha = any(len(p) == 4 for row in pixels for p in row)
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for p in row:
            if alpha:
                raw += bytes((p[0], p[1], p[2], p[3] if len(p) == 4 else 255))
            else:
                raw += bytes(p[:3])
    head = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", head) +
                _png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _png_chunk(b"IEND", b""))


def _lzw(indices, min_size):
    """GIF LZW data of a list of colour indices, as sub-blocks."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = {bytes((i,)): i for i in range(clear)}
    size, next_code = min_size + 1, end + 1
    bits, nbits, out = 0, 0, bytearray()

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    run = b""
    for i in indices:
        grown = run + bytes((i,))
        if grown in table:
            run = grown
            continue
        emit(table[run])
        if next_code < 4096:
            table[grown] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {bytes((k,)): k for k in range(clear)}
            size, next_code = min_size + 1, end + 1
        run = bytes((i,))
    if run:
        emit(table[run])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray()
    for k in range(0, len(out), 255):
        piece = out[k:k + 255]
        blocks += bytes((len(piece),)) + piece
    return bytes(blocks) + b"\0"


def write_gif(path, frames, delay_cs=20):
    """Animated, looping GIF; frames of equal size with at most 256 colours."""
    height, width = len(frames[0]), len(frames[0][0])
    palette = []
    for frame in frames:
        for row in frame:
            for p in row:
                if p[:3] not in palette:
                    palette.append(p[:3])
    if len(palette) > 256:
        raise ValueError("more than 256 colours")
    depth = max(1, (len(palette) - 1).bit_length())
    palette += [(0, 0, 0)] * ((1 << depth) - len(palette))
    lookup = {c: i for i, c in enumerate(palette)}
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | (depth - 1), 0, 0))
    for c in palette:
        data += bytes(c)
    data += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in frames:
        data += b"\x21\xf9\x04\x00" + struct.pack("<H", delay_cs) + b"\x00\x00"
        data += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        indices = [lookup[p[:3]] for row in frame for p in row]
        min_size = max(2, depth)
        data += bytes((min_size,)) + _lzw(indices, min_size)
    data += b"\x3b"
    with open(path, "wb") as f:
        f.write(data)


def mix(a, b, t):
    """Colour between a and b at t in 0..1."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))
