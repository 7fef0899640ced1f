#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: inputs at the edges of each format."""
import os

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def stamp(y, mo, d, h, mi, s):
    return bytes(v + 0x10 for v in (y, mo, d, h, mi, s))


def header(mid=b"A1B2C3D4", digits=b"00002"):
    return b"\x02" + mid + digits


def rec(text):
    return text + b",\r"


EXAMPLE = stamp(7, 11, 28, 12, 34, 56)

seeds = {
    "example": header() + EXAMPLE + rec(b"xABC") + stamp(7, 11, 28, 12, 35, 0) + rec(b"%\x00Q"),
    "first_year_future": header() + stamp(99, 11, 28, 12, 34, 56) + rec(b"  xABC") + EXAMPLE + rec(b"yDEF"),
    "first_month_1d": header() + bytes([0x17, 0x1D, 0x2C, 0x1C, 0x32, 0x48]) + rec(b"xABC") + EXAMPLE + rec(b"yDEF"),
    "first_second_61": header() + stamp(7, 11, 28, 12, 34, 61) + rec(b"xABC"),
    "later_day_32": header() + EXAMPLE + rec(b"xABC") + stamp(7, 11, 32, 12, 34, 56) + rec(b"yDEF"),
    "later_low_byte": header() + EXAMPLE + rec(b"xABC") + bytes([0x17, 0x1B, 0x2C, 0x05, 0x32, 0x48]) + rec(b"yD"),
    "one_char_record": header(digits=b"00003") + EXAMPLE + rec(b"x") + EXAMPLE + rec(b"") + EXAMPLE + rec(b"yZ"),
    "short_with_stx": header(digits=b"00007") + b"zz",
    "short_without_stx": b"X" * 16,
    "stx_13": header(digits=b"0001"),
    "blank_digit": header(digits=b"00 12") + EXAMPLE + rec(b"xA"),
    "leading_blanks": header(mid=b"  A1B2C3") + EXAMPLE + rec(b"xA"),
    "leading_blanks_odd_digits": b"\x02  A1B2C3002\x17,\x1b00\x1c2HxA,\r",
    "cut_in_first_stamp": header() + EXAMPLE[:5],
    "fallback_then_cut": header() + stamp(99, 1, 1, 0, 0, 0)[:3],
    "low_first_stamp_byte": header() + bytes([0x17, 0x1B, 0x0F, 0x1C, 0x32, 0x48]) + rec(b"xA"),
    "void_between": header(digits=b"00003") + EXAMPLE + rec(b"xA") + EXAMPLE + rec(b"%\x00B") + EXAMPLE + rec(b"xC"),
    "no_stx": b"Y" * 14 + EXAMPLE + rec(b"xA") + EXAMPLE + b"yB,",
    "empty": b"",
}

# Past the 17000-character chunk border, with a record across it.
long = bytearray(header(digits=b"00500") + EXAMPLE)
n = 0
while len(long) < 17000 - 20:
    if n:
        long += EXAMPLE
    long += rec(b"x" + b"%05d" % n + b"." * (n % 23))
    n += 1
long += EXAMPLE + rec(b"x" + b"B" * 60) + EXAMPLE + rec(b"xlast")
seeds["across_chunk_border"] = bytes(long)



def settings_file(cells, separator=b",", line_end=b"\r\n", field=lambda v: b"%02X" % v):
    lines = []
    for i in range(8):
        row = separator.join(field(v) for v in cells[16 * i:16 * i + 16])
        lines.append(b">" + row + separator + line_end)
    return b"".join(lines)


CELLS = [(i * 29 + 3) & 0xFF for i in range(128)]
CANONICAL = settings_file(CELLS)
assert len(CANONICAL) == 408

settings_seeds = {
    "canonical": CANONICAL,
    "all_zero": settings_file([0] * 128),
    "all_ff_lower": settings_file([255] * 128, field=lambda v: b"%02x" % v),
    "blank_separators": settings_file(CELLS, separator=b" ", line_end=b"  "),
    "odd_fields": settings_file(CELLS, field=lambda v: [b" F", b"1G", b"G1", b"--", b"\t1", b"\xff\x00"][v % 6]),
    "extra_line_end": CANONICAL + b"\r\n",
    "one_short": CANONICAL[:-1],
    "binary": bytes(range(256)) + bytes(range(152)),
    "empty": b"",
}

nines = b"9" * 20
number_seeds = {
    "digits": b"12",
    "fraction": b"2.5",
    "half_above_16_bits": b"32767.5",
    "half_below_16_bits": b"-32768.5",
    "letters_after": b"3a",
    "letters_before": b"COM3",
    "blanks_anywhere": b" 1 2 ",
    "hex": b"&H1A",
    "hex_blanks_around_h": b" & h\t1 a",
    "hex_sign": b"-&HFF",
    "twenty_digits": nines,
    "twenty_digits_plus": b"+" + nines,
    "twenty_digits_minus": b"-" + nines,
    "twenty_hex_digits": b"&H" + b"F" * 20,
    "four_hundred_digits": b"9" * 400 + b".5",
    "long_fraction": b"0." + b"3" * 300,
    "cr_inside": b"1\r2",
    "trailing_cr": b" 7\r",
}

for folder, corpus in (("conversion", seeds), ("settingsfile", settings_seeds), ("numbers", number_seeds)):
    path = os.path.join(CORPUS, folder)
    os.makedirs(path, exist_ok=True)
    for name, data in corpus.items():
        with open(os.path.join(path, name + ".bin"), "wb") as f:
            f.write(data)
