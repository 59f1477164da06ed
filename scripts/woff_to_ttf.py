#!/usr/bin/env python3
# Unpacks a WOFF 1.0 font (zlib-compressed tables) into the plain TrueType/OpenType file it wraps.
# Used once to turn the Outfit files of the npm package @fontsource/outfit into assets/fonts/*.ttf.
# With a family and a style it also records the typographic family and subfamily names (name ids 16
# and 17), so the static weights of one family load as that one family ("Outfit" at 400, 500, ...).
import struct
import sys
import zlib


def table_checksum(table):
    padded = table + b"\0" * ((4 - len(table) % 4) % 4)
    return sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF


def with_typographic_names(name, family, style):
    _fmt, count, string_offset = struct.unpack(">HHH", name[:6])
    records = [struct.unpack(">6H", name[6 + 12 * i:18 + 12 * i]) for i in range(count)]
    strings = name[string_offset:]
    texts = [(r[:4], strings[r[5]:r[5] + r[4]]) for r in records if r[3] not in (16, 17)]
    texts += [((3, 1, 0x409, 16), family.encode("utf-16-be")), ((3, 1, 0x409, 17), style.encode("utf-16-be"))]
    texts.sort(key=lambda t: t[0])
    head = bytearray(struct.pack(">HHH", 0, len(texts), 6 + 12 * len(texts)))
    storage = bytearray()
    for (platform, encoding, language, name_id), text in texts:
        head += struct.pack(">6H", platform, encoding, language, name_id, len(text), len(storage))
        storage += text
    return bytes(head + storage)


def convert(src, dst, family=None, style=None):
    data = open(src, "rb").read()
    sig, flavor, _length, num_tables = struct.unpack(">4sIIH", data[:14])
    if sig != b"wOFF":
        raise SystemExit(f"{src}: not a WOFF 1.0 file")
    entries = []
    for i in range(num_tables):
        tag, off, comp_len, orig_len, checksum = struct.unpack(">4sIIII", data[44 + 20 * i:64 + 20 * i])
        table = data[off:off + comp_len]
        if comp_len < orig_len:
            table = zlib.decompress(table)
        if len(table) != orig_len:
            raise SystemExit(f"{src}: table {tag!r} has the wrong length")
        if tag == b"name" and family:
            table = with_typographic_names(table, family, style)
            checksum = table_checksum(table)
        entries.append((tag, checksum, table))
    entries.sort(key=lambda e: e[0])
    power = 1
    selector = 0
    while power * 2 <= num_tables:
        power *= 2
        selector += 1
    out = bytearray(struct.pack(">IHHHH", flavor, num_tables, power * 16, selector, num_tables * 16 - power * 16))
    offset = 12 + 16 * num_tables
    body = bytearray()
    for tag, checksum, table in entries:
        out += struct.pack(">4sIII", tag, checksum, offset + len(body), len(table))
        body += table + b"\0" * ((4 - len(table) % 4) % 4)
    font = out + body
    # head.checkSumAdjustment makes the whole file sum to 0xB1B0AFBA.
    for i in range(num_tables):
        tag, _cs, off, _ln = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        if tag == b"head":
            font[off + 8:off + 12] = b"\0\0\0\0"
            font[off + 8:off + 12] = struct.pack(">I", (0xB1B0AFBA - table_checksum(bytes(font))) & 0xFFFFFFFF)
    open(dst, "wb").write(bytes(font))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 5):
        raise SystemExit("usage: woff_to_ttf.py in.woff out.ttf [family style]")
    convert(*sys.argv[1:])
