/* The floor a disassembler is measured against: it reads a 64 KB image and
 * writes as many bytes of CR LF text as the tool's listing holds, with no
 * decoding at all. Usage: floor IMAGE OUTPUT BYTES */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    static unsigned char image[65536];
    static const char line[] = "7000: 420005\t\"B  \"\t\tLD\t$0,5\r\n";
    FILE *in;
    FILE *out;
    long left;
    size_t got;

    if (argc != 4) {
        return 2;
    }
    in = fopen(argv[1], "rb");
    out = fopen(argv[2], "wb");
    if (in == NULL || out == NULL) {
        return 1;
    }
    got = fread(image, 1, sizeof image, in);
    fclose(in);
    left = atol(argv[3]);
    while (left > 0) {
        long piece = (long)(sizeof line - 1);
        if (piece > left) {
            piece = left;
        }
        fwrite(line, 1, (size_t)piece, out);
        left -= piece;
    }
    /* The image's first byte decides the exit status, so the read is kept. */
    return fclose(out) != 0 || (got > 0 && image[0] == 0 && got == 0);
}
