#!/usr/bin/env python3
"""Checks what a Windows program's file says of itself, read from its PE header and its
resource section: the subsystem (GUI for the game, so Explorer opens no console; console
for the tools), an icon (a group icon whose images are there) and the version information
with the project's version.

    pe_check.py VERSION gui|console PROGRAM.exe

Prints one line and exits 0 when everything holds, 1 naming what does not."""
import struct
import sys

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
SUBSYSTEMS = {"gui": 2, "console": 3}


def read_pe(data):
    """(subsystem, {resource type: {name: [bytes of each language]}})."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("no PE signature")
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    subsystem = struct.unpack_from("<H", data, optional + 68)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    rsrc_rva, rsrc_size = struct.unpack_from("<II", data, directories + 2 * 8)
    table = optional + optional_size
    rsrc = None
    for i in range(sections):
        name, vsize, va, raw_size, raw_at = struct.unpack_from("<8sIIII", data, table + 40 * i)
        if va <= rsrc_rva < va + max(vsize, raw_size):
            rsrc = (raw_at + rsrc_rva - va, rsrc_rva)
    resources = {}
    if rsrc is None or rsrc_size == 0:
        return subsystem, resources
    base, base_rva = rsrc

    def entries(at):
        named, numbered = struct.unpack_from("<HH", data, base + at + 12)
        for i in range(named + numbered):
            key, target = struct.unpack_from("<II", data, base + at + 16 + 8 * i)
            yield key, target

    for type_id, type_at in entries(0):
        for name_id, name_at in entries(type_at & 0x7FFFFFFF):
            for _, leaf in entries(name_at & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", data, base + leaf)
                start = base + rva - base_rva
                resources.setdefault(type_id, {}).setdefault(name_id, []).append(data[start:start + size])
    return subsystem, resources


def main():
    version, kind, path = sys.argv[1:4]
    data = open(path, "rb").read()
    subsystem, resources = read_pe(data)
    faults = []
    if subsystem != SUBSYSTEMS[kind]:
        faults.append(f"the subsystem is {subsystem}, not {SUBSYSTEMS[kind]} ({kind})")
    groups = resources.get(RT_GROUP_ICON, {})
    if not groups:
        faults.append("no icon")
    for blobs in groups.values():
        for group in blobs:
            count = struct.unpack_from("<H", group, 4)[0]
            for i in range(count):
                width, _, _, _, _, _, _, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
                if icon_id not in resources.get(RT_ICON, {}):
                    faults.append(f"the icon's image {icon_id} is missing")
    versions = [blob for blobs in resources.get(RT_VERSION, {}).values() for blob in blobs]
    text = b"".join(versions).decode("utf-16-le", errors="replace")
    for field in ("ProductVersion", "FileVersion"):
        at = text.find(field)
        if at < 0 or version not in text[at:at + 60]:
            faults.append(f"no {field} {version} in the version information")
    if faults:
        print(f"{path}: " + "; ".join(faults))
        return 1
    print(f"{path}: {kind} program with its icon and version {version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
