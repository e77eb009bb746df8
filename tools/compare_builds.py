#!/usr/bin/env python3
"""Runs two hd61dis binaries on the same generated inputs and compares what
they write: the console (standard output), the exit status and every file
left in the run's folder, byte for byte. Standard error is compared only
with --errors, since new diagnostics may be added there.

    tools/compare_builds.py OLD_BINARY NEW_BINARY [--cases N] [--seed S] [--errors]

Prints each difference (at most --show of them) and exits 1 when there is
any. Use it before and after a change that must not alter outputs.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

SWITCH_SETS = [
    [], ["/s"], ["/s", "/d"], ["/s", "/d1"], ["/w"], ["/w", "&H40"], ["/nc"], ["/lo"],
    ["/m"], ["/ntab"], ["/lv0"], ["/img"], ["/nc", "/lo", "/ntab"], ["/s", "/nc", "/m"],
    ["/b"], ["/bmp"], ["/mono", "&H7010"], ["/db"], ["/db", "/nc"], ["/p"], ["/bas"], ["/q"],
    ["/pj"], ["/hex"], ["/c"],
]

SYMBOL_LINES = [
    "TBL: SAW &H{a:04X},&H{b:04X},2", "MSG: SAS &H{a:04X},&H{b:04X}",
    "PIC: SAB &H{a:04X},&H{b:04X},8", " SA &H{a:04X},&H{b:04X}", "NAME{n}: EQU &H{a:04X} ;note",
    " SAB &H{a:04X},&H{b:04X}", "#IF 1", "#ENDIF",
]

# Further forms of symbol-file lines: expressions over earlier names, names
# that generated labels repeat, and areas named by them. {p} is LBL, MDL or
# DAT; {t} is an address that a jump or call of the image reaches, where
# there is one, and {q} the prefix of the label generated for it.
SYMBOL_FORMS = [
    "N{n}: EQU NAME0+{k} ;from name0", "N{n}: equ (&H{a:04X}>>4)<<4", "E{n}: EQU &H{a:04X}.L",
    "{p}{a:04X}: EQU &H{b:04X} ;given {n}", "{q}{t:04X}: EQU &H{b:04X} ;given {n}",
    "{q}{t:04X}: SAW &H{a:04X},&H{b:04X} ;area {n}", "LBL{t:04X}: EQU &H{t:04X} ;same",
    "T{n}: saw NAME0,NAME0+{k},2 ;words", "S{n}: SAS &H{a:04X},&H{b:04X},{k}",
    "; comment only", "   ", "",
]

# Lines that stop the reading.
SYMBOL_STOPS = [
    "X{n}: EQU UNDEF{n}", "#ENDIF", "#ELSE", "#IF 1,2", "FOO{n}:", "FOO{n}: NOP",
    "ABCDEFGHI: EQU 1", "NAME0: EQU 1", " SA &H{b:04X},&H{a:04X}", " SAW &H{a:04X},&H{a:04X},3",
    "X{n}: EQU 1/0", " SA &H{a:04X}", "L{n}: EQU " + "1" * 33, ";" + "x" * 255,
]


def branch_targets(image, start):
    """Targets inside the image of its three-byte jumps and calls (JP, CAL),
    each with the prefix of its generated label."""
    targets = []
    for i in range(len(image) - 2):
        if image[i] in (0x37, 0x77):
            target = image[i + 1] | image[i + 2] << 8
            if start <= target < start + len(image):
                targets.append((target, "LBL" if image[i] == 0x37 else "MDL"))
    return targets


def symbol_line(rng, forms, start, size, n, targets=()):
    a = start + rng.randrange(size)
    b = min(0xFFFF, a + rng.randrange(40))
    t, q = rng.choice(targets) if targets else (a, "LBL")
    return rng.choice(forms).format(a=a, b=b, n=n, k=rng.randrange(9), t=t, q=q,
                                    p=rng.choice(["LBL", "MDL", "DAT"]))


def symbol_file(rng, image, start):
    """A symbol file for an image that begins at start."""
    size = len(image)
    if rng.randrange(2):
        lines = [symbol_line(rng, SYMBOL_LINES, start, size, n) for n in range(rng.randrange(1, 6))]
        return ("\n".join(lines) + "\n").encode()
    targets = branch_targets(image, start)
    forms = [line for line in SYMBOL_LINES if not line.startswith("#")] + SYMBOL_FORMS * 2
    lines = [symbol_line(rng, ["NAME{n}: EQU &H{a:04X} ;first"], start, size, 0)]
    lines += [symbol_line(rng, forms, start, size, n, targets) for n in range(1, rng.randrange(2, 14))]
    for _ in range(rng.randrange(3)):
        # A conditional part around some of the lines, perhaps with an
        # #ELSE, perhaps left open.
        first = rng.randrange(len(lines) + 1)
        last = rng.randrange(first, len(lines) + 1)
        middle = rng.randrange(first, last + 1)
        condition = rng.choice(["0", "1", "NAME0>&H7000", "{}".format(rng.randrange(3))])
        part = lines[first:middle] + (["#ELSE"] if rng.randrange(2) else []) + lines[middle:last]
        close = ["#endif"] if rng.randrange(4) else []
        lines = lines[:first] + ["#if " + condition] + part + close + lines[last:]
    if rng.randrange(3) == 0:
        lines.insert(rng.randrange(len(lines) + 1), symbol_line(rng, SYMBOL_STOPS, start, size, 99))
    if rng.randrange(6) == 0:
        lines = ["#IF 1"] * rng.choice([253, 254, 255]) + lines
    end = rng.choice(["\n", "\r\n"])
    text = end.join(lines) + end
    tail = rng.randrange(6)
    if tail == 0:
        text = text[:-len(end)]  # the last line has no line feed
    elif tail == 1:
        text += "Z: EQU 1\x1a\n"
    return text.encode("latin-1")


def random_image(rng, size):
    kind = rng.randrange(3)
    if kind == 0:
        return bytes(rng.randrange(256) for _ in range(size))
    # Code-like: many jumps and calls into the image.
    out = bytearray()
    while len(out) < size:
        out += bytes(rng.choice([[0x77, 0x70, rng.randrange(256)], [0x30, rng.randrange(256)],
                                 [0x42, rng.randrange(256), rng.randrange(256)], [0xF7],
                                 [0x00, 0x00], [0x37, 0x70, rng.randrange(256)]]))
    return bytes(out[:size])


def text_form(rng, image, start):
    """The image as one of the text forms the tool reads, with its name."""
    form = rng.randrange(3)
    if form == 0:
        lines = [image[i:i + 16].hex().upper() for i in range(0, len(image), 16)]
        return "p.txt", ("\r\n".join(lines) + "\r\n").encode()
    if form == 1:
        body = "P.BIN,{},{},0\r\n".format(start, start + len(image) - 1)
        for i in range(0, len(image), 120):
            chunk = image[i:i + 120]
            body += chunk.hex().upper() + ",{}\r\n".format(sum(chunk))
        return "p.pbf", body.encode() + b"\x1a"
    body = ""
    for i in range(0, len(image), 8):
        chunk = image[i:i + 8]
        body += "{} DATA {},{}\r\n".format(1000 + i // 8, chunk.hex().upper(), sum(chunk) & 0xFF)
    return "p.bas", body.encode()


def make_case(rng, index):
    start = rng.choice([0, 0x7000, 0xF000, 0xFF00, rng.randrange(0x10000)])
    size = rng.choice([1, 2, 3, 5, 17, 300, 2048, 0x10000 - start])
    size = max(1, min(size, 0x10000 - start))
    image = random_image(rng, size)
    files = {}
    if rng.randrange(4) == 0:
        name, content = text_form(rng, image, start)
    else:
        name, content = "p.bin", image
    files[name] = content
    if rng.randrange(2):
        files["symbol.h"] = symbol_file(rng, image, start)
    execute = start + rng.randrange(size) if rng.randrange(2) else 0
    args = [name, "/adr", "&H{:04X}".format(start)]
    if execute:
        args.append("&H{:04X}".format(execute))
    args += rng.choice(SWITCH_SETS)
    return files, args


def run(binary, files, args, errors):
    folder = tempfile.mkdtemp(prefix="hd61cmp-")
    try:
        for name, content in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content)
        done = subprocess.run([os.path.abspath(binary)] + args, cwd=folder, capture_output=True,
                              timeout=60)
        result = {"<console>": done.stdout, "<status>": str(done.returncode).encode()}
        if errors:
            result["<errors>"] = done.stderr
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                result[name] = f.read()
        return result
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--cases", type=int, default=500)
    parser.add_argument("--seed", type=int, default=61700)
    parser.add_argument("--errors", action="store_true")
    parser.add_argument("--show", type=int, default=10)
    options = parser.parse_args()
    rng = random.Random(options.seed)
    differences = 0
    for index in range(options.cases):
        files, args = make_case(rng, index)
        old = run(options.old, files, args, options.errors)
        new = run(options.new, files, args, options.errors)
        if old != new:
            differences += 1
            if differences <= options.show:
                names = sorted(k for k in set(old) | set(new) if old.get(k) != new.get(k))
                print("case {}: {} differ in {}".format(index, " ".join(args), ", ".join(names)))
    print("{} cases, {} with differences".format(options.cases, differences))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
