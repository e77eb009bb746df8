#include "asm/assembler.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "asm/forward_names.h"
#include "asm/instruction_slots.h"
#include "asm/operand_items.h"
#include "asm/source_line.h"
#include "asm/source_text.h"
#include "formats/bmp.h"
#include "formats/text_format.h"
#include "symbols/error_messages.h"
#include "symbols/expression.h"
#include "symbols/status_codes.h"

namespace {

// One past the highest 16-bit address. A program may end exactly here, with its last byte at
// 0xFFFF.
constexpr uint32_t kAddressSpace = 0x10000;

// An item of the final walk: a value whose names are not all defined is
// no value.
void close_values(OperandItem& item)
{
    item.has_value = item.has_value && item.known;
    item.whole_has_value = item.whole_has_value && item.whole_known;
}

// Whether the item is more than the name alone.
bool fields_differ(const OperandItem& item, const std::string& name)
{
    return item.core != upper(name);
}

// The walks over the lines: the first reads every name and places the
// labels it can; further ones place labels whose addresses waited for ORG
// or DS values; the final one emits the bytes.
enum class Walk { First, Again, Final };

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

    void walk(Walk kind);
    void line(const SourceLine& parts);
    void equate(const SourceLine& parts);
    bool record_name(const std::string& name);
    void place_label(const std::string& name);
    void define_label(const std::string& name, uint16_t address);
    bool layout_value(const char* directive, const std::string& text, uint16_t& value);
    void address_waits();
    uint16_t value_of(std::string_view text, bool needed_now);
    std::string undefined_in(std::string_view text) const;
    void origin(const SourceLine& parts);
    void fill_gap(uint16_t to);
    void instruction(const SourceLine& parts);
    std::string why_not_encoded(const std::string& op, const std::vector<OperandItem>& items,
                                const std::vector<OperandItem>& open_items,
                                const Placement& placement, const std::string& operands) const;
    std::string out_of_reach(const OperandItem& item, size_t slot, const Encoding& encoding,
                             const Placement& placement) const;
    void data_bytes(std::string_view operands, bool words);
    void reserve(const std::string& operands);
    void picture(const std::string& name);
    void emit(const uint8_t* bytes, size_t count, uint32_t addresses);
    void emit_data(const std::vector<uint8_t>& bytes);
    void note_data(DataAreaKind kind, size_t count);
    void give_names_addresses();
    bool in_word_area() const
    {
        return request_.word_area_end != 0 && address_ <= request_.word_area_end;
    }

    const AssemblyRequest& request_;
    const InstructionEncoder& encoder_;
    const bool named_;
    LabelStore labels_;
    ForwardNames forward_{labels_};
    std::unordered_set<std::string> names_;  // every name defined, for duplicates
    size_t placed_ = 0;                      // labels given their addresses so far
    std::map<std::string, std::vector<uint8_t>> pictures_;
    AssemblyResult result_;
    Walk walk_ = Walk::First;
    bool final_ = false;
    // False after an ORG or DS whose value waits for a name, up to the next
    // ORG that is known; blocker_line_ is the line it waits at.
    bool address_known_ = true;
    uint64_t blocker_line_ = 0;
    uint64_t line_number_ = 0;
    uint32_t address_ = 0;
    uint32_t offset_ = 0;
    bool origin_set_ = false;
    bool ended_ = false;
    bool failed_ = false;
    uint32_t label_address_ = kAddressSpace;  // where the final walk placed its last label
};

// The kind of area a DB line's fields make.
DataAreaKind kind_of_bytes(const std::vector<std::string>& fields)
{
    bool patterns = true;
    for (const std::string& field : fields) {
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
            return DataAreaKind::String;
        }
        patterns = patterns && field.size() > 2 && field[0] == '&' && (field[1] == 'B' || field[1] == 'b');
    }
    return patterns ? DataAreaKind::Bits : DataAreaKind::Bytes;
}

AssemblyResult Assembler::run()
{
    walk(Walk::First);
    bool again = forward_.has_open_values();
    while (!failed_ && again) {
        const size_t placed = placed_;
        walk(Walk::Again);
        again = forward_.has_open_values() && placed_ != placed;
    }
    if (!failed_ && !forward_.settle_all()) {
        line_number_ = forward_.failure().line;
        fail(forward_.failure().message);
    }
    if (!failed_) {
        walk(Walk::Final);
    }
    if (failed_) {
        return result_;
    }
    give_names_addresses();
    if (offset_ == 0) {
        result_.message = "the source assembles to no bytes";
        return result_;
    }
    WorkImage& image = result_.image;
    image.read_limit = static_cast<uint16_t>(image.size());
    image.end_address = static_cast<uint16_t>(image.start_address + image.size() - 1);
    result_.ok = true;
    return result_;
}

void Assembler::walk(Walk kind)
{
    walk_ = kind;
    final_ = kind == Walk::Final;
    forward_.begin_walk();
    address_ = 0;
    offset_ = 0;
    origin_set_ = false;
    ended_ = false;
    address_known_ = true;
    std::string_view text = request_.text;
    const size_t stop = text.find('\x1A');
    if (stop != std::string_view::npos) {
        text = text.substr(0, stop);
    }
    line_number_ = 0;
    while (!text.empty() && !ended_ && !failed_) {
        const size_t end = text.find('\n');
        const std::string_view current = text.substr(0, end);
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
    if (walk_ == Walk::First && !parts.label.empty()) {
        result_.names.push_back(SourceName{parts.label, parts.comment, 0, line_number_});
    }
    if (op == "EQU") {
        if (parts.label.empty()) {
            fail("EQU needs a name: NAME: EQU value");
        } else if (walk_ == Walk::First) {
            equate(parts);
        }
        return;
    }
    if (op == "ORG") {
        origin(parts);
        return;
    }
    if (!parts.label.empty()) {
        place_label(parts.label);
    }
    if (op.empty() || failed_) {
        return;
    }
    if (op == "END") {
        ended_ = true;
    } else if (op == "DS") {
        reserve(parts.operands);
    } else if (!address_known_) {
        // Nothing here places a label: the next known ORG does.
    } else if (op == "START") {
        const uint16_t value = value_of(parts.operands, final_);
        if (final_) {
            result_.image.execute_address = value;
        }
    } else if (op == "DB" || op == "DW") {
        data_bytes(parts.operands, op == "DW");
    } else if (op == "#INCBIN") {
        picture(parts.operands);
    } else {
        instruction(parts);
    }
}

// An EQU on the first walk: defined at once when its names are, else kept
// until they are.
void Assembler::equate(const SourceLine& parts)
{
    if (!record_name(parts.label)) {
        return;
    }
    uint16_t value = 0;
    bool known = false;
    std::vector<std::string> undefined;
    const uint16_t code = evaluate_text(parts.operands, labels_, value, known, &undefined);
    if (code == status::kNormal && known) {
        define_label(parts.label, value);
    } else if (code != status::kNormal && undefined.empty()) {
        fail(std::string(error_message_for(code)) + ": " + parts.operands);
    } else {
        forward_.add_definition(parts.label, parts.operands, line_number_, std::move(undefined));
    }
}

// The first walk checks each name once: its form, and that no line
// defined it before.
bool Assembler::record_name(const std::string& name)
{
    uint16_t code = check_label_name(name);
    if (code == status::kNormal && !names_.insert(name).second) {
        code = status::kLabelAlreadyDefined;
    }
    if (code != status::kNormal) {
        fail(std::string(error_message_for(code)) + ": " + name);
        return false;
    }
    return true;
}

// A label at the current address, or noted as waiting when that address
// is not known yet.
void Assembler::place_label(const std::string& name)
{
    if (walk_ == Walk::First && !record_name(name)) {
        return;
    }
    if (!address_known_) {
        forward_.note_unplaced_label(name, line_number_, blocker_line_);
        return;
    }
    define_label(name, static_cast<uint16_t>(address_));
    if (final_) {
        label_address_ = address_;
    }
}

// The first walk that knows the address adds the label; the final walk
// finds it where the earlier walks put it.
void Assembler::define_label(const std::string& name, uint16_t address)
{
    if (const LabelEntry* entry = label_named(labels_, name)) {
        if (final_ && entry->address != address) {
            fail("the address of " + name + " differs between the passes");
        }
        return;
    }
    const uint16_t code = add_symbol_label(labels_, name, "", address);
    if (code != status::kNormal) {
        fail(std::string(error_message_for(code)) + ": " + name);
        return;
    }
    ++placed_;
}

// The value of an ORG or DS operand, settling the names it uses first.
// False when it is not known (yet); before the final walk that is no
// error: the line is noted and waits.
bool Assembler::layout_value(const char* directive, const std::string& text, uint16_t& value)
{
    bool known = false;
    const uint16_t code = forward_.evaluate(text, value, known);
    if (forward_.failed()) {
        line_number_ = forward_.failure().line;
        fail(forward_.failure().message);
    } else if (code != status::kNormal) {
        fail(std::string(error_message_for(code)) + ": " + text);
    } else if (!known && final_) {
        fail(undefined_in(text));
    } else if (!known) {
        forward_.note_open_value(line_number_, std::string(directive) + " " + text, text);
    }
    return !failed_ && known;
}

// From the current line on, addresses wait for its value.
void Assembler::address_waits()
{
    address_known_ = false;
    blocker_line_ = line_number_;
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
        fail(undefined_in(text));
    }
    return value;
}

// Names the first name of text that is not defined, and text when it is more.
std::string Assembler::undefined_in(std::string_view text) const
{
    std::vector<std::string> names;
    uint16_t value = 0;
    bool known = false;
    evaluate_text(text, labels_, value, known, &names);
    if (names.empty()) {
        return "undefined name in " + std::string(text);
    }
    std::string message = "undefined name " + names.front();
    if (trimmed(text) != names.front()) {
        message += " in " + std::string(text);
    }
    return message;
}

void Assembler::origin(const SourceLine& parts)
{
    uint16_t value = 0;
    if (!layout_value("ORG", parts.operands, value)) {
        if (!failed_) {
            address_waits();
            if (!parts.label.empty()) {
                place_label(parts.label);
            }
        }
        return;
    }
    if (!address_known_) {
        // After a value that waits only the new address is known.
        address_known_ = true;
        address_ = value;
        origin_set_ = true;
    } else if (offset_ == 0) {
        // Before the first byte an ORG only sets where the image starts.
        result_.image.start_address = value;
        address_ = value;
        origin_set_ = true;
    } else if (value < address_) {
        fail("ORG moves back over bytes already assembled");
        return;
    } else {
        fill_gap(value);
    }
    if (!parts.label.empty()) {
        place_label(parts.label);
    }
}

// Zero bytes up to the address to: two for each address in the word-wide
// area, as there every address holds a word, and one for each above it.
void Assembler::fill_gap(uint16_t to)
{
    const uint32_t addresses = to - address_;
    const uint32_t word_end = request_.word_area_end == 0 ? 0 : request_.word_area_end + 1u;
    const uint32_t wide = address_ < word_end ? std::min<uint32_t>(to, word_end) - address_ : 0;
    const std::vector<uint8_t> gap(addresses + wide, 0);
    emit(gap.data(), gap.size(), addresses);
}

void Assembler::instruction(const SourceLine& parts)
{
    const std::string& op = parts.operation;
    if (!encoder_.knows_mnemonic(op)) {
        fail("unknown mnemonic or directive " + op);
        return;
    }
    std::vector<std::string> fields;
    if (const char* why = split_items_or_why(parts.operands, fields)) {
        fail(std::string(why) + ": " + parts.operands);
        return;
    }
    std::vector<OperandItem> open_items;
    open_items.reserve(fields.size());
    for (const std::string& field : fields) {
        open_items.push_back(read_item(field, labels_));
    }
    // Only the first walks let a value stay open; in the final one a name
    // that is still undefined is no value at all.
    std::vector<OperandItem> items = open_items;
    if (final_) {
        std::for_each(items.begin(), items.end(), close_values);
    }
    const bool word_area = in_word_area();
    const Placement placement{static_cast<uint16_t>(address_), word_area, named_};
    const Encoding encoding = encoder_.encode(op, items, placement);
    if (!encoding.found) {
        fail(why_not_encoded(op, items, open_items, placement, parts.operands));
        return;
    }
    emit(encoding.bytes.data(), encoding.size, word_area ? encoding.size / 2u : encoding.size);
}

// What keeps an instruction from encoding, tried in turn: a name that is
// not defined (the items encode once it matches any value), a jump
// target out of reach of a relative jump (it encodes once the target may
// be anywhere), else the operands as a whole.
std::string Assembler::why_not_encoded(const std::string& op, const std::vector<OperandItem>& items,
                                       const std::vector<OperandItem>& open_items,
                                       const Placement& placement, const std::string& operands) const
{
    for (size_t i = 0; i < items.size(); ++i) {
        const std::vector<std::string>& names = open_items[i].undefined;
        if (names.empty()) {
            continue;
        }
        std::vector<OperandItem> open = items;
        open[i] = open_items[i];
        if (encoder_.encode(op, open, placement).found) {
            std::string message = "undefined name " + names.front();
            if (fields_differ(open[i], names.front())) {
                message += " in " + operands;
            }
            return message;
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const bool relative =
            items[i].form == ItemForm::JrSuffix || (op == "JR" && i + 1 == items.size());
        if (!relative || !items[i].has_value) {
            continue;
        }
        std::vector<OperandItem> anywhere = items;
        anywhere[i].known = false;
        const Encoding encoding = encoder_.encode(op, anywhere, placement);
        if (encoding.found) {
            return out_of_reach(items[i], i, encoding, placement);
        }
    }
    return "no " + op + " instruction takes the operands " + operands;
}

// The lowest encoding has the displacement 0, so its target is the
// address the jump counts from.
std::string Assembler::out_of_reach(const OperandItem& item, size_t slot, const Encoding& encoding,
                                    const Placement& placement) const
{
    const Instruction lowest = decode_bytes(encoding.bytes, placement.address, placement.word_area);
    const uint16_t from = slot_value(lowest, static_cast<unsigned>(slot));
    const int distance = static_cast<int>(item.value) - static_cast<int>(from);
    return format_text("the jump target %s (&H%04X) is out of reach: %+d from &H%04X, where the "
                       "jump is counted from; the limit is -127 to +127",
                       item.core.c_str(), item.value, distance, from);
}

void Assembler::data_bytes(std::string_view operands, bool words)
{
    std::vector<std::string> fields;
    const char* why = split_items_or_why(operands, fields);
    if (why != nullptr && std::string_view(why) == kStringNotClosed) {
        fail(std::string(why) + ": " + std::string(operands));
        return;
    }
    if (why != nullptr || fields.empty()) {
        fail("a data line needs values, separated by commas");
        return;
    }
    std::vector<uint8_t> bytes;
    for (const std::string& field : fields) {
        if (!words && field.size() >= 2 && field.front() == '"' && field.back() == '"') {
            bytes.insert(bytes.end(), field.begin() + 1, field.end() - 1);
            continue;
        }
        const uint16_t value = value_of(field, final_);
        if (failed_) {
            return;
        }
        if (!words && value > 0xFF) {
            fail("a DB value is at most 255: " + field);
            return;
        }
        bytes.push_back(static_cast<uint8_t>(value));
        if (words) {
            bytes.push_back(static_cast<uint8_t>(value >> 8));
        }
    }
    note_data(words ? DataAreaKind::Words : kind_of_bytes(fields), bytes.size());
    emit_data(bytes);
}

void Assembler::reserve(const std::string& operands)
{
    uint16_t count = 0;
    const bool address_was_known = address_known_;
    if (!layout_value("DS", operands, count)) {
        if (!failed_ && address_was_known) {
            address_waits();
        }
        return;
    }
    if (address_known_) {
        note_data(DataAreaKind::Bytes, count);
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

// The final walk's data line of count bytes at the current address joins
// the area of the line before when it continues it in kind and address
// and no label stands between them.
void Assembler::note_data(DataAreaKind kind, size_t count)
{
    if (!final_ || count == 0 || in_word_area() || address_ + count > kAddressSpace) {
        return;
    }
    std::vector<SourceData>& data = result_.data;
    if (!data.empty() && data.back().kind == kind && label_address_ != address_ &&
        data.back().start + data.back().length == address_) {
        data.back().length += static_cast<uint32_t>(count);
        return;
    }
    data.push_back(SourceData{kind, static_cast<uint16_t>(address_), static_cast<uint32_t>(count),
                              line_number_});
}

// Every name the source defines has its value once the walks are over.
void Assembler::give_names_addresses()
{
    for (SourceName& name : result_.names) {
        if (const LabelEntry* entry = label_named(labels_, name.name)) {
            name.address = entry->address;
        }
    }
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
