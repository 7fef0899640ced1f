#!/usr/bin/env python3
"""Writes the seed corpus of the conversion's fuzz target: streams at the edges of the format."""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "conversion")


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

os.makedirs(HERE, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(HERE, name + ".bin"), "wb") as f:
        f.write(data)
