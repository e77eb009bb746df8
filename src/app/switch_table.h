/*
 * Keeps the command line's switches in one constant table that serves both recognition and help.
 * find_switch compares an argument with the two spellings of each entry and returns the entry,
 * whose action tells the caller which switch was given. print_usage walks the same table for its
 * list, so a new row in kSwitches is recognised and listed at once.
 */
#pragma once
// The "/switch" words of the command line, with their help texts.
#include <string>

// Each value belongs to one row of kSwitches. Those from IntelHex to Bitmap choose a conversion;
// those from Address on set how the image is loaded, disassembled or written. The lookup goes by
// spelling, so the order of the values need not match the table.
enum class SwitchAction {
    IntelHex, PjHex, DbSource, BasicData, Pbf, QuickLoader, Binary, CSource,
    Mono, Bitmap, Address, Words, SourceMode, LabelOffsets, FromExecute,
    DataTail, DataTailUndefined, SplitMidLabels, NoTabs, NamedRegisters, Pictures,
};

// Both spellings are stored because the comparison does not fold case: "/adr" and "/ADR" are
// found, "/Adr" is not.
struct SwitchEntry {
    const char* lower;
    const char* upper;
    SwitchAction action;
    // Printed right after the lower-case spelling, so a switch that takes values names them at the
    // front, as "[adr]" does for "/mono".
    const char* help;
};

// Every switch in the order help lists them.
inline constexpr SwitchEntry kSwitches[] = {
    {"/hex", "/HEX", SwitchAction::IntelHex, "convert to Intel HEX (.hex, or .hx from a .HEX source)"},
    {"/pj", "/PJ", SwitchAction::PjHex, "convert to PJ HEX (.hex, or .hx from a .HEX source)"},
    {"/db", "/DB", SwitchAction::DbSource, "convert to DB assembler source (.lst, with /nc .s)"},
    {"/bas", "/BAS", SwitchAction::BasicData, "convert to BASIC DATA lines (.bas)"},
    {"/p", "/P", SwitchAction::Pbf, "convert to PBF (.pbf)"},
    {"/q", "/Q", SwitchAction::QuickLoader, "convert to quick-loader DATA lines (.ql)"},
    {"/b", "/B", SwitchAction::Binary, "convert to raw binary (.bin)"},
    {"/c", "/C", SwitchAction::CSource, "convert to C source (.c)"},
    {"/mono", "/MONO", SwitchAction::Mono, "[adr]  convert to a monochrome BMP picture (.bmp) from adr"},
    {"/bmp", "/BMP", SwitchAction::Bitmap, "[adr]  convert to a BMP picture (.bmp) from adr"},
    {"/adr", "/ADR", SwitchAction::Address, "[start [execute]]  load and execute addresses"},
    {"/w", "/W", SwitchAction::Words, "[last]  word-wide code up to last (whole image without; above &H8000 off)"},
    {"/nc", "/NC", SwitchAction::SourceMode, "write assembler source (.s) instead of a listing"},
    {"/lo", "/LO", SwitchAction::LabelOffsets, "name labels inside instructions as offsets"},
    {"/s", "/S", SwitchAction::FromExecute, "start disassembly at the execute address"},
    {"/d", "/D", SwitchAction::DataTail, "with /s: end at two zero bytes, the rest as DB lines"},
    {"/d1", "/D1", SwitchAction::DataTailUndefined, "as /d, also ending at an undefined instruction"},
    {"/m", "/M", SwitchAction::SplitMidLabels, "split instructions that hold a call label inside"},
    {"/ntab", "/NTAB", SwitchAction::NoTabs, "pad fields with blanks instead of tabs"},
    {"/lv0", "/LV0", SwitchAction::NamedRegisters, "write $SX, $SY, $SZ for the specific index registers"},
    {"/img", "/IMG", SwitchAction::Pictures, "write bit-pattern data areas as BMP files"},
};

// The switch written exactly as argument (all lower or all upper case), or null.
const SwitchEntry* find_switch(const std::string& argument);

