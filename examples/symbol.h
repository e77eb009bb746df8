; Names and data areas of demo.bin
PRINT:  EQU &H7012          ;prints one character
TABLE:  SAW &H701C,&H701F    ;jump table
HELLO:  SAS &H7020,&H7025    ;greeting
FACE:   SAB &H7026,&H702D,8  ;8x8 picture
