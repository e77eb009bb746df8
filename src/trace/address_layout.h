#pragma once
// Where each address of the listing stands in the image. Outside the
// word-wide area ("/w") one address is one byte; inside it one address is
// one 16-bit word, and the byte-wide part after it begins where the words
// end. A target counts as inside the image only where an address of the
// listing covers it.
#include <cstdint>

#include "disasm/decode_step.h"
#include "formats/work_image.h"

struct AddressLayout {
    uint16_t start = 0;
    uint16_t end = 0;        // the last byte-wide address, as the run has set it
    uint16_t word_end = 0;   // the last word-wide address; 0 for none
    uint16_t word_last = 0;  // the passes end past this address in the word-wide area
    uint32_t size = 0;       // bytes of the image
    // The first byte-wide address and its offset, worked out once, as every
    // traced instruction and target asks for an offset.
    uint32_t byte_first = 0;
    uint32_t byte_base = 0;

    static AddressLayout of(const WorkImage& image, const StepOptions& options)
    {
        AddressLayout layout;
        layout.start = image.start_address;
        layout.end = image.end_address;
        layout.word_end = options.word_area_end;
        layout.word_last = options.word_area_last;
        layout.size = image.size();
        const bool has_words = layout.word_end != 0 && layout.start <= layout.word_end;
        layout.byte_first = has_words ? uint32_t{layout.word_end} + 1 : layout.start;
        layout.byte_base = has_words ? 2u * (uint32_t{layout.word_end} + 1 - layout.start) : 0;
        return layout;
    }

    bool in_words(uint16_t address) const { return word_end != 0 && address <= word_end; }

    // The offset of address, or -1 where no address of the listing covers it.
    int32_t offset_of(uint16_t address) const
    {
        uint32_t offset = 0;
        if (in_words(address)) {
            if (address < start || address > word_last) {
                return -1;
            }
            offset = 2u * (address - start);
        } else {
            if (address < byte_first || address > end) {
                return -1;
            }
            offset = byte_base + (address - byte_first);
        }
        return offset < size ? static_cast<int32_t>(offset) : -1;
    }

    uint16_t address_of(uint32_t offset) const
    {
        if (offset < byte_base) {
            return static_cast<uint16_t>(start + offset / 2);
        }
        return static_cast<uint16_t>(byte_first + (offset - byte_base));
    }
};
