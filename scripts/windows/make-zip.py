#!/usr/bin/env python3
"""Writes the portable zip of a staged Corvane build:  make-zip.py STAGE TOP ARCHIVE

Every file and folder of STAGE goes under the top folder TOP/. The archive is reproducible: names
sorted, modes normalised, no extra fields, and every time SOURCE_DATE_EPOCH when that is set (the
file's own time otherwise, in UTC). Names are stored as UTF-8 with the UTF-8 flag, which Windows
reads; Info-ZIP's zip 3.0 leaves the flag off, and Windows then reads 测区 in its ANSI code page.
"""
import os
import sys
import time
import zipfile


def entry(name, mtime, is_directory):
    fixed = os.environ.get("SOURCE_DATE_EPOCH")
    seconds = int(fixed) if fixed else int(mtime)
    # Zip times are DOS times: two-second steps, nothing before 1980.
    date_time = time.gmtime(max(seconds, 315532800))[:6]
    info = zipfile.ZipInfo(name + ("/" if is_directory else ""), date_time)
    info.create_system = 3  # Unix, so that the modes below apply when unpacked on Linux
    if is_directory:
        info.external_attr = (0o40755 << 16) | 0x10  # and the DOS directory bit
    else:
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
    return info


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make-zip.py STAGE TOP ARCHIVE")
    stage, top, archive = sys.argv[1:]
    paths = []
    for folder, directories, files in os.walk(stage, followlinks=True):
        for name in directories + files:
            paths.append(os.path.relpath(os.path.join(folder, name), stage))
    with zipfile.ZipFile(archive, "w", compresslevel=9) as output:
        output.writestr(entry(top, os.stat(stage).st_mtime, True), b"")
        for relative in sorted(paths, key=lambda path: path.encode()):
            source = os.path.join(stage, relative)
            name = top + "/" + relative.replace(os.sep, "/")
            if os.path.isdir(source):
                output.writestr(entry(name, os.stat(source).st_mtime, True), b"")
            else:
                with open(source, "rb") as data:
                    output.writestr(entry(name, os.stat(source).st_mtime, False), data.read())


if __name__ == "__main__":
    main()
