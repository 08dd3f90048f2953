#!/usr/bin/env python3
"""Reads a JSON file strictly and prints every value on a line of its own.

Usage: read_json.py FILE

The file must be UTF-8 and strict JSON: no duplicate keys in an object, no NaN or
Infinity, nothing after the value. Each value is printed as PATH=VALUE, the path made of
object keys and list indexes joined by dots (portals.1.cell_x); strings stand as they are,
numbers in decimal, and every list adds PATH.#=LENGTH. Exits 1 with a message on any fault.
"""
import json
import sys


def unique_keys(pairs):
    keys = [key for key, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError("duplicate key in " + repr(keys))
    return dict(pairs)


def refuse_constant(name):
    raise ValueError("not JSON: " + name)


def show(path, value):
    if isinstance(value, dict):
        for key, item in value.items():
            show(path + "." + key if path else key, item)
    elif isinstance(value, list):
        print(path + ".#=" + str(len(value)))
        for index, item in enumerate(value):
            show(path + "." + str(index), item)
    elif isinstance(value, str):
        print(path + "=" + value)
    elif isinstance(value, bool) or value is None:
        print(path + "=" + json.dumps(value))
    else:
        print(path + "=" + str(value))


def main():
    try:
        with open(sys.argv[1], "rb") as f:
            text = f.read().decode("utf-8")
        value = json.loads(text, object_pairs_hook=unique_keys, parse_constant=refuse_constant)
    except (OSError, ValueError, IndexError) as fault:
        print("read_json: " + str(fault), file=sys.stderr)
        return 1
    show("", value)
    return 0


if __name__ == "__main__":
    sys.exit(main())
