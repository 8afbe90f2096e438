#!/usr/bin/env python3
"""Makes the driver tests' setup.zip: OUTPUT [corrupt]."""
import sys
import zipfile

out = sys.argv[1]
entries = {
    "Tool.exe": b"MZ tool " * 3000,
    "Readme.txt": b"Read me.\r\n",
    "shared.dll": b"MZ shared",
    "system.dll": b"MZ system",
}
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for name, data in entries.items():
        z.writestr(zipfile.ZipInfo(name, (2024, 5, 6, 7, 8, 10)), data, zipfile.ZIP_DEFLATED)
if len(sys.argv) > 2:
    # The same archive with one byte of Readme.txt's data changed: its CRC
    # no longer matches.
    data = bytearray(open(out, "rb").read())
    at = data.find(b"Readme.txt") + len("Readme.txt")
    data[at + 2] ^= 0xFF
    open(sys.argv[2], "wb").write(bytes(data))
