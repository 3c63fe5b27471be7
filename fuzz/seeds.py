#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into corpus/ (run it again after changing it).

The seeds are the small cases the unit tests build: calendar files of every version, sound
and damaged, text files in every encoding the reader knows, hand-off files, channel
messages and settings files."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def i32(x):
    # The calendar file's integer: lowest byte first, then the three others from the top.
    u = x & 0xFFFFFFFF
    return bytes([u & 0xFF, u >> 24, (u >> 16) & 0xFF, (u >> 8) & 0xFF])


def txt(s):
    return struct.pack(">H", len(s)) + s


def kalender(version, serien):
    b = txt(b"KV_%d" % version)
    for serie in serien:
        intervall, kurz, lang, saetze = serie[:4]
        ende = serie[4] if len(serie) > 4 else 73415
        b += bytes([intervall]) + b"0" + i32(0) + i32(ende)
        if version == 1:
            b += b"1"
        b += i32(7) + txt(kurz) + txt(lang) + txt(b"")
        if version >= 3:
            b += b"0"
        b += b"1" + i32(len(saetze))
        for datum, zeit, aktiv in saetze:
            b += i32(datum) + i32(datum) + i32(datum + 1) + txt(zeit) + bytes([48 + aktiv])
            if version >= 2:
                b += b"1"
            if version >= 3:
                b += b"0"
    return b


def schreibe(ziel, name, inhalt):
    ordner = os.path.join(here, "corpus", ziel)
    os.makedirs(ordner, exist_ok=True)
    with open(os.path.join(ordner, name), "wb") as f:
        f.write(inhalt)


serien = [
    (0, b"Zahnarzt", b"Dr. M\xfcller\r\n2. Stock", [(45292, b"09:00", 0), (45293, b"7:30", 1)]),
    (11, b"Geburtstag", b"", [(45300 + i, b"00:00", 0) for i in range(5)]),
]
for v in (1, 2, 3):
    schreibe("fuzz_kalenderdatei", "v%d.kvk" % v, kalender(v, serien))
schreibe("fuzz_kalenderdatei", "nur-kopf.kvk", txt(b"KV_3"))
schreibe("fuzz_kalenderdatei", "abgeschnitten.kvk", kalender(3, serien)[:40])
schreibe("fuzz_kalenderdatei", "unbekannt.kvk", txt(b"KV_9"))
# Weekly records stored far past the series' end date, the way every series is stored.
rest = [(1, b"Kurs", b"", [(45292 + 7 * i, b"18:00", 0) for i in range(80)], 45292 + 70)]
schreibe("fuzz_kalenderdatei", "rest.kvk", kalender(3, rest))

text = "Zeile eins\r\nÄpfel € und Birnen\nletzte\r".encode("utf-8")
schreibe("fuzz_textdatei", "ansi.txt", "Zeile\r\nÄ€\r\n".encode("cp1252"))
schreibe("fuzz_textdatei", "utf8.txt", b"\xef\xbb\xbf" + text)
schreibe("fuzz_textdatei", "utf16le.txt", b"\xff\xfe" + "Ä€ Zeile\r\n".encode("utf-16-le"))
schreibe("fuzz_textdatei", "utf16be.txt", b"\xfe\xff" + "Ä€ Zeile\r\n".encode("utf-16-be"))
schreibe("fuzz_textdatei", "utf32.txt", b"\xff\xfe\x00\x00" + "Ä𝄞\n".encode("utf-32-le"))
rtf = (b"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Courier New;}}"
       b"{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs24 Zeile \\'c4\\u8364?\\par\\tab x\\line y"
       b"{\\*\\generator z}{\\pict 00ff}\\par}")
schreibe("fuzz_textdatei", "text.rtf", rtf)
schreibe("fuzz_rtf", "text.rtf", rtf)
schreibe("fuzz_rtf", "verschachtelt.rtf", b"{\\rtf1{{{\\b fett}}}\\uc2\\u-3913??{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt x}}}")
schreibe("fuzz_rtf", "einfach.txt", b"kein rtf\r\n\xe4")

schreibe("fuzz_uebergabe", "datei.tmp", b"\xef\xbb\xbf/home/j\xc3\xb6/Kalender.kvk\r\n")
schreibe("fuzz_uebergabe", "import.tmp", b"\xef\xbb\xbf/I:rel.kvi\r\n")
schreibe("fuzz_uebergabe", "relativ.tmp", b"\xef\xbb\xbfunter/k.kvk\r\n")

schreibe("fuzz_kanal", "drei", b"\x03" + b"1224\n1424\n1124\n")
schreibe("fuzz_kanal", "fremd", b"\x00" + b"hallo\n1225\n" + b"1" * 20 + b"\n1224\n")

schreibe("fuzz_einstellungen", "homepage.ini", b"[General]\nHomepage=https://example.org\n")
schreibe("fuzz_einstellungen", "leer.ini", b"[General]\nHomepage=\"  \"\n")
