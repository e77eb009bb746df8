// The tracer on small images: which instructions each kind of control
// flow reaches, the warnings of a path that cannot go on, and how jump
// tables seed it.
#include "trace/code_trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/image_fixture.h"

namespace {

// The images start here, so a target in the byte tables reads low byte first: 0x05, 0x10 is
// 0x1005, the sixth byte.
constexpr uint16_t kOrigin = 0x1000;

// The result of a trace with the parts most tests compare pulled out: addresses of instruction
// starts and plain warning texts.
struct Traced {
    std::vector<uint16_t> starts;
    std::vector<std::string> warnings;
    TraceResult result;
};

// Builds an image at kOrigin, traces it and flattens the result. The labels are taken by value, so
// a caller's store is not touched unless it is moved in. Tests with another start address or a
// word-wide area call trace_code directly, since this helper maps byte offset to address one to
// one.
Traced trace(const std::vector<uint8_t>& bytes, std::vector<uint16_t> entries = {kOrigin},
             LabelStore labels = LabelStore{}, std::vector<JumpTable> tables = {})
{
    const WorkImage image = image_of(kOrigin, bytes);
    TraceRequest request;
    request.entries = std::move(entries);
    request.jump_tables = std::move(tables);
    Traced traced;
    traced.result = trace_code(image, labels, request);
    // Walking the roles by offset gives the starts in ascending address order, whatever order the
    // paths were followed in.
    for (size_t offset = 0; offset < traced.result.roles.size(); ++offset) {
        if (traced.result.roles[offset] == ByteRole::InstructionStart) {
            traced.starts.push_back(static_cast<uint16_t>(kOrigin + offset));
        }
    }
    for (const TraceWarning& warning : traced.result.warnings) {
        traced.warnings.push_back(warning.text);
    }
    return traced;
}

struct FlowCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> starts;
};

TEST(CodeTrace, EachKindOfControlFlowReachesWhatItShould)
{
    // Bytes after a path's end are mostly decodable fillers, so a path that wrongly went on would
    // show up as an extra start. A relative distance counts from its own byte: in B7 02 that byte
    // is at 0x1001, and 0x1001 + 2 = 0x1003. With the top bit set it counts backwards: 82 at
    // 0x1002 leads to 0x1000, which closes the loop. A call to 0x7000 outside the image is passed
    // over without a warning.
    const FlowCase cases[] = {
        {"RTN ends the path", {0xF7, 0xF8}, {0x1000}},
        {"RTN Z goes on", {0xF0, 0xF7, 0xF8}, {0x1000, 0x1001}},
        {"JP goes to its target only", {0x37, 0x05, 0x10, 0xF8, 0xF8, 0xF7}, {0x1000, 0x1005}},
        {"JP Z goes on as well", {0x30, 0x05, 0x10, 0xF8, 0xF8, 0xF7},
         {0x1000, 0x1003, 0x1004, 0x1005}},
        {"CAL goes on", {0x77, 0x05, 0x10, 0xF7, 0xF8, 0xF7}, {0x1000, 0x1003, 0x1005}},
        {"JR goes to its target only", {0xB7, 0x02, 0xF8, 0xF7}, {0x1000, 0x1003}},
        {"JR NZ goes on", {0xB4, 0x02, 0xF8, 0xF7}, {0x1000, 0x1002, 0x1003}},
        {"JP $r ends the path", {0xDE, 0x01, 0xF7}, {0x1000}},
        {"JP ($r) ends the path", {0xDF, 0x01, 0xF7}, {0x1000}},
        {"RTNI ends the path", {0xFD, 0xF7}, {0x1000}},
        {"OFF and TRP go on", {0xFE, 0xFF, 0xF7}, {0x1000, 0x1001, 0x1002}},
        {"the ,JR suffix goes to its target only", {0x02, 0x80, 0x02, 0xF7, 0xF8, 0xF7},
         {0x1000, 0x1004, 0x1005}},
        {"a call outside the image is not followed", {0x77, 0x00, 0x70, 0xF7}, {0x1000, 0x1003}},
        {"a loop is decoded once", {0xF8, 0xB7, 0x82}, {0x1000, 0x1001}},
    };
    for (const FlowCase& c : cases) {
        const Traced traced = trace(c.bytes);
        EXPECT_EQ(traced.starts, c.starts) << c.what;
        // front() is only evaluated when the check fails, that is when the list has an element,
        // because GoogleTest skips the streamed message on success.
        EXPECT_TRUE(traced.warnings.empty()) << c.what << ": " << traced.warnings.front();
    }
}

// The image ends at 0xFFFF, where a return code lies that would decode well but must stay Data.
// The two warnings come from different sides: the path from 0xFFFD runs into the last address
// after 0xFFFE, and the second entry names 0xFFFF itself.
TEST(CodeTrace, TheLastAddressIsNeverDecoded)
{
    WorkImage image;
    image.bytes = {0xF8, 0xF8, 0xF7};
    image.start_address = 0xFFFD;
    image.end_address = 0xFFFF;
    image.read_limit = 3;
    LabelStore labels;
    TraceRequest request;
    request.entries = {0xFFFD, 0xFFFF};
    const TraceResult result = trace_code(image, labels, request);
    EXPECT_EQ(result.roles, (std::vector<ByteRole>{ByteRole::InstructionStart,
                                                   ByteRole::InstructionStart, ByteRole::Data}));
    ASSERT_EQ(result.warnings.size(), 2u);
    EXPECT_EQ(result.warnings[0].text,
              "&HFFFE: the path runs past the image end after the instruction there; it stops");
    EXPECT_EQ(result.warnings[1].text, "&HFFFF: the last address is listed as data; the path stops");
}

TEST(CodeTrace, TheWordWideAreaTakesTwoBytesPerAddress)
{
    // 0: LD $0,5 (two words); 2: JP &H0005 (two words, the byte 00
    // skipped); 4: data; 5: RTN.
    WorkImage image;
    // Roles are indexed by byte, not by address: the jump to address 5 marks byte 10 as a start,
    // as 5 * 2 = 10. A three-byte instruction fills two whole words, so its unused fourth byte is
    // marked Instruction as well. Bytes 8 and 9 are reached by nothing and stay Data.
    image.bytes = {0x42, 0x00, 0x05, 0x00, 0x37, 0x05, 0x00, 0x00, 0x41, 0x42, 0xF7, 0x00};
    image.end_address = 11;
    image.read_limit = 12;
    LabelStore labels;
    TraceRequest request;
    request.entries = {0};
    request.options.word_area_end = 0xFFFF;
    request.options.word_area_last = 5;
    const TraceResult result = trace_code(image, labels, request);
    const ByteRole S = ByteRole::InstructionStart, I = ByteRole::Instruction, D = ByteRole::Data;
    EXPECT_EQ(result.roles, (std::vector<ByteRole>{S, I, I, I, S, I, I, I, D, D, S, I}));
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_EQ(result.layout.address_of(10), 5);

    // A word-wide area that ends at 1 with an instruction of two words
    // there, and a jump table, which the word-wide area takes none of.
    image.bytes = {0xF8, 0x00, 0x42, 0x00, 0x05, 0x00, 0xF7};
    image.end_address = 5;
    image.read_limit = 7;
    request.options.word_area_end = 1;
    request.options.word_area_last = 3;
    request.jump_tables = {JumpTable{4, 5}};
    // The instruction at address 1 begins at byte 2 and needs two words, but the area ends with
    // byte 3, so it is refused. The table's warning comes first although its address is higher, so
    // the warnings are not sorted by address.
    const TraceResult cut = trace_code(image, labels, request);
    EXPECT_EQ(cut.warnings.size(), 2u);
    EXPECT_EQ(cut.warnings[0].text,
              "&H0004-&H0005: a jump table is not taken with a word-wide area; it is not used");
    EXPECT_EQ(cut.warnings[1].text,
              "&H0001: the instruction there runs past the word-wide area; the path stops");
}

// entry_points holds just the address the trace was started from; 0x1003 is an instruction start
// but was reached by running on, so it is not listed. The last byte, after the return, stays Data.
TEST(CodeTrace, RolesMarkEveryByteOfATracedInstruction)
{
    const Traced traced = trace({0x42, 0x00, 0x05, 0xF7, 0x41});
    const std::vector<ByteRole> expected = {ByteRole::InstructionStart, ByteRole::Instruction,
                                            ByteRole::Instruction, ByteRole::InstructionStart,
                                            ByteRole::Data};
    EXPECT_EQ(traced.result.roles, expected);
    EXPECT_EQ(traced.result.entry_points, std::vector<uint16_t>{0x1000});
}

// add_data_area returns 0 when the area was added, so a setup that fails is reported here rather
// than as a puzzling trace.
LabelStore with_area(uint16_t start, uint32_t length)
{
    LabelStore labels;
    EXPECT_EQ(add_data_area(labels, DataAreaKind::Bytes, start, length, 0), 0);
    return labels;
}

// Each row expects exactly one warning, along with the starts that remain in spite of it.
struct WarningCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> entries;
    // 0 can stand for no area because the images begin at 0x1000.
    uint16_t area_start;  // a data area of 2 bytes there; 0 for none
    std::vector<uint16_t> starts;
    std::string warning;
};

TEST(CodeTrace, APathThatCannotGoOnStopsWithAWarning)
{
    // Running past the end keeps the last instruction as a start, since it was whole; one that is
    // cut off or reaches into a data area is not kept. In the row with B0 83 the distance byte at
    // 0x1004 leads back 3 to 0x1001, inside the instruction at 0x1000. In the row after it the
    // order of the entries matters: 0x1001 is decoded first, so the three bytes from 0x1000 would
    // overlap it and give way.
    const WarningCase cases[] = {
        {"into a data area", {0xF8, 0xF8, 0xF8, 0xF7}, {0x1000}, 0x1001, {0x1000},
         "&H1001: the path reaches a data area; it stops there"},
        {"an instruction reaching into a data area", {0x42, 0x00, 0x05, 0xF7}, {0x1000}, 0x1002,
         {}, "&H1000: the path reaches the data area at &H1002; it stops there"},
        {"past the image end", {0xF8, 0xF8}, {0x1000}, 0, {0x1000, 0x1001},
         "&H1001: the path runs past the image end after the instruction there; it stops"},
        {"an instruction cut by the image end", {0xF8, 0x42, 0x00}, {0x1000}, 0, {0x1000},
         "&H1001: the instruction there runs past the image end; the path stops"},
        {"into the middle of an instruction", {0x42, 0x00, 0x05, 0xB0, 0x83, 0xF7}, {0x1000}, 0,
         {0x1000, 0x1003, 0x1005},
         "&H1001: the path would decode from inside the instruction at &H1000; the first "
         "decoding stands"},
        {"over the start of an instruction", {0x42, 0xF8, 0xF8, 0xF7}, {0x1001, 0x1000}, 0,
         {0x1001, 0x1002, 0x1003},
         "&H1000: the instruction there would overlap the instruction at &H1001; the first "
         "decoding stands"},
        {"an entry outside the image", {0xF7}, {0x1000, 0x2000}, 0, {0x1000},
         "&H2000: the entry point lies outside the image; it is not followed"},
        {"an entry in a data area", {0xF7, 0xF8, 0xF8}, {0x1000, 0x1001}, 0x1001, {0x1000},
         "&H1001: the entry point lies in a data area; it is not followed"},
    };
    for (const WarningCase& c : cases) {
        const Traced traced =
            trace(c.bytes, c.entries, c.area_start != 0 ? with_area(c.area_start, 2) : LabelStore{});
        EXPECT_EQ(traced.starts, c.starts) << c.what;
        // ASSERT, because the next line reads the first warning.
        ASSERT_EQ(traced.warnings.size(), 1u) << c.what;
        EXPECT_EQ(traced.warnings[0], c.warning) << c.what;
    }
}

TEST(CodeTrace, AJumpTableIsDataAndItsWordsInsideTheImageAreEntries)
{
    // 1000: JP ($1); 1002: table of 1006, 7000 (outside), 1004 (the table);
    // 1008: RTN (no word names it); 1009: NOP, RTN.
    const std::vector<uint8_t> bytes = {0xDF, 0x01, 0x09, 0x10, 0x00, 0x70, 0x04,
                                        0x10, 0xF7, 0xF8, 0xF7};
    // The end address is inclusive, so 0x1002-0x1007 holds three words, low byte first: 0x1009,
    // 0x7000 and 0x1004. Only 0x1009 can seed a path. The jump itself ends its path, so without
    // the table nothing after it would be decoded.
    const Traced traced = trace(bytes, {0x1000}, LabelStore{}, {JumpTable{0x1002, 0x1007}});
    EXPECT_EQ(traced.starts, (std::vector<uint16_t>{0x1000, 0x1009, 0x100A}));
    EXPECT_EQ(traced.result.entry_points, (std::vector<uint16_t>{0x1000, 0x1009}));
    // Each warning starts with the address of the table word, not with the target it holds, and
    // the words that can be used still count.
    EXPECT_EQ(traced.warnings,
              (std::vector<std::string>{
                  "&H1004: the jump table word &H7000 points outside the image",
                  "&H1006: the jump table word &H1004 points into a data area"}));
    for (uint16_t offset = 2; offset <= 7; ++offset) {
        EXPECT_EQ(traced.result.roles[offset], ByteRole::JumpTable) << offset;
    }
    // The return code at 0x1008 would decode, but neither a path nor a table word leads there.
    EXPECT_EQ(traced.result.roles[8], ByteRole::Data);
}

TEST(CodeTrace, AJumpTableThatCannotBeTakenIsLeftOut)
{
    const std::vector<uint8_t> bytes = {0xF7, 0x00, 0x10, 0xF8};
    // The image covers 0x1000-0x1003, so a table that ends at 0x1004 is refused as a whole,
    // although its first byte lies inside.
    const Traced outside = trace(bytes, {0x1000}, LabelStore{}, {JumpTable{0x1003, 0x1004}});
    EXPECT_EQ(outside.warnings, std::vector<std::string>{
                                    "&H1003-&H1004: the jump table lies outside the image; it is "
                                    "not used"});
    EXPECT_TRUE(outside.result.jump_tables.empty());

    // The data area at 0x1002 takes the second byte of the table's only word. The symbol file's
    // area wins and the table is dropped.
    const Traced overlapping =
        trace(bytes, {0x1000}, with_area(0x1002, 2), {JumpTable{0x1001, 0x1002}});
    EXPECT_EQ(overlapping.warnings,
              std::vector<std::string>{"&H1001-&H1002: the jump table overlaps a data area at "
                                       "&H1002; it is not used"});

    // A symbol-file word area that holds the table already stays as it is.
    LabelStore words;
    ASSERT_EQ(add_data_area(words, DataAreaKind::Words, 0x1001, 2, 0), 0);
    // Here the area is of kind Words and covers the whole table, so there is no overlap warning.
    // Its word, the bytes 00 10, is 0x1000, which is already the entry and must appear only once.
    const Traced shown = trace(bytes, {0x1000}, std::move(words), {JumpTable{0x1001, 0x1002}});
    EXPECT_TRUE(shown.warnings.empty());
    EXPECT_EQ(shown.result.entry_points, (std::vector<uint16_t>{0x1000}));
}

}  // namespace
