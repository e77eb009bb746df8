/* Names a routine and three data areas, then sets LOOP to &H7003, since PRINT.H equals &H70. */
; Names and data areas of demo.bin
PRINT:  EQU &H7012          ;prints one character
TABLE:  SAW &H701C,&H701F    ;jump table
HELLO:  SAS &H7020,&H7025    ;greeting
FACE:   SAB &H7026,&H702D,8  ;8x8 picture
; The loop gets its own name only when the routine lies in the &H70 page.
#IF PRINT.H = &H70
LOOP:   EQU PRINT-&H0F      ;counts the calls down
#ELSE
LOOP:   EQU &H0000
#ENDIF
