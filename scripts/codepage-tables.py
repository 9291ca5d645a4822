#!/usr/bin/env python3
"""Writes apps/setuppack/CodePageTables.cpp: the upper halves of the single-byte Windows code pages
(874, 1250 to 1258) as glibc's iconv converts them, run once by hand; the result is checked in.

For each page:
  - the character of each byte 0x80-0xFF (0: the page assigns none);
  - the upper case of each such letter where it is another byte of the same page (names that differ only
    in case are one file on Windows);
  - for 1258, the precomposed letters that iconv writes as a base letter and a combining mark (Vietnamese
    text is precomposed; the page holds the tone marks apart).
Usage: scripts/codepage-tables.py > apps/setuppack/CodePageTables.cpp
"""
import subprocess
import sys
import unicodedata

PAGES = (874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258)
# Where the precomposed letters of Latin scripts are.
COMPOSED_RANGES = (range(0x00C0, 0x0250), range(0x1E00, 0x1F00))


def iconv(data, source, target):
    result = subprocess.run(["iconv", "-f", source, "-t", target], input=data, capture_output=True)
    return result.stdout if result.returncode == 0 else None


def decode_byte(page, byte):
    out = iconv(bytes([byte]), f"CP{page}", "UTF-32BE")
    if not out:
        return 0
    if len(out) != 4:
        sys.exit(f"CP{page} byte {byte:#x} decodes to more than one character")
    return int.from_bytes(out, "big")


def encode(page, code_point):
    return iconv(code_point.to_bytes(4, "big"), "UTF-32BE", f"CP{page}")


def upper_byte(table, byte):
    code_point = table[byte - 0x80]
    if code_point == 0:
        return byte
    upper = chr(code_point).upper()
    if len(upper) != 1 or ord(upper) == code_point:
        return byte
    for other in range(0x80, 0x100):
        if table[other - 0x80] == ord(upper):
            return other
    return byte


def composites(page, table):
    found = []
    for code_point in (c for r in COMPOSED_RANGES for c in r):
        if unicodedata.normalize("NFC", chr(code_point)) != chr(code_point):
            continue
        if code_point < 0x80 or code_point in table:
            continue
        out = encode(page, code_point)
        if out and len(out) == 2:
            found.append((code_point, out[0], out[1]))
    return found


def main():
    print("// Written by scripts/codepage-tables.py from glibc's iconv; not to be edited by hand.")
    print('#include "apps/setuppack/CodePageTables.h"')
    print()
    print("namespace sp {")
    print("namespace {")
    print()
    entries = []
    for page in PAGES:
        table = [decode_byte(page, byte) for byte in range(0x80, 0x100)]
        print(f"constexpr char16_t kCharacters{page}[128] = {{")
        for row in range(0, 128, 8):
            print("    " + ", ".join(f"0x{c:04X}" for c in table[row:row + 8]) + ",")
        print("};")
        upper = [upper_byte(table, byte) for byte in range(0x80, 0x100)]
        print(f"constexpr uint8_t kUpper{page}[128] = {{")
        for row in range(0, 128, 8):
            print("    " + ", ".join(f"0x{b:02X}" for b in upper[row:row + 8]) + ",")
        print("};")
        pairs = composites(page, table) if page == 1258 else []
        if pairs:
            print(f"constexpr CodePageComposite kComposites{page}[] = {{")
            for code_point, base, mark in pairs:
                print(f"    {{0x{code_point:04X}, 0x{base:02X}, 0x{mark:02X}}},")
            print("};")
            entries.append(f"{{{page}, kCharacters{page}, kUpper{page}, kComposites{page}}}")
        else:
            entries.append(f"{{{page}, kCharacters{page}, kUpper{page}, {{}}}}")
        print()
    print(f"constexpr CodePageTable kTables[] = {{")
    for entry in entries:
        print(f"    {entry},")
    print("};")
    print()
    print("}  // namespace")
    print()
    print("std::span<const CodePageTable> CodePageTables() { return kTables; }")
    print()
    print("}  // namespace sp")


if __name__ == "__main__":
    main()
