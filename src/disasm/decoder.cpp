#include "disasm/decoder.h"

#include <algorithm>
#include <string>

#include "disasm/number_text.h"
#include "disasm/opcode_map.h"
#include "symbols/labels.h"

namespace {

std::string hex_address(uint16_t address)
{
    return hex_text("&H", address, 4);
}

bool in_word_area(const RunOptions& options, uint16_t address)
{
    return options.word_area_end != 0 && address <= options.word_area_end;
}

// Sign-and-magnitude displacement (7 bits): 0x80 stands for 0.
int displacement_value(uint8_t d)
{
    return d < 0x80 ? d : -(d & 0x7F);
}

// Counts from the displacement byte itself; inside the word-wide area the
// byte position is halved, as two bytes make one address there.
uint16_t relative_target(uint16_t address, bool word_area, uint8_t d, uint16_t position)
{
    const int p = word_area ? (position >> 1) : position;
    return static_cast<uint16_t>(address + p - 1 + displacement_value(d));
}

// Bytes of the piece's fetch: 4 while the read limit is at least four
// bytes away, then what is left before the limit, and nothing once the
// offset has passed it. All in 16-bit arithmetic, so a limit of 0 stands
// for 65536 and a limit below 4 asks for 4 bytes.
size_t fetch_count(uint16_t length, uint16_t offset)
{
    if (static_cast<uint16_t>(length - 4) > offset) {
        return 4;
    }
    const uint16_t left = static_cast<uint16_t>(length - offset);
    return left <= 4 ? left : 0;
}

// A branch target in the operand field: reported in the analysis passes,
// named in the final pass when a label exists. Never label+offset.
std::string branch_text(RunContext& ctx, AutoLabelKind kind, uint16_t target)
{
    if (!ctx.state.final_pass) {
        add_auto_label(ctx.labels, ctx.image, ctx.console, kind, target);
        return hex_address(target);
    }
    std::string name;
    if (label_name_at(ctx.labels, target, name) == 0) {
        label_comment_of(ctx.labels, name, ctx.line.comment);
        return name;
    }
    return hex_address(target);
}

std::string data_reference_text(RunContext& ctx, uint16_t value, const std::string& plain)
{
    if (!ctx.state.final_pass) {
        add_auto_label(ctx.labels, ctx.image, ctx.console, AutoLabelKind::Data, value);
    }
    std::string name;
    if (label_name_at(ctx.labels, value, name) == 0) {
        label_comment_of(ctx.labels, name, ctx.line.comment);
        return "," + name;
    }
    std::string relative;
    if (name_in_data_area(ctx.labels, value, relative, ctx.line.comment) == 0) {
        return "," + relative;
    }
    return "," + plain;
}

std::string jr_suffix_text(RunContext& ctx, uint16_t target)
{
    if (!ctx.state.final_pass) {
        add_auto_label(ctx.labels, ctx.image, ctx.console, AutoLabelKind::Jump, target);
        return ",JR " + hex_address(target);
    }
    std::string name;
    if (label_name_at(ctx.labels, target, name) == 0) {
        label_comment_of(ctx.labels, name, ctx.line.comment);
        return ",JR " + name;
    }
    std::string relative;
    if (name_in_data_area(ctx.labels, target, relative, ctx.line.comment) == 0) {
        return ",JR " + relative;
    }
    return ",JR " + hex_address(target);
}

// Moves past the piece and tells whether the pass is over.
int advance(RunContext& ctx, bool word_area, uint32_t length)
{
    RunState& state = ctx.state;
    if (word_area) {
        // One address per 16-bit word: short pieces take one word, longer two.
        const uint16_t taken = length <= 2 ? 2 : 4;
        ctx.line.byte_count = static_cast<int16_t>(taken);
        state.current_offset = static_cast<uint16_t>(state.current_offset + taken);
        state.current_address = static_cast<uint16_t>(state.current_address + taken / 2);
        return state.current_address > state.word_area_last ? 1 : 0;
    }
    ctx.line.byte_count = static_cast<int16_t>(static_cast<uint16_t>(length));
    const uint32_t next = static_cast<uint32_t>(state.current_address) + length;
    state.current_offset = static_cast<uint16_t>(state.current_offset + length);
    state.current_address = static_cast<uint16_t>(next);
    if (state.code_end_tracking != 0) {
        state.code_end_offset = state.current_offset;
    }
    if (next >= 0xFFFF || state.current_address > ctx.image.end_address) {
        return 1;
    }
    return 0;
}

// The rest of the data area from the current address, cut at the end of
// the image.
uint32_t data_piece_length(const WorkImage& image, const DataArea& area, uint16_t address)
{
    uint32_t length = static_cast<uint32_t>(area.start) + area.length - address;
    if (address <= image.end_address &&
        static_cast<uint32_t>(address) + length - 1 > image.end_address) {
        length = static_cast<uint32_t>(image.end_address) - address + 1;
    }
    return length;
}

// Reads the piece's bytes at the current offset into the record and gives
// the working bytes in b: those read, and 0xFF where the read limit cut the
// fetch (a read that delivers fewer leaves the record's bytes, and so the
// working bytes, 0). Returns how many bytes of the image were read.
uint16_t fetch(RunContext& ctx, uint8_t* b)
{
    const uint16_t offset = ctx.state.current_offset;
    const size_t wanted = fetch_count(ctx.image.length, offset);
    const size_t present = read_image_bytes(ctx.image, offset, ctx.line.bytes, wanted);
    for (size_t i = 0; i < 4; ++i) {
        b[i] = i < wanted ? ctx.line.bytes[i] : 0xFF;
    }
    return static_cast<uint16_t>(present);
}

// Ends the pass before the piece at address: nothing is consumed and the
// record holds only the address.
int stop_before(ListLine& line, uint16_t address)
{
    clear_list_line(line);
    line.address = address;
    return 1;
}

// Two zero bytes of the image end the code, and with "/d" or "/d1" the pass
// before them. A last zero byte is no pair: it opens an instruction cut short.
bool ends_at_zero_pair(RunContext& ctx, const uint8_t* b, uint16_t present)
{
    if (present < 2 || b[0] != 0 || b[1] != 0) {
        return false;
    }
    ctx.state.code_end_tracking = 0;
    return ctx.options.data_tail != 0;
}

// Turns the record into a DB line of the first count bytes of b (1 to 4).
// Fields after the emptied one may keep older texts; the list ends there.
void make_byte_line(ListLine& line, const uint8_t* b, uint16_t count)
{
    line.mnemonic = "DB";
    line.operand[0] = hex_text("&H", b[0], 2);
    for (uint16_t i = 1; i < count; ++i) {
        line.operand[i] = hex_text(",&H", b[i], 2);
    }
    line.operand[count].clear();
}

// Whether the family's ",JR" displacement follows: bit 7 of b1 asks for it,
// and an operand field must be left for its text.
bool takes_jr_suffix(const DecodedInstruction& decoded, uint8_t b1)
{
    const int fields = std::min(decoded.operand_count, 4) +
                       (decoded.address_kind != AddressOperand::None ? 1 : 0);
    return decoded.accepts_jr_suffix && (b1 & 0x80) != 0 && fields < 5;
}

// Bytes of the work file that the piece takes: inside the word-wide area
// one word for a short instruction and two for a longer one.
uint16_t piece_span(bool word_area, uint16_t length)
{
    if (!word_area) {
        return length;
    }
    return length <= 2 ? 2 : 4;
}

// An instruction whose bytes run past the image: its decoding leans on
// bytes that are not there, so it makes no label and shows as DB data of
// the present bytes. Outside the word-wide area the run writes them as DB
// lines (a label among them begins a line of its own); inside it they stay
// on one line at the word's address, as two bytes make one address there.
int cut_short(RunContext& ctx, bool word_area, const uint8_t* b, uint16_t present)
{
    if (!word_area) {
        ctx.state.cut_piece = true;
        return advance(ctx, false, present);
    }
    make_byte_line(ctx.line, b, present);
    const int status = advance(ctx, true, present);
    ctx.line.byte_count = static_cast<int16_t>(present);
    return status;
}

// Fills the operand fields from the decoded instruction, naming or
// reporting its address operand and any ",JR" target.
void fill_operands(RunContext& ctx, const DecodedInstruction& decoded, const uint8_t* b,
                   bool word_area, bool jr_suffix)
{
    ListLine& line = ctx.line;
    const uint16_t address = line.address;
    int field = 0;
    for (int i = 0; i < decoded.operand_count && i < 4; ++i) {
        line.operand[field++] = decoded.operands[i];
    }
    switch (decoded.address_kind) {
    case AddressOperand::Branch:
        line.operand[field++] = branch_text(ctx, decoded.target_kind, decoded.target);
        break;
    case AddressOperand::Relative:
        line.operand[field++] =
            branch_text(ctx, AutoLabelKind::Jump,
                        relative_target(address, word_area, decoded.displacement,
                                        decoded.displacement_position));
        break;
    case AddressOperand::DataReference:
        line.operand[field++] = data_reference_text(ctx, decoded.target, decoded.data_text);
        break;
    case AddressOperand::None:
        break;
    }
    if (!jr_suffix) {
        return;
    }
    const uint16_t length = decoded.length + 1;
    uint16_t target;
    if (word_area && length == 3) {
        target = static_cast<uint16_t>(relative_target(address, true, b[3], 3) + 1);
    } else {
        const uint16_t position = length < 4 ? length : 4;
        target = relative_target(address, word_area, b[position - 1], position);
    }
    line.operand[field] = jr_suffix_text(ctx, target);
}

// "/m", final pass: only the bytes before a call target inside the
// instruction stay on this line, so the target's label begins a line of its
// own. Returns the length left.
uint16_t split_at_inner_call(RunContext& ctx, const uint8_t* b, uint16_t length)
{
    const uint16_t inner =
        inner_call_label_offset(ctx.labels, static_cast<uint8_t>(length), ctx.line.address);
    if (inner == 0 || inner >= length) {
        return length;
    }
    make_byte_line(ctx.line, b, inner);
    return inner;
}

}  // namespace

int decode_next(RunContext& ctx)
{
    RunState& state = ctx.state;
    const RunOptions& options = ctx.options;
    ListLine& line = ctx.line;
    const uint16_t address = state.current_address;
    const bool word_area = in_word_area(options, address);

    clear_list_line(line);
    line.address = address;
    state.data_piece = false;
    state.cut_piece = false;

    DataArea area;
    if (find_data_area(ctx.labels, address, area) == 0) {
        state.data_piece = true;
        return advance(ctx, word_area, data_piece_length(ctx.image, area, address));
    }

    uint8_t b[4];
    const uint16_t present = fetch(ctx, b);
    if (present == 0) {
        // Nothing of the image is left to show: the pass ends here.
        state.cut_piece = true;
        return 1;
    }
    if (ends_at_zero_pair(ctx, b, present)) {
        return stop_before(line, address);
    }

    if (state.final_pass) {
        label_name_at(ctx.labels, address, line.label);
    }

    const DecodedInstruction decoded =
        decode_instruction(b[0], b[1], b[2], b[3], options.named_specific_registers, word_area);
    const bool jr_suffix = takes_jr_suffix(decoded, b[1]);
    uint16_t length = static_cast<uint16_t>(decoded.length + (jr_suffix ? 1 : 0));
    if (piece_span(word_area, length) > present) {
        return cut_short(ctx, word_area, b, present);
    }
    line.mnemonic = decoded.mnemonic;
    fill_operands(ctx, decoded, b, word_area, jr_suffix);

    if (options.label_offsets) {
        note_inner_labels(ctx.labels, ctx.image, ctx.console, state.final_pass, address, length);
    }

    if (options.data_tail == 2 && line.mnemonic.find('?') != std::string::npos) {
        state.code_end_tracking = 0;
        return stop_before(line, address);
    }

    if (state.final_pass && options.split_mid_labels) {
        length = split_at_inner_call(ctx, b, length);
    }

    return advance(ctx, word_area, length);
}
