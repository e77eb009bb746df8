#!/bin/sh
# The patch flow of the README on the example program, in FOLDER:
# disassemble into an exact source, edit one instruction, assemble the
# edited source under new names (a binary and the PBF transfer form), and
# check that the sources of the original assemble back to its bytes, with
# and without --exact.
# Usage: examples/patch.sh HD61DIS FOLDER
set -eu
tool=$1
folder=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$folder"
cp "$here/demo.bin" "$here/symbol.h" "$folder/"
cd "$folder"

# 1. The source, checked against the image as it is written.
"$tool" demo.bin /adr 0x7000 0x7000 /nc --exact --verify -q
# 2. The edit: PRINT loads "B" instead of "A".
sed 's/LD\t\$2,65/LD\t$2,66/' demo.s > patched.s
grep -q 'LD	\$2,66' patched.s
# 3. The patched program under new names; demo.bin stays as it was.
"$tool" patched.s --from asm /b -o demo-patched.bin -q
"$tool" patched.s --from asm /p -o demo-patched.pbf -q
cmp -l demo.bin demo-patched.bin || true

# The round trip of the unedited sources, exact and plain.
"$tool" demo.s --from asm /b -o exact.bin -q
cmp demo.bin exact.bin
"$tool" demo.bin /adr 0x7000 0x7000 /nc -o plain.s --verify -q
"$tool" plain.s --from asm /b -o plain.bin -q
cmp demo.bin plain.bin
echo "Patched program written to $folder/demo-patched.bin and $folder/demo-patched.pbf"
