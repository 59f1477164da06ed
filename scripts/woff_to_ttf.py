#!/usr/bin/env python3
# Unpacks web fonts into the TrueType files under assets/fonts.
#
# Outfit, from the npm package @fontsource/outfit, one WOFF 1.0 file (zlib-compressed tables) at a time:
#   scripts/woff_to_ttf.py outfit-latin-500-normal.woff assets/fonts/Outfit-Medium.ttf Outfit Medium
# With a family and a style it also records the typographic family and subfamily names (name ids 16
# and 17), so the static weights of one family load as that one family ("Outfit" at 400, 500, ...).
#
# The icon font, Material Symbols Rounded, outlined and filled, with its licence text:
#   npm pack @fontsource/material-symbols-rounded@5.3.8 @fontsource-variable/material-symbols-rounded@5.3.8
#   /usr/bin/python3 scripts/woff_to_ttf.py symbols fontsource-material-symbols-rounded-5.3.8.tgz \
#       fontsource-variable-material-symbols-rounded-5.3.8.tgz assets/fonts
# The outlined form is the static weight 400 (WOFF 1.0, plain Python). The static files come outlined
# only, so the filled form is the variable font (WOFF2) pinned at FILL 1 and weight 400 under a family of
# its own, "Material Symbols Rounded Filled"; that step needs Debian's python3-fonttools and
# python3-brotli, which is why it runs on the system's python3.
import io
import os
import struct
import sys
import tarfile
import zlib

SYMBOLS_OUTLINED = "package/files/material-symbols-rounded-latin-400-normal.woff"
SYMBOLS_VARIABLE = "package/files/material-symbols-rounded-latin-fill-normal.woff2"
SYMBOLS_LICENCE = "package/LICENSE"
FILLED_FAMILY = "Material Symbols Rounded Filled"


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


def unwrap(data, origin, family=None, style=None):
    sig, flavor, _length, num_tables = struct.unpack(">4sIIH", data[:14])
    if sig != b"wOFF":
        raise SystemExit(f"{origin}: not a WOFF 1.0 file")
    entries = []
    for i in range(num_tables):
        tag, off, comp_len, orig_len, checksum = struct.unpack(">4sIIII", data[44 + 20 * i:64 + 20 * i])
        table = data[off:off + comp_len]
        if comp_len < orig_len:
            table = zlib.decompress(table)
        if len(table) != orig_len:
            raise SystemExit(f"{origin}: table {tag!r} has the wrong length")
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
    return bytes(font)


def convert(src, dst, family=None, style=None):
    with open(src, "rb") as f:
        data = f.read()
    with open(dst, "wb") as f:
        f.write(unwrap(data, src, family, style))


def member(archive, name):
    with tarfile.open(archive, "r:gz") as tar:
        return tar.extractfile(name).read()


def bake_fill(font):
    # Pinned at FILL 1 the font still maps names and codepoints to the outlined glyphs and swaps in the
    # filled ones by a required contextual alternate. Mapping straight to the filled glyphs keeps the
    # icons filled whatever features a shaper applies, and lets the subsetter drop the outlined glyphs
    # (every codepoint and every ligature stays).
    from fontTools import subset

    gsub = font["GSUB"].table
    records = gsub.FeatureList.FeatureRecord
    swaps = [r for r in records if r.FeatureTag == "rclt"]
    fill = {}
    for record in swaps:
        for index in record.Feature.LookupListIndex:
            for table in gsub.LookupList.Lookup[index].SubTable:
                fill.update(table.mapping)
        record.Feature.LookupListIndex = []
    for lookup in gsub.LookupList.Lookup:
        for table in lookup.SubTable:
            table = table.ExtSubTable if lookup.LookupType == 7 else table
            for ligatures in getattr(table, "ligatures", {}).values():
                for ligature in ligatures:
                    ligature.LigGlyph = fill.get(ligature.LigGlyph, ligature.LigGlyph)
    for cmap in font["cmap"].tables:
        cmap.cmap = {code: fill.get(glyph, glyph) for code, glyph in cmap.cmap.items()}
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.glyph_names = True
    options.notdef_outline = True
    options.hinting = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=font.getBestCmap().keys())
    subsetter.subset(font)


def filled_instance(woff2):
    from fontTools.ttLib import TTFont
    from fontTools.varLib import instancer

    font = TTFont(io.BytesIO(woff2))
    font = instancer.instantiateVariableFont(font, {"FILL": 1, "wght": 400})
    font.flavor = None
    bake_fill(font)
    names = font["name"]
    postscript = FILLED_FAMILY.replace(" ", "") + "-Regular"
    version = names.getDebugName(5) or ""
    for name_id, text in ((1, FILLED_FAMILY), (2, "Regular"), (3, f"{version};{postscript}"),
                          (4, FILLED_FAMILY + " Regular"), (6, postscript), (16, FILLED_FAMILY), (17, "Regular")):
        names.removeNames(nameID=name_id)
        names.setName(text, name_id, 3, 1, 0x409)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def symbols(static_tgz, variable_tgz, out_dir):
    outlined = unwrap(member(static_tgz, SYMBOLS_OUTLINED), SYMBOLS_OUTLINED)
    with open(os.path.join(out_dir, "MaterialSymbolsRounded.ttf"), "wb") as f:
        f.write(outlined)
    with open(os.path.join(out_dir, "MaterialSymbolsRounded-Filled.ttf"), "wb") as f:
        f.write(filled_instance(member(variable_tgz, SYMBOLS_VARIABLE)))
    with open(os.path.join(out_dir, "MaterialSymbols-LICENSE.txt"), "wb") as f:
        f.write(member(static_tgz, SYMBOLS_LICENCE))


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "symbols":
        symbols(*sys.argv[2:])
    elif len(sys.argv) in (3, 5):
        convert(*sys.argv[1:])
    else:
        raise SystemExit("usage: woff_to_ttf.py in.woff out.ttf [family style]\n"
                         "       woff_to_ttf.py symbols static.tgz variable.tgz out_dir")
