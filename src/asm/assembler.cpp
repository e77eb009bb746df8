/*
 * Turns source text into an image by walking its lines twice. The first pass gives labels their
 * addresses and measures each line; EQU definitions that name later lines wait and are settled
 * between the passes; the second pass walks the same lines again and stores the bytes. Both passes
 * take one path: a line is split, its operation picks a handler, and the handler gives its bytes
 * to emit, which counts them and moves the address. The passes must agree on the size of each
 * line, or labels would point to the wrong places. The first failure stops the work.
 */
#include "asm/assembler.h"

#include <map>

#include "asm/operand_items.h"
#include "asm/source_line.h"
#include "formats/bmp.h"
#include "symbols/error_messages.h"
#include "symbols/expression.h"
#include "symbols/status_codes.h"

namespace {

// One past the highest 16-bit address. A program may end exactly here, with its last byte at
// 0xFFFF.
constexpr uint32_t kAddressSpace = 0x10000;

// An EQU whose names were not all defined when its line was read.
struct PendingDefinition {
    std::string name;
    std::string expression;
    uint64_t line = 0;
};

class Assembler {
public:
    // Request and encoder are held by reference, so both must outlive the object. Whether the
    // source names the specific registers is settled once, from the whole text, so both passes
    // encode alike.
    Assembler(const AssemblyRequest& request, const InstructionEncoder& encoder)
        : request_(request), encoder_(encoder), named_(names_specific_registers(request.text))
    {
    }

    AssemblyResult run();

private:
    // Records the first failure, at the line being read; it ends the assembly.
    void fail(std::string message)
    {
        if (!failed_) {
            failed_ = true;
            result_.error_line = line_number_;
            result_.message = std::move(message);
        }
    }

    void pass(bool final);
    void line(const SourceLine& parts);
    void define_label(const std::string& name, uint16_t address);
    void resolve_pending();
    uint16_t value_of(std::string_view text, bool needed_now);
    void origin(const SourceLine& parts);
    void instruction(const SourceLine& parts);
    void data_bytes(std::string_view operands, bool words);
    void reserve(std::string_view operands);
    void picture(const std::string& name);
    void emit(const uint8_t* bytes, size_t count, uint32_t addresses);
    void emit_data(const std::vector<uint8_t>& bytes);
    // Judged by the address where a line's bytes begin. The end address itself still belongs to
    // the area, and an end of 0 means there is no such area.
    bool in_word_area() const
    {
        return request_.word_area_end != 0 && address_ <= request_.word_area_end;
    }

    const AssemblyRequest& request_;
    const InstructionEncoder& encoder_;
    const bool named_;
    LabelStore labels_;
    std::vector<PendingDefinition> pending_;
    // Keyed by the name in the source. The second pass finds here what the first one loaded, so
    // both see the same bytes and a file is read once however often it is named.
    std::map<std::string, std::vector<uint8_t>> pictures_;
    AssemblyResult result_;
    bool final_ = false;
    uint64_t line_number_ = 0;
    // Wider than 16 bits so that it can reach 0x10000 after the last byte instead of wrapping to
    // 0.
    uint32_t address_ = 0;
    // Image bytes so far, counted in both passes although only the second stores them. In the
    // word-wide area it grows twice as fast as address_.
    uint32_t offset_ = 0;
    bool origin_set_ = false;
    bool ended_ = false;
    bool failed_ = false;
};

AssemblyResult Assembler::run()
{
    pass(false);
    if (!failed_) {
        resolve_pending();
    }
    if (!failed_) {
        pass(true);
    }
    // On failure ok stays false, and the image may already hold bytes from the lines before the
    // failing one.
    if (failed_) {
        return result_;
    }
    // No single line is the cause here, so error_line stays 0.
    if (offset_ == 0) {
        result_.message = "the source assembles to no bytes";
        return result_;
    }
    WorkImage& image = result_.image;
    image.read_limit = static_cast<uint16_t>(image.size());
    // The end address is inclusive: 16 bytes from 0x0100 end at 0x010F.
    image.end_address = static_cast<uint16_t>(image.start_address + image.size() - 1);
    result_.ok = true;
    return result_;
}

// Resets the position but keeps labels_, pictures_ and result_, which carry what the first pass
// learned into the second.
void Assembler::pass(bool final)
{
    final_ = final;
    address_ = 0;
    offset_ = 0;
    origin_set_ = false;
    ended_ = false;
    std::string_view text = request_.text;
    // A Ctrl-Z byte is the old DOS and CP/M end-of-text mark; whatever follows it is not read.
    const size_t stop = text.find('\x1A');
    if (stop != std::string_view::npos) {
        text = text.substr(0, stop);
    }
    line_number_ = 0;
    while (!text.empty() && !ended_ && !failed_) {
        const size_t end = text.find('\n');
        const std::string_view current = text.substr(0, end);
        // A last line without a newline leaves end at npos: the line is then the whole rest, and
        // the empty view ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++line_number_;
        SourceLine parts;
        std::string reason;
        if (split_source_line(current, parts, reason)) {
            line(parts);
        } else {
            fail(reason);
        }
    }
}

void Assembler::line(const SourceLine& parts)
{
    const std::string& op = parts.operation;
    // EQU and ORG come before the general label step because their label does not get the current
    // address: EQU's takes the value of the expression, ORG's the address after the move.
    if (op == "EQU") {
        if (parts.label.empty()) {
            fail("EQU needs a name: NAME: EQU value");
        } else if (!final_) {
            // Evaluated in the first pass only; by the second the name already has its value, from
            // here or from resolve_pending.
            uint16_t value = 0;
            bool known = false;
            const uint16_t code = evaluate_text(parts.operands, labels_, value, known);
            if (code != status::kNormal) {
                fail(std::string(error_message_for(code)) + ": " + parts.operands);
            } else if (known) {
                define_label(parts.label, value);
            } else {
                pending_.push_back(PendingDefinition{parts.label, parts.operands, line_number_});
            }
        }
        return;
    }
    if (op == "ORG") {
        origin(parts);
        return;
    }
    // Defined before the line's bytes are emitted, so the label points to the first of them. A
    // label on an END line still counts.
    if (!parts.label.empty()) {
        define_label(parts.label, static_cast<uint16_t>(address_));
    }
    if (op.empty() || failed_) {
        return;
    }
    if (op == "START") {
        // The address may name a later label, so an undefined name is an error only in the second
        // pass.
        const uint16_t value = value_of(parts.operands, final_);
        if (final_) {
            result_.image.execute_address = value;
        }
    } else if (op == "END") {
        ended_ = true;
    } else if (op == "DB" || op == "DW") {
        data_bytes(parts.operands, op == "DW");
    } else if (op == "DS") {
        reserve(parts.operands);
    } else if (op == "#INCBIN") {
        picture(parts.operands);
    } else {
        instruction(parts);
    }
}

// Pass one adds the label; pass two finds it where pass one put it.
void Assembler::define_label(const std::string& name, uint16_t address)
{
    if (final_) {
        // A different address means that some earlier line changed its size between the passes, so
        // code that uses the label would refer to the wrong place.
        const LabelEntry* entry = label_named(labels_, name);
        if (entry != nullptr && entry->address != address) {
            fail("the address of " + name + " differs between the passes");
        }
        return;
    }
    uint16_t code = check_label_name(name);
    if (code == status::kNormal) {
        code = add_symbol_label(labels_, name, "", address);
    }
    if (code != status::kNormal) {
        fail(std::string(error_message_for(code)) + ": " + name);
    }
}

// Definitions that named later lines: each round defines those whose names
// are now known, until no round defines more.
void Assembler::resolve_pending()
{
    bool progress = true;
    while (!pending_.empty() && progress && !failed_) {
        progress = false;
        // Names defined in a round are visible at once to the definitions after them. With A: EQU
        // B, B: EQU C+1 and C a label, the first round settles only B and the second settles A.
        std::vector<PendingDefinition> still;
        for (const PendingDefinition& definition : pending_) {
            uint16_t value = 0;
            bool known = false;
            evaluate_text(definition.expression, labels_, value, known);
            if (known) {
                // The pass has left the last line read here; a failure must be reported at the
                // EQU's own line.
                line_number_ = definition.line;
                define_label(definition.name, value);
                progress = true;
            } else {
                still.push_back(definition);
            }
        }
        pending_ = std::move(still);
    }
    // What is left names something defined nowhere, or definitions that wait for each other. The
    // earliest one is reported.
    if (!pending_.empty() && !failed_) {
        line_number_ = pending_.front().line;
        fail("undefined name in " + pending_.front().expression);
    }
}

// An expression's value. needed_now: a name that is not defined (yet) is
// an error; otherwise it counts as 0 for now.
uint16_t Assembler::value_of(std::string_view text, bool needed_now)
{
    uint16_t value = 0;
    bool known = false;
    const uint16_t code = evaluate_text(text, labels_, value, known);
    if (code != status::kNormal) {
        fail(std::string(error_message_for(code)) + ": " + std::string(text));
    } else if (!known && needed_now) {
        fail("undefined name in " + std::string(text));
    }
    return value;
}

void Assembler::origin(const SourceLine& parts)
{
    // Needed at once even in the first pass, since every later address depends on it; a label from
    // further down cannot be used here.
    const uint16_t value = value_of(parts.operands, true);
    if (failed_) {
        return;
    }
    // Before the first byte an ORG only sets where the image starts.
    if (offset_ == 0) {
        result_.image.start_address = value;
        address_ = value;
        origin_set_ = true;
    } else if (value < address_) {
        fail("ORG moves back over bytes already assembled");
        return;
    } else {
        // Moving forward fills the gap with zero bytes: at 0x0110, an ORG to 0x0120 adds 16. An
        // ORG to the current address gives an empty gap, which emit ignores.
        const std::vector<uint8_t> gap(value - address_, 0);
        emit(gap.data(), gap.size(), static_cast<uint32_t>(gap.size()));
    }
    if (!parts.label.empty()) {
        define_label(parts.label, static_cast<uint16_t>(address_));
    }
}

void Assembler::instruction(const SourceLine& parts)
{
    const std::string& op = parts.operation;
    if (!encoder_.knows_mnemonic(op)) {
        fail("unknown mnemonic or directive " + op);
        return;
    }
    std::vector<std::string> fields;
    if (!split_items(parts.operands, fields)) {
        fail("an operand is empty, or a bracket or quote is left open: " + parts.operands);
        return;
    }
    std::vector<OperandItem> items;
    items.reserve(fields.size());
    for (const std::string& field : fields) {
        items.push_back(read_item(field, labels_));
        // Only the first pass lets a value stay open; in the second a name
        // that is still undefined is no value at all.
        OperandItem& item = items.back();
        if (final_) {
            item.has_value = item.has_value && item.known;
            item.whole_has_value = item.whole_has_value && item.whole_known;
        }
    }
    // Taken before emit moves the address, so that the encoding and the address step below use the
    // same answer.
    const bool word_area = in_word_area();
    const Encoding encoding =
        encoder_.encode(op, items, Placement{static_cast<uint16_t>(address_), word_area, named_});
    if (!encoding.found) {
        // In the second pass a missing name is the likelier reason that nothing matched, so it is
        // reported ahead of the general message.
        for (const OperandItem& item : items) {
            if (final_ && !item.undefined.empty()) {
                fail("undefined name in " + item.undefined);
                return;
            }
        }
        fail("no " + op + " instruction takes the operands " + parts.operands);
        return;
    }
    // In the word-wide area two bytes share an address: an encoding of 4 bytes moves the address
    // by 2.
    emit(encoding.bytes.data(), encoding.size, word_area ? encoding.size / 2u : encoding.size);
}

void Assembler::data_bytes(std::string_view operands, bool words)
{
    std::vector<std::string> fields;
    if (!split_items(operands, fields) || fields.empty()) {
        fail("a data line needs values, separated by commas");
        return;
    }
    // Gathered for the whole line and emitted once, so that filling up to a full word happens at
    // the end of the line and not after each value.
    std::vector<uint8_t> bytes;
    for (const std::string& field : fields) {
        // A double-quoted text in DB gives one byte per character, so "ABC" gives 41 42 43 in hex.
        // In DW it goes through the expression path, where "AB" becomes 0x4241.
        if (!words && field.size() >= 2 && field.front() == '"' && field.back() == '"') {
            bytes.insert(bytes.end(), field.begin() + 1, field.end() - 1);
            continue;
        }
        // A name still open in the first pass does no harm: the value takes the same one or two
        // bytes either way.
        const uint16_t value = value_of(field, final_);
        if (failed_) {
            return;
        }
        if (!words && value > 0xFF) {
            fail("a DB value is at most 255: " + field);
            return;
        }
        // Low byte first: a DW of 0x1234 is stored as 34 12.
        bytes.push_back(static_cast<uint8_t>(value));
        if (words) {
            bytes.push_back(static_cast<uint8_t>(value >> 8));
        }
    }
    emit_data(bytes);
}

void Assembler::reserve(std::string_view operands)
{
    // The count decides the addresses of later lines, so it must be known in the first pass
    // already. A count of 0 adds nothing.
    const uint16_t count = value_of(operands, true);
    if (!failed_) {
        emit_data(std::vector<uint8_t>(count, 0));
    }
}

// The picture's bytes in band layout, as the BMP reader loads any one-bit
// picture: its width in columns times its bands of eight lines.
void Assembler::picture(const std::string& name)
{
    auto held = pictures_.find(name);
    if (held == pictures_.end()) {
        std::string contents;
        // This text stands when the caller passed no reader; otherwise the reader can replace it
        // with its own reason.
        std::string reason = "no file reader";
        if (!request_.read_file || !request_.read_file(name, contents, reason)) {
            fail(name + ": " + reason);
            return;
        }
        InputSource source = memory_source(contents);
        ReadOutcome read = read_bmp(source, ReaderOptions{});
        if (!read.loaded) {
            fail(name + ": not a one-bit BMP picture");
            return;
        }
        held = pictures_.emplace(name, std::move(read.image.bytes)).first;
    }
    emit_data(held->second);
}

// Data in the word-wide area takes one address for every two bytes; an odd
// count is filled up with a zero byte.
void Assembler::emit_data(const std::vector<uint8_t>& bytes)
{
    if (!in_word_area()) {
        emit(bytes.data(), bytes.size(), static_cast<uint32_t>(bytes.size()));
        return;
    }
    // In the word-wide area DB 1,2,3 becomes 1,2,3,0 and takes two addresses.
    std::vector<uint8_t> padded = bytes;
    if (padded.size() % 2 != 0) {
        padded.push_back(0);
    }
    emit(padded.data(), padded.size(), static_cast<uint32_t>(padded.size() / 2));
}

void Assembler::emit(const uint8_t* bytes, size_t count, uint32_t addresses)
{
    // Comes before the ORG test, so a line that yields no bytes is allowed ahead of the first ORG.
    if (count == 0) {
        return;
    }
    if (!origin_set_) {
        fail("no ORG line before the first byte");
        return;
    }
    // Reaching the limit exactly is allowed, as the position is one past the last byte. Nothing
    // has been stored or counted yet when this fails.
    if (offset_ + count > kMaxImageSize || address_ + addresses > kAddressSpace) {
        fail("the program runs past address &HFFFF");
        return;
    }
    // Both vectors grow by the same count, which keeps one line number for each image byte.
    if (final_) {
        result_.image.bytes.insert(result_.image.bytes.end(), bytes, bytes + count);
        result_.line_of_byte.insert(result_.line_of_byte.end(), count,
                                    static_cast<uint32_t>(line_number_));
    }
    offset_ += static_cast<uint32_t>(count);
    address_ += addresses;
}

}  // namespace

// A new Assembler for each call, so no labels or pictures carry over from one source to the next.
AssemblyResult assemble_source(const AssemblyRequest& request, const InstructionEncoder& encoder)
{
    return Assembler(request, encoder).run();
}
