#include "trace/code_trace.h"

#include <algorithm>
#include <cstring>

#include "disasm/family_decoders.h"
#include "disasm/family_table.h"
#include "formats/text_format.h"

namespace {

// Where control goes after an instruction, besides its targets: an
// unconditional jump or return, RTNI and the jumps through a register end
// the path; so does the ",JR" suffix, which goes on at its target only.
bool ends_path(const Step& step)
{
    const Instruction& instruction = step.instruction;
    for (unsigned i = 0; i < instruction.reference_count; ++i) {
        if (instruction.references[i].form == ReferenceForm::RelativeSuffix) {
            return true;
        }
    }
    const uint8_t b0 = step.bytes[0];
    switch (instruction.family) {
    case Family::Jump:
    case Family::RelativeJump:
    case Family::Return: return (b0 & 7) == 7;
    case Family::JumpRegister:
    case Family::JumpIndirect: return true;
    case Family::Single: return b0 == 0xFD;  // RTNI
    default: return false;
    }
}

// The length of each instruction that refers to no address and goes on to
// the next, by its first byte and bits 7 to 5 of its second (bit 7 adds the
// ",JR" suffix where the family takes one; bits 6 and 5 choose the
// length); 0 for every other instruction.
struct PlainTable {
    uint8_t length[256][8] = {};
    PlainTable()
    {
        for (unsigned b0 = 0; b0 < 256; ++b0) {
            const Family family = kFamilyTable[b0];
            const bool ends = family == Family::JumpRegister || family == Family::JumpIndirect ||
                              (family == Family::Return && (b0 & 7) == 7) || b0 == 0xFD;
            const FlowInfo& info = flow_info(static_cast<uint8_t>(b0));
            if (info.refers || ends) {
                continue;
            }
            for (unsigned high = 0; high < 8; ++high) {
                const bool suffixed = (high & 4) != 0 && info.suffix;
                const uint8_t size = info.length[(high & 3) == 3 ? 1 : 0];
                length[b0][high] = suffixed || size > 4 ? 0 : size;
            }
        }
    }
};

// The roles of an instruction's first four bytes as one word: which of
// them the instruction takes, by its length, and the roles it gives them.
struct RoleWords {
    uint32_t taken[5] = {};
    uint32_t marks[5] = {};
    RoleWords()
    {
        for (unsigned length = 1; length <= 4; ++length) {
            uint8_t taken_bytes[4] = {};
            uint8_t mark_bytes[4] = {};
            for (unsigned k = 0; k < length; ++k) {
                taken_bytes[k] = 0xFF;
                mark_bytes[k] = static_cast<uint8_t>(k == 0 ? ByteRole::InstructionStart
                                                            : ByteRole::Instruction);
            }
            std::memcpy(&taken[length], taken_bytes, 4);
            std::memcpy(&marks[length], mark_bytes, 4);
        }
    }
};

class Tracer {
public:
    Tracer(const WorkImage& image, LabelStore& labels, const StepOptions& options)
        : image_(image), labels_(labels), options_(options),
          layout_(AddressLayout::of(image, options)), queued_(image.size())
    {
        result_.layout = layout_;
        options_.data_tail = 0;
        options_.split_at_call_labels = false;
        options_.operands = false;
        result_.roles.assign(image.size(), ByteRole::Data);
        // Room for a record at every fourth byte, which few programs
        // exceed: a block that large is mapped, and only the pages used
        // are ever touched, where growing would copy every record so far.
        result_.instructions.reserve(image.size() / 4);
    }

    void take_jump_table(const JumpTable& table);
    void take_entry(uint16_t address);
    // The words of the tables taken, low byte first: those inside the image
    // and outside the data areas are appended to entries.
    void take_table_words(std::vector<uint16_t>& entries);
    void run();
    TraceResult finish();
    TraceResult finish_entries();

private:
    bool inside(uint16_t address) const { return layout_.offset_of(address) >= 0; }
    // For an address inside the image.
    uint32_t offset_of(uint16_t address) const
    {
        return static_cast<uint32_t>(layout_.offset_of(address));
    }
    uint16_t address_of(uint32_t offset) const { return layout_.address_of(offset); }
    // The byte at offset, which address shows, lies in a jump table or a
    // data area.
    bool in_data(uint32_t offset, uint16_t address) const
    {
        return result_.roles[offset] == ByteRole::JumpTable ||
               (!labels_.areas.empty() && data_area_at(labels_, address) != nullptr);
    }
    bool in_data(uint16_t address) const { return in_data(offset_of(address), address); }
    void warn(uint16_t address, std::string text)
    {
        result_.warnings.push_back(TraceWarning{address, std::move(text)});
    }
    // Queues address, inside the image, unless it was queued before.
    void push(uint16_t address) { push(address, offset_of(address)); }
    void push(uint16_t address, uint32_t offset);
    // Decodes the instruction at address; false (after a warning) where the
    // path cannot go on there.
    bool plain_step(uint16_t address, uint32_t offset, Step& step) const;
    uint16_t take_plain_run(uint16_t address);
    bool take_instruction(uint16_t address, Step& step);
    bool overlaps(uint16_t address, uint32_t offset, const Step& step);
    void follow(uint16_t address);

    const WorkImage& image_;
    LabelStore& labels_;
    StepOptions options_;
    AddressLayout layout_;
    TraceResult result_;
    std::vector<bool> queued_;
    std::vector<uint16_t> work_;
};

void Tracer::take_jump_table(const JumpTable& table)
{
    if (layout_.word_end != 0) {
        warn(table.first, format_text("&H%04X-&H%04X: a jump table is not taken with a "
                                      "word-wide area; it is not used",
                                      table.first, table.last));
        return;
    }
    if (!inside(table.first) || !inside(table.last) || table.last < table.first) {
        warn(table.first, format_text("&H%04X-&H%04X: the jump table lies outside the image; it is not used",
             table.first, table.last));
        return;
    }
    // A table that a symbol-file word area already shows keeps that area.
    const DataArea* area = labels_.areas.empty() ? nullptr : data_area_at(labels_, table.first);
    const bool shown_as_words = area != nullptr && area->kind == DataAreaKind::Words &&
                                uint32_t{table.last} < uint32_t{area->start} + area->length;
    for (uint32_t a = table.first; a <= table.last && !shown_as_words; ++a) {
        if (in_data(static_cast<uint16_t>(a))) {
            warn(table.first, format_text("&H%04X-&H%04X: the jump table overlaps a data area at &H%04X; it is not used",
                 table.first, table.last, static_cast<unsigned>(a)));
            return;
        }
    }
    for (uint32_t a = table.first; a <= table.last; ++a) {
        result_.roles[offset_of(static_cast<uint16_t>(a))] = ByteRole::JumpTable;
    }
    result_.jump_tables.push_back(table);
}

void Tracer::take_table_words(std::vector<uint16_t>& entries)
{
    for (const JumpTable& table : result_.jump_tables) {
        for (uint32_t a = table.first; a + 1 <= table.last; a += 2) {
            const uint32_t offset = offset_of(static_cast<uint16_t>(a));
            const uint16_t word =
                static_cast<uint16_t>(image_.bytes[offset] + 256 * image_.bytes[offset + 1]);
            if (!inside(word)) {
                warn(static_cast<uint16_t>(a),
                     format_text("&H%04X: the jump table word &H%04X points outside the image",
                                 static_cast<unsigned>(a), word));
            } else if (in_data(word)) {
                warn(static_cast<uint16_t>(a),
                     format_text("&H%04X: the jump table word &H%04X points into a data area",
                                 static_cast<unsigned>(a), word));
            } else {
                entries.push_back(word);
            }
        }
    }
}

void Tracer::take_entry(uint16_t address)
{
    if (!inside(address)) {
        warn(address, format_text("&H%04X: the entry point lies outside the image; it is not followed",
             address));
        return;
    }
    if (in_data(address)) {
        warn(address, format_text("&H%04X: the entry point lies in a data area; it is not followed", address));
        return;
    }
    result_.entry_points.push_back(address);
    push(address);
}

void Tracer::push(uint16_t address, uint32_t offset)
{
    if (!queued_[offset]) {
        queued_[offset] = true;
        work_.push_back(address);
    }
}

// An instruction is taken only where none of its bytes is traced already
// and none lies in a data area: the first decoding stands.
bool Tracer::overlaps(uint16_t address, uint32_t offset, const Step& step)
{
    for (uint32_t k = 1; k < step.length; ++k) {
        const ByteRole role = result_.roles[offset + k];
        if (role == ByteRole::InstructionStart || role == ByteRole::Instruction) {
            const uint16_t other = address_of(instruction_start_of(result_, offset + k));
            warn(address, format_text("&H%04X: the instruction there would overlap the "
                                      "instruction at &H%04X; the first decoding stands",
                                      address, other));
            return true;
        }
        const uint16_t at = address_of(offset + k);
        if (in_data(offset + k, at)) {
            warn(address, format_text("&H%04X: the path reaches the data area at &H%04X; it "
                                      "stops there",
                                      address, at));
            return true;
        }
    }
    return false;
}

// Most instructions refer to nothing: their length and family come from
// the decoders' summary by first byte, as the analysis passes take them,
// without a decode step. False where a full step is needed.
bool Tracer::plain_step(uint16_t address, uint32_t offset, Step& step) const
{
    const uint32_t limit = image_.read_limit >= 4 ? image_.read_limit : 65536;
    if (options_.word_area_end != 0 || offset + 4 > std::min<uint32_t>(limit, image_.size())) {
        return false;
    }
    const uint8_t* const b = image_.bytes.data() + offset;
    const FlowInfo& info = flow_info(b[0]);
    if (info.refers || ((b[1] & 0x80) != 0 && info.suffix)) {
        return false;
    }
    step.kind = StepKind::Instruction;
    step.instruction.reference_count = 0;
    step.at = Cursor{address, static_cast<uint16_t>(offset)};
    step.length = info.length[(b[1] & 0x60) == 0x60 ? 1 : 0];
    step.bytes[0] = b[0];
    step.instruction.family = kFamilyTable[b[0]];
    step.instruction.length = static_cast<uint8_t>(step.length);
    const uint32_t next = uint32_t{address} + step.length;
    step.next = Cursor{static_cast<uint16_t>(next), static_cast<uint16_t>(offset + step.length)};
    step.ends_pass = next >= 0xFFFF || step.next.address > image_.end_address;
    return true;
}

bool Tracer::take_instruction(uint16_t address, Step& step)
{
    const int32_t at = layout_.offset_of(address);
    if (at < 0) {
        warn(address, format_text("&H%04X: the path runs past the image end; it stops there",
                                  address));
        return false;
    }
    const uint32_t offset = static_cast<uint32_t>(at);
    const ByteRole role = result_.roles[offset];
    if (role == ByteRole::InstructionStart) {
        return false;  // joins a path already traced
    }
    if (role == ByteRole::Instruction) {
        warn(address, format_text("&H%04X: the path would decode from inside the instruction at &H%04X; "
             "the first decoding stands",
             address, address_of(instruction_start_of(result_, offset))));
        return false;
    }
    if (in_data(offset, address)) {
        warn(address, format_text("&H%04X: the path reaches a data area; it stops there", address));
        return false;
    }
    // The passes never decode at the last address: it is listed as data.
    if (address == 0xFFFF) {
        warn(address, "&HFFFF: the last address is listed as data; the path stops");
        return false;
    }
    if (!plain_step(address, offset, step)) {
        step = next_step(image_, labels_, Cursor{address, static_cast<uint16_t>(offset)}, options_);
    }
    if (step.kind != StepKind::Instruction) {
        warn(address, format_text("&H%04X: the instruction there runs past the image end; the path stops",
             address));
        return false;
    }
    // An instruction of two words at the last word-wide address would take
    // a byte-wide address too, which the listing shows one byte later.
    if (step.word_area && step.length > 2 && address == layout_.word_end &&
        layout_.word_end != 0xFFFF) {
        warn(address, format_text("&H%04X: the instruction there runs past the word-wide area; "
                                  "the path stops",
                                  address));
        return false;
    }
    if (overlaps(address, offset, step)) {
        return false;
    }
    result_.roles[offset] = ByteRole::InstructionStart;
    for (uint32_t k = 1; k < step.length; ++k) {
        result_.roles[offset + k] = ByteRole::Instruction;
    }
    return true;
}

// Takes the instructions from address on that refer to nothing and go on,
// while their bytes are free, their four bytes lie in the image and the
// next one stays inside it: most of a program, in a tight loop. Returns
// where the first other instruction, or the first that needs the checks of
// a full step, stands.
uint16_t Tracer::take_plain_run(uint16_t address)
{
    static const PlainTable kPlain;
    static const RoleWords kRoles;
    if (options_.word_area_end != 0) {
        return address;
    }
    const bool areas = !labels_.areas.empty();
    const uint32_t limit = image_.read_limit >= 4 ? image_.read_limit : 65536;
    const uint32_t fetch_end = std::min<uint32_t>(limit, image_.size());
    // The next instruction must start below 0xFFFF and at most at the end.
    const uint32_t next_end = std::min<uint32_t>(0xFFFE, image_.end_address);
    const uint8_t* const bytes = image_.bytes.data();
    ByteRole* const roles = result_.roles.data();
    uint32_t offset = offset_of(address);
    // Four bytes of the image and four roles are read at each offset.
    while (offset + 4 <= fetch_end) {
        const uint8_t* const b = bytes + offset;
        const uint32_t length = kPlain.length[b[0]][b[1] >> 5];
        if (length == 0 || uint32_t{image_.start_address} + offset + length > next_end) {
            break;
        }
        uint32_t word = 0;
        std::memcpy(&word, roles + offset, 4);
        if ((word & kRoles.taken[length]) != 0) {
            break;  // a byte of it is traced already or lies in a jump table
        }
        if (areas) {
            bool free = true;
            for (uint32_t k = 0; k < length; ++k) {
                free = free && data_area_at(labels_, static_cast<uint16_t>(
                                                         image_.start_address + offset + k)) ==
                                   nullptr;
            }
            if (!free) {
                break;
            }
        }
        word |= kRoles.marks[length];
        std::memcpy(roles + offset, &word, 4);
        offset += length;
    }
    return static_cast<uint16_t>(image_.start_address + offset);
}

// One path, from address on, until it ends; the targets it meets go to the
// work list.
void Tracer::follow(uint16_t address)
{
    Step step;
    for (;;) {
        address = take_plain_run(address);
        if (!take_instruction(address, step)) {
            return;
        }
        const Instruction& instruction = step.instruction;
        const bool falls_through = !ends_path(step);
        if (instruction.reference_count != 0 || !falls_through) {
            TracedInstruction traced;
            traced.address = address;
            traced.offset = step.at.offset;
            traced.span = static_cast<uint8_t>(step.length);
            traced.falls_through = falls_through;
            traced.reference_count = instruction.reference_count;
            for (unsigned i = 0; i < instruction.reference_count; ++i) {
                const Reference& reference = instruction.references[i];
                traced.references[i] = reference;
                const int32_t target = reference.kind != AutoLabelKind::Data
                                           ? layout_.offset_of(reference.target)
                                           : -1;
                if (target >= 0) {
                    push(reference.target, static_cast<uint32_t>(target));
                }
            }
            result_.instructions.push_back(traced);
        }
        if (!falls_through) {
            return;
        }
        if (step.ends_pass) {
            warn(address, format_text("&H%04X: the path runs past the image end after the "
                                      "instruction there; it stops",
                                      address));
            return;
        }
        address = step.next.address;
    }
}

void Tracer::run()
{
    // The entries are followed in the order given; each path's targets
    // before the next entry's.
    std::reverse(work_.begin(), work_.end());
    while (!work_.empty()) {
        const uint16_t address = work_.back();
        work_.pop_back();
        follow(address);
    }
}

TraceResult Tracer::finish()
{
    // Into address order through a slot per offset, which is cheaper than
    // sorting the records; paths that call onwards often leave them in
    // order already.
    const auto by_offset = [](const TracedInstruction& a, const TracedInstruction& b) {
        return a.offset < b.offset;
    };
    if (std::is_sorted(result_.instructions.begin(), result_.instructions.end(), by_offset)) {
        return finish_entries();
    }
    std::vector<int32_t> at(image_.size(), -1);
    for (size_t i = 0; i < result_.instructions.size(); ++i) {
        at[result_.instructions[i].offset] = static_cast<int32_t>(i);
    }
    std::vector<TracedInstruction> ordered;
    ordered.reserve(result_.instructions.size());
    for (const int32_t index : at) {
        if (index >= 0) {
            ordered.push_back(result_.instructions[static_cast<size_t>(index)]);
        }
    }
    result_.instructions = std::move(ordered);
    return finish_entries();
}

TraceResult Tracer::finish_entries()
{
    std::vector<uint16_t>& entries = result_.entry_points;
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return std::move(result_);
}

}  // namespace

uint32_t instruction_start_of(const TraceResult& result, uint32_t offset)
{
    while (offset > 0 && result.roles[offset] != ByteRole::InstructionStart) {
        --offset;
    }
    return offset;
}

TraceResult trace_code(const WorkImage& image, LabelStore& labels, const TraceRequest& request)
{
    Tracer tracer(image, labels, request.options);
    for (const JumpTable& table : request.jump_tables) {
        tracer.take_jump_table(table);
    }
    // Every table is data before any word is read, so that a word that
    // points into another table is known as one.
    std::vector<uint16_t> entries = request.entries;
    tracer.take_table_words(entries);
    for (const uint16_t entry : entries) {
        tracer.take_entry(entry);
    }
    tracer.run();
    return tracer.finish();
}
