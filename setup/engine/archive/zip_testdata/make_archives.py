#!/usr/bin/env python3
"""Makes the zip archives the archive directory tests read, with the zip
program and with Python's zipfile, and a listing of each as zipfile reads it
back (listing.json), which the tests compare with their own reading.

    make_archives.py OUTPUT_FOLDER
"""
import io
import json
import os
import subprocess
import sys
import tempfile
import zipfile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)

# Bytes that deflate well, and a few that do not.
text = b"".join(b"line %04d of the program's readme\r\n" % i for i in range(400))
noise = bytes((i * 7919 + 13) % 251 for i in range(3000))


def info(name, date_time, method):
    i = zipfile.ZipInfo(name, date_time)
    i.compress_type = method
    i.external_attr = 0o644 << 16
    return i


def python_mixed(path):
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(info("Setup/Zentrik.exe", (2003, 7, 14, 9, 30, 58), zipfile.ZIP_DEFLATED), noise + text)
        z.writestr(info("readme.TXT", (1999, 12, 31, 23, 59, 58), zipfile.ZIP_STORED), text)
        z.writestr(info("empty.dat", (1980, 1, 1, 0, 0, 0), zipfile.ZIP_STORED), b"")
        z.writestr(info("docs/", (2001, 2, 3, 4, 5, 6), zipfile.ZIP_STORED), b"")
        z.writestr(info("docs/a,b.txt", (2007, 11, 30, 12, 0, 2), zipfile.ZIP_DEFLATED), b"comma")
        z.writestr(info("Dup.txt", (2002, 6, 1, 8, 0, 0), zipfile.ZIP_STORED), b"first")
        z.writestr(info("DUP.TXT", (2002, 6, 1, 8, 0, 0), zipfile.ZIP_STORED), b"second one")
        z.comment = b"Zentrik 3.0 setup files"


def python_streamed(path):
    # Written to a stream that cannot seek: sizes follow each entry's data.
    class Unseekable(io.RawIOBase):
        def __init__(self, f):
            self.f = f

        def writable(self):
            return True

        def write(self, b):
            return self.f.write(b)

    with open(path, "wb") as f:
        with zipfile.ZipFile(Unseekable(f), "w", zipfile.ZIP_DEFLATED) as z:
            with z.open(info("stream/one.bin", (2010, 5, 6, 7, 8, 10), zipfile.ZIP_DEFLATED), "w") as e:
                e.write(noise)
            with z.open(info("stream/two.txt", (2010, 5, 6, 7, 8, 12), zipfile.ZIP_DEFLATED), "w") as e:
                e.write(text)


def python_prefixed(path):
    # An archive appended to a program, as self-extracting setups are made.
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        z.writestr(info("inside.txt", (2005, 1, 2, 3, 4, 6), zipfile.ZIP_DEFLATED), text)
    with open(path, "wb") as f:
        f.write(b"MZ" + bytes(510))
        f.write(buffer.getvalue())


TRICKY_COMMENT = b"look: PK\x05\x06" + bytes(18) + b" and more"


def python_tricky_comment(path, comment=TRICKY_COMMENT):
    # The comment holds the end record's signature: only the real record's
    # comment reaches the end of the file.  (zipfile itself takes the one in
    # the comment, so its listing comes from the same archive made without.)
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(info("a.txt", (2004, 4, 4, 4, 4, 4), zipfile.ZIP_STORED), b"a")
        z.comment = comment


def python_empty(path):
    with zipfile.ZipFile(path, "w"):
        pass


def zip_tool(path):
    # The zip program, from real files with set times, and a comment.
    with tempfile.TemporaryDirectory() as folder:
        files = {
            "Zentrik.exe": noise * 3,
            "orlenta_logo.gif": noise[:700],
            "corenogap.gif": b"",
            "Help/Directions.txt": text,
        }
        for name, data in files.items():
            full = os.path.join(folder, name)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(data)
            os.utime(full, (1090000000, 1090000000))
        if os.path.exists(path):
            os.remove(path)
        subprocess.run(["zip", "-q", "-X", "-r", os.path.abspath(path)] + sorted(files) + ["Help"],
                       cwd=folder, check=True)
        subprocess.run(["zip", "-q", "-z", os.path.abspath(path)], input=b"made by zip\n.\n", check=True)


makers = {
    "python_mixed.zip": python_mixed,
    "python_streamed.zip": python_streamed,
    "python_prefixed.zip": python_prefixed,
    "python_tricky_comment.zip": python_tricky_comment,
    "python_empty.zip": python_empty,
    "zip_tool.zip": zip_tool,
}

listing = {}
for name, make in makers.items():
    path = os.path.join(out, name)
    make(path)
    read_back = path
    if make is python_tricky_comment:
        read_back = os.path.join(out, "twin.tmp")
        python_tricky_comment(read_back, b"")
    with zipfile.ZipFile(read_back) as z:
        listing[name] = {
            "comment": z.comment.hex(),
            "entries": [
                {
                    "name": i.filename,
                    "size": i.file_size,
                    "compressedSize": i.compress_size,
                    "method": i.compress_type,
                    "crc": i.CRC,
                    "dateTime": list(i.date_time),
                    "flags": i.flag_bits,
                }
                for i in z.infolist()
            ],
        }
    if make is python_tricky_comment:
        listing[name]["comment"] = TRICKY_COMMENT.hex()
        os.remove(read_back)
with open(os.path.join(out, "listing.json"), "w") as f:
    json.dump(listing, f, indent=1)
