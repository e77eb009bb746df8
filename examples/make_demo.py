#!/usr/bin/env python3
"""Writes demo.bin, a small HD61700 program loaded at &H7000.

Run once from this folder; the binary is committed next to this script.
The program counts a loop down around a subroutine call, jumps through a
two-entry table, and carries a text string and an 8x8 picture after its
code (symbol.h marks those as data).
"""

program = [
    # 7000  main
    0x42, 0x00, 0x05,        # LD   $0,5          loop counter
    0x77, 0x12, 0x70,        # CAL  &H7012        call the subroutine
    0x49, 0x00, 0x01,        # SB   $0,1
    0xB4, 0x87,              # JR   NZ,&H7003     round again while not zero
    0xD1, 0x01, 0x1C, 0x70,  # LDW  $1,&H701C     address of the jump table
    0xDE, 0x01,              # JP   $1            jump through a register
    0xF7,                    # RTN
    # 7012  subroutine
    0x42, 0x02, 0x41,        # LD   $2,65
    0x30, 0x1A, 0x70,        # JP   Z,&H701A
    0xF8,                    # NOP
    0xF8,                    # NOP
    0xF7,                    # RTN
    0xF8,                    # NOP  (padding)
    # 701C  jump table: two words, low byte first
    0x12, 0x70, 0x1A, 0x70,
    # 7020  text
    0x48, 0x45, 0x4C, 0x4C, 0x4F, 0x00,  # "HELLO", 0
    # 7026  picture: eight columns of eight pixels
    0x3C, 0x42, 0xA5, 0x81, 0xA5, 0x99, 0x42, 0x3C,
]

with open("demo.bin", "wb") as out:
    out.write(bytes(program))
