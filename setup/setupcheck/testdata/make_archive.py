#!/usr/bin/env python3
"""Copies a fixture setup folder and adds its setup.zip, made with zipfile.

    make_archive.py SOURCE_FOLDER OUTPUT_FOLDER ENTRY...
"""
import os
import shutil
import sys
import zipfile

source, out, entries = sys.argv[1], sys.argv[2], sys.argv[3:]
os.makedirs(out, exist_ok=True)
for name in os.listdir(source):
    shutil.copyfile(os.path.join(source, name), os.path.join(out, name))
with zipfile.ZipFile(os.path.join(out, "setup.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    for entry in entries:
        z.writestr(zipfile.ZipInfo(entry, (2003, 7, 14, 9, 30, 58)), b"contents of " + entry.encode())
