#!/usr/bin/env python3
"""Runs two hd61dis binaries on the same generated inputs and compares what
they write: the console (standard output), the exit status and every file
left in the run's folder, byte for byte. Standard error is compared only
with --errors, since new diagnostics may be added there; with --errors each
run is made a second time with standard output and standard error on one
terminal, so that the order in which their lines interleave is compared too.

Every third case is drawn from a generator of its own (source forms such as
PJ HEX and BMP pictures, damaged text sources, oversized binaries, unusual
names), so that the other cases stay the same whatever it draws.

    tools/compare_builds.py OLD_BINARY NEW_BINARY [--cases N] [--seed S] [--errors] [--trace]

With --trace the cases of the main generator are traced runs ("--trace"
from the start address, further entries and jump tables, with the
switches a traced run takes).

Prints each difference (at most --show of them) and exits 1 when there is
any. Use it before and after a change that must not alter outputs.
"""
import argparse
import os
import pty
import random
import shlex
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

# With --trace: the switches that a traced run takes, each case traced
# from its start address and perhaps from further entries and a jump table.
TRACE_SWITCH_SETS = [
    [], ["/nc"], ["/lo"], ["/ntab"], ["/lv0"], ["/w"], ["/w", "&H40"], ["/img"],
    ["/nc", "/lo", "/ntab"], ["--xref"], ["--xref", "/nc"], ["/nc", "--exact", "--verify"],
    ["/nc", "--verify"], ["--export-symbols", "x.sym"], ["--graph", "g.dot"], ["--strict"],
    ["/w", "/nc", "--xref"],
]

CONVERSIONS = [
    [], ["/b"], ["/b", "/nc"], ["/bmp"], ["/bmp", "&H{p:04X}"], ["/mono", "&H{p:04X}"], ["/db"],
    ["/db", "/nc"], ["/p"], ["/bas"], ["/q"], ["/pj"], ["/hex"], ["/c"], ["/c", "/nc"],
]

# Bytes that damage a text source in telling ways.
DAMAGE = "G,:;' \t\r\n\x1a0F9.-"

SYMBOL_LINES = [
    "TBL: SAW &H{a:04X},&H{b:04X},2", "MSG: SAS &H{a:04X},&H{b:04X}",
    "PIC: SAB &H{a:04X},&H{b:04X},8", " SA &H{a:04X},&H{b:04X}", "NAME{n}: EQU &H{a:04X} ;note",
    " SAB &H{a:04X},&H{b:04X}", "#IF 1", "#ENDIF", "SUB{n}: EQU &H{a:04X} ;called here",
    "W{n}: SAW &H{a:04X},&H{b:04X},3", "OUT{n}: EQU &H{c:04X} ;outside", "S{n}: SAS &H{c:04X},&H{d:04X}",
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
    c = rng.randrange(0x10000)
    d = min(0xFFFF, c + rng.randrange(40))
    return rng.choice(forms).format(a=a, b=b, c=c, d=d, n=n, k=rng.randrange(9), t=t, q=q,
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


def trace_switches(rng, start, size):
    """The options of a traced run of an image of size bytes at start."""
    args = ["--trace", "--entry", "&H{:04X}".format(start)]
    for _ in range(rng.randrange(3)):
        args += ["--entry", "&H{:04X}".format(start + rng.randrange(size))]
    if size >= 4 and rng.randrange(3) == 0:
        first = start + rng.randrange(size - 3)
        last = min(first + 2 * rng.randrange(1, 9) - 1, start + size - 1)
        args += ["--jump-table", "&H{:04X},&H{:04X}".format(first, last)]
    return args + rng.choice(TRACE_SWITCH_SETS)


def make_case(rng, index, trace=False):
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
        files["symbol.h"] = symbol_file(rng, image, start)
    execute = start + rng.randrange(size) if rng.randrange(2) else 0
    args = [name, "/adr", "&H{:04X}".format(start)]
    if execute:
        args.append("&H{:04X}".format(execute))
    args += trace_switches(rng, start, size) if trace else rng.choice(SWITCH_SETS)
    return files, args


def pj_hex_form(image, start):
    lines = []
    for i in range(0, len(image), 8):
        chunk = image[i:i + 8]
        lines.append("{:04X} {}:{:02X}".format(start + i, chunk.hex().upper(), sum(chunk) & 0xFF))
    return ("\r\n".join(lines) + "\r\n").encode() + b"\x1a"


def bmp_form(rng, width, height):
    """A one-bit BMP picture of random pixels, stored bottom-up or top-down."""
    row = (width + 31) // 32 * 4
    pixels = bytes(rng.randrange(256) for _ in range(row * height))
    palette = rng.choice([b"\0\0\0\0\xff\xff\xff\0", b"\xff\xff\xff\0\0\0\0\0"])
    stored_height = -height if rng.randrange(4) == 0 else height
    bits = rng.choice([1, 1, 1, 8])
    info = (40).to_bytes(4, "little") + width.to_bytes(4, "little") + \
        stored_height.to_bytes(4, "little", signed=True) + (1).to_bytes(2, "little") + \
        bits.to_bytes(2, "little") + bytes(24)
    offset = 14 + len(info) + len(palette)
    size = offset + len(pixels)
    header = b"BM" + size.to_bytes(4, "little") + bytes(4) + offset.to_bytes(4, "little")
    return header + info + palette + pixels


def damaged(rng, content):
    content = bytearray(content)
    for _ in range(rng.randrange(1, 3)):
        if not content:
            break
        at = rng.randrange(len(content))
        kind = rng.randrange(4)
        if kind == 0:
            content[at] = ord(rng.choice(DAMAGE))
        elif kind == 1:
            del content[at]
        elif kind == 2:
            content[at:at] = rng.choice(DAMAGE).encode()
        else:
            del content[at:]
    return bytes(content)


def extra_case(rng):
    """A case for the loading and conversion paths that the main generator
    does not reach: every source form, damaged sources, warnings, odd names."""
    start = rng.choice([0, 0x7000, 0xFF00, rng.randrange(0x10000)])
    size = max(1, min(rng.choice([1, 7, 8, 100, 800, 2000, 0x10000]), 0x10000 - start))
    image = random_image(rng, size, start)
    kind = rng.randrange(6)
    if kind == 0:
        name, content = rng.choice(["p.hex", "p.HEX"]), pj_hex_form(image, start)
    elif kind == 1:
        width, height = rng.choice([(192, 32), (192, 64), (8, 8), (100, 12), (256, 300), (0, 8)])
        name, content = "p.bmp", bmp_form(rng, width, height)
    elif kind == 2:
        if rng.randrange(4) == 0:
            name, content = "p.hex", pj_hex_form(image, start)
        else:
            name, content = text_form(rng, image, start)
        content = damaged(rng, content)
    elif kind == 3:
        # More bytes than fit above the start address.
        name, content = "p.bin", image + bytes(rng.randrange(1, 3000))
    elif kind == 4:
        name, content = rng.choice(["p.dat", "P.BIN", "p.s", "p.lst", "PROG", "dir.x/p"]), image
    else:
        name, content = text_form(rng, image, start)
    files = {} if rng.randrange(12) == 0 else {name: content}
    args = [name]
    if rng.randrange(8):
        args += ["/adr", "&H{:04X}".format(start)]
        if rng.randrange(2):
            args.append("&H{:04X}".format(rng.choice([start + rng.randrange(size), start - 1,
                                                       rng.randrange(0x10000)]) & 0xFFFF))
    picture = (start + rng.randrange(size)) & 0xFFFF
    args += [a.format(p=picture) for a in rng.choice(CONVERSIONS)]
    return files, args


def plant(folder, files):
    for name, content in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)


def run_on_terminal(binary, files, args):
    """Standard output and standard error of one run on one terminal, as a
    user sees them: the console is line-buffered there, standard error not."""
    folder = tempfile.mkdtemp(prefix="hd61cmp-")
    master, slave = pty.openpty()
    try:
        plant(folder, files)
        child = subprocess.Popen([os.path.abspath(binary)] + args, cwd=folder, stdin=subprocess.DEVNULL,
                                 stdout=slave, stderr=slave)
        os.close(slave)
        slave = -1
        seen = b""
        while True:
            try:
                part = os.read(master, 65536)
            except OSError:  # the terminal is closed once the run has ended
                break
            if not part:
                break
            seen += part
        child.wait(timeout=60)
        return seen
    finally:
        os.close(master)
        if slave >= 0:
            os.close(slave)
        shutil.rmtree(folder, ignore_errors=True)


def run(binary, files, args, errors):
    folder = tempfile.mkdtemp(prefix="hd61cmp-")
    try:
        plant(folder, files)
        done = subprocess.run([os.path.abspath(binary)] + args, cwd=folder, capture_output=True,
                              timeout=60)
        result = {"<console>": done.stdout, "<status>": str(done.returncode).encode()}
        if errors:
            result["<errors>"] = done.stderr
            result["<terminal>"] = run_on_terminal(binary, files, args)
        for root, _, names in os.walk(folder):
            for name in names:
                path = os.path.join(root, name)
                with open(path, "rb") as f:
                    result[os.path.relpath(path, folder)] = f.read()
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
    # Long options to add to every case, as one shell-quoted string
    # (--extra=--xref, --extra='--eol lf').
    parser.add_argument("--extra", default="")
    # Every case of the main generator a traced run (the others as they are).
    parser.add_argument("--trace", action="store_true")
    options = parser.parse_args()
    extra = shlex.split(options.extra)
    rng = random.Random(options.seed)
    differences = 0
    for index in range(options.cases):
        files, args = make_case(rng, index, options.trace)
        if index % 3 == 2:
            files, args = extra_case(random.Random(options.seed * 7919 + index))
        args = args + extra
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
