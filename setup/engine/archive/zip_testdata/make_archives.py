#!/usr/bin/env python3
"""Makes the zip archives the archive tests read, with the zip program and
with Python's zipfile, a listing of each as zipfile reads it back
(listing.json), and every entry's bytes as zipfile extracts them
(expected/ARCHIVE/N, N the entry's place in the listing), which the tests
compare with their own reading and extraction.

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


def random_bytes(size, seed):
    """Bytes that do not deflate, the same on every run."""
    state = seed
    out = bytearray()
    while len(out) < size:
        state = (state * 6364136223846793005 + 1442695040888963407) % 2**64
        out += state.to_bytes(8, "little")
    return bytes(out[:size])


BUFFER = 16384  # the extraction's transfer buffer
# Over several buffers, part text and part random; not a multiple of a buffer.
big = (text + random_bytes(20000, 1)) * 2 + text[:1000]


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


def python_extract(path):
    # What extraction must get right: stored and deflated, empty, a size of
    # exactly some buffers and one byte more, names differing only in case,
    # and a method the installer cannot read.
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(info("big.bin", (2003, 7, 14, 9, 30, 58), zipfile.ZIP_DEFLATED), big)
        z.writestr(info("Stored/big.bin", (2011, 3, 27, 14, 30, 0), zipfile.ZIP_STORED), big)
        z.writestr(info("three_buffers.bin", (1980, 1, 1, 0, 0, 0), zipfile.ZIP_STORED), random_bytes(3 * BUFFER, 2))
        z.writestr(info("one_more.bin", (2107, 12, 31, 23, 59, 58), zipfile.ZIP_DEFLATED),
                   random_bytes(BUFFER + 1, 3))
        z.writestr(info("empty_deflated.txt", (2000, 2, 29, 12, 0, 0), zipfile.ZIP_DEFLATED), b"")
        z.writestr(info("empty_stored.txt", (2000, 2, 29, 12, 0, 0), zipfile.ZIP_STORED), b"")
        z.writestr(info("Case.txt", (2002, 6, 1, 8, 0, 0), zipfile.ZIP_DEFLATED), b"the first of two" * 10)
        z.writestr(info("CASE.TXT", (2002, 6, 1, 8, 0, 2), zipfile.ZIP_DEFLATED), b"the second" * 10)
        z.writestr(info("packed.bz2", (2002, 6, 1, 8, 0, 4), zipfile.ZIP_BZIP2), text)


def zip_tool_streamed(path):
    # The zip program writing to a pipe: sizes and CRC follow each entry's
    # data (data descriptors), and the local headers carry longer extra
    # fields than the central directory.
    with tempfile.TemporaryDirectory() as folder:
        files = {"Zentrik.exe": big, "readme.txt": text, "blank.txt": b""}
        for name, data in files.items():
            full = os.path.join(folder, name)
            with open(full, "wb") as f:
                f.write(data)
            os.utime(full, (1090000000, 1090000000))
        with open(path, "wb") as f:
            zipped = subprocess.run(["zip", "-q", "-", *sorted(files)], cwd=folder, check=True,
                                    stdout=subprocess.PIPE).stdout
            f.write(zipped)


def zip_tool_encrypted(path):
    # One plain entry and one encrypted with the traditional password scheme.
    with tempfile.TemporaryDirectory() as folder:
        for name, data in {"plain.txt": text, "secret.txt": text}.items():
            full = os.path.join(folder, name)
            with open(full, "wb") as f:
                f.write(data)
            os.utime(full, (1090000000, 1090000000))
        if os.path.exists(path):
            os.remove(path)
        subprocess.run(["zip", "-q", os.path.abspath(path), "plain.txt"], cwd=folder, check=True)
        subprocess.run(["zip", "-q", "-P", "zentrik", os.path.abspath(path), "secret.txt"], cwd=folder, check=True)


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
    "python_extract.zip": python_extract,
    "zip_tool_streamed.zip": zip_tool_streamed,
    "zip_tool_encrypted.zip": zip_tool_encrypted,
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
        expected = os.path.join(out, "expected", name)
        os.makedirs(expected, exist_ok=True)
        for n, i in enumerate(z.infolist()):
            if not i.is_dir() and not i.flag_bits & 1:
                with open(os.path.join(expected, str(n)), "wb") as f:
                    f.write(z.read(i))
    if make is python_tricky_comment:
        listing[name]["comment"] = TRICKY_COMMENT.hex()
        os.remove(read_back)
with open(os.path.join(out, "listing.json"), "w") as f:
    json.dump(listing, f, indent=1)
