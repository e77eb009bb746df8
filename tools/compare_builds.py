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
    # Decoding switches together, where their order of effects matters.
    ["/lo", "/m"], ["/s", "/d", "/lo"], ["/s", "/d1", "/m"], ["/s", "/d1", "/nc", "/lo"],
    ["/w", "/lo"], ["/w", "/m", "/nc"], ["/w", "&H100", "/m", "/lo"], ["/w", "&H20", "/s", "/d"],
    ["/lv0", "/ntab"], ["/lv0", "/nc", "/ntab", "/m"], ["/s", "/lo", "/m", "/ntab"],
]

SYMBOL_LINES = [
    "TBL: SAW &H{a:04X},&H{b:04X},2", "MSG: SAS &H{a:04X},&H{b:04X}",
    "PIC: SAB &H{a:04X},&H{b:04X},8", " SA &H{a:04X},&H{b:04X}", "NAME{n}: EQU &H{a:04X} ;note",
    " SAB &H{a:04X},&H{b:04X}", "#IF 1", "#ENDIF", "SUB{n}: EQU &H{a:04X} ;called here",
    "W{n}: SAW &H{a:04X},&H{b:04X},3", "OUT{n}: EQU &H{c:04X} ;outside", "S{n}: SAS &H{c:04X},&H{d:04X}",
]

# Second bytes that reach every k, j and register field.
SECOND_BYTES = [0x00, 0x05, 0x25, 0x45, 0x65, 0x85, 0xA5, 0xC5, 0xE5, 0xFF]


def opcode_sweep(rng, size):
    """Every first byte once per round, in a shuffled order, with sampled
    following bytes."""
    out = bytearray()
    while len(out) < size:
        firsts = list(range(256))
        rng.shuffle(firsts)
        for b0 in firsts:
            out += bytes([b0, rng.choice(SECOND_BYTES), rng.randrange(256), rng.randrange(256)])
    return bytes(out[:size])


def reference_dense(rng, size, start):
    """Short jumps and calls near the code, data references, ",JR" suffixes,
    undefined instructions and zero pairs."""
    out = bytearray()
    while len(out) < size:
        near = (start + len(out) + rng.randrange(-64, 64)) & 0xFFFF
        out += bytes(rng.choice([
            [0x77, near & 0xFF, near >> 8], [0x37, near & 0xFF, near >> 8],
            [0xB7, rng.randrange(256)], [0xD1, 0x05, near & 0xFF, near >> 8],
            [0x02, 0x85, rng.randrange(256)], [0x1B, 0xA5, rng.randrange(256)], [0x14, 0x25],
            [0x00, 0x00], [0xF8], [0xF7]]))
    return bytes(out[:size])


def random_image(rng, size, start):
    kind = rng.randrange(5)
    if kind == 0:
        return bytes(rng.randrange(256) for _ in range(size))
    if kind == 3:
        return opcode_sweep(rng, size)
    if kind == 4:
        return reference_dense(rng, size, start)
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
    image = random_image(rng, size, start)
    files = {}
    if rng.randrange(4) == 0:
        name, content = text_form(rng, image, start)
    else:
        name, content = "p.bin", image
    files[name] = content
    if rng.randrange(2):
        lines = []
        for n in range(rng.randrange(1, 6)):
            a = start + rng.randrange(size)
            b = min(0xFFFF, a + rng.randrange(40))
            c = rng.randrange(0x10000)
            d = min(0xFFFF, c + rng.randrange(40))
            lines.append(rng.choice(SYMBOL_LINES).format(a=a, b=b, c=c, d=d, n=n))
        files["symbol.h"] = ("\n".join(lines) + "\n").encode()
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
