#!/usr/bin/env python3
"""Packs a ZIP archive the programs carry (the navigation page's Data.zip,
the script tool's 文件.zip).

make_page_archive.py OUTPUT NAME=FILE... | FOLDER/...

Entries are written in the order given, deflated, with a fixed time stamp so
that the same inputs always give the same archive bytes. An argument that
ends with "/" and has no "=" is a folder entry.
"""
import os
import sys
import zipfile

FIXED_TIME = (1980, 1, 1, 0, 0, 0)


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    output = argv[1]
    pairs = [[arg, None] if arg.endswith("/") and "=" not in arg else arg.split("=", 1) for arg in argv[2:]]
    for pair in pairs:
        if pair[1] is None:
            continue
        if len(pair) != 2 or not pair[0] or not os.path.isfile(pair[1]):
            sys.stderr.write("make_page_archive: bad entry %r\n" % "=".join(pair))
            return 1
    temporary = output + ".tmp"
    with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, path in pairs:
            info = zipfile.ZipInfo(name, FIXED_TIME)
            if path is None:
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
                continue
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(path, "rb") as source:
                archive.writestr(info, source.read())
    os.replace(temporary, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
