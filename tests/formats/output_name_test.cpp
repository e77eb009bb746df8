/*
 * Checks how the output name is derived from the source name, and the path rules this rests on.
 * build_output_name replaces what follows the last dot of the file name, choosing the new
 * extension by conversion and source mode, and also gives the old extension in upper case. It
 * fails when the file name has no dot. The path style decides which characters end a folder or
 * drive, so the same text can split differently under POSIX and Windows rules.
 */
#include "formats/output_name.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputName, ExtensionForEveryConversion)
{
    using CT = ConversionTarget;
    struct Case {
        const char* source;
        CT conversion;
        // Source mode turns the extension into .s for the targets tried here, except for C source.
        bool source_mode;
        const char* output;
        const char* upper_extension;
    };
    // A HEX target takes .hx when the source already ends in .hex, in either letter case, so that
    // prog.hex is not its own output. Only the last extension is replaced: a.b.txt becomes
    // a.b.lst. A bare final dot counts as an extension.
    const Case cases[] = {
        {"prog.bin", CT::None, false, "prog.lst", ".BIN"},
        {"prog.bin", CT::None, true, "prog.s", ".BIN"},
        {"prog.bin", CT::DbSource, false, "prog.lst", ".BIN"},
        {"prog.bin", CT::DbSource, true, "prog.s", ".BIN"},
        {"PROG.BIN", CT::Binary, false, "PROG.bin", ".BIN"},
        {"prog.dat", CT::Binary, true, "prog.s", ".DAT"},  // /nc overrides the binary name
        {"prog.bin", CT::Bitmap, false, "prog.bmp", ".BIN"},
        {"prog.bin", CT::Pbf, false, "prog.pbf", ".BIN"},
        {"prog.bin", CT::BasicData, false, "prog.bas", ".BIN"},
        {"prog.bin", CT::QuickLoader, false, "prog.ql", ".BIN"},
        {"prog.bin", CT::IntelHex, false, "prog.hex", ".BIN"},
        {"prog.bin", CT::PjHex, false, "prog.hex", ".BIN"},
        {"prog.HEX", CT::IntelHex, false, "prog.hx", ".HEX"},
        {"prog.hex", CT::PjHex, false, "prog.hx", ".HEX"},
        {"prog.hex", CT::PjHex, true, "prog.s", ".HEX"},
        {"prog.bin", CT::CSource, false, "prog.c", ".BIN"},
        {"prog.bin", CT::CSource, true, "prog.c", ".BIN"},  // the C source name stands last
        {"a.b.txt", CT::None, false, "a.b.lst", ".TXT"},
        {"dir.x/prog.bin", CT::PjHex, false, "dir.x/prog.hex", ".BIN"},
        {"../up/prog.HEX", CT::PjHex, false, "../up/prog.hx", ".HEX"},
        {"prog.", CT::None, false, "prog.lst", "."},
    };
    for (const auto& c : cases) {
        std::string output;
        std::string extension;
        ASSERT_TRUE(build_output_name(c.conversion, c.source_mode, c.source, output, extension,
                                      PathStyle::Posix))
            << c.source;
        EXPECT_EQ(output, c.output) << c.source << " " << static_cast<int>(c.conversion);
        EXPECT_EQ(extension, c.upper_extension) << c.source;
    }
}

TEST(OutputName, NoDotNoName)
{
    // The lambda below passes this same string to every refused call, so the check at the end
    // shows that none of them wrote to it.
    std::string output = "unchanged";
    std::string extension;
    const auto refused = [&](const char* source, PathStyle style) {
        return !build_output_name(ConversionTarget::None, false, source, output, extension, style);
    };
    // These names have no dot after their last '/', which separates folders in both styles.
    for (const PathStyle style : {PathStyle::Posix, PathStyle::Windows}) {
        EXPECT_TRUE(refused("PROG", style));
        EXPECT_TRUE(refused("", style));
        // A dot in a folder name is no extension of the file.
        for (const char* source : {"notes.d/prog", "./prog", "../x/prog", "dir.x/"}) {
            EXPECT_TRUE(refused(source, style)) << source;
        }
    }
    // With '\\' as a separator the dots here belong to folders. Under POSIX rules they would be
    // part of the file name, so these are tried for Windows only.
    for (const char* source : {"notes.d\\prog", ".\\prog", "C:..\\x\\prog", "dir.x\\"}) {
        EXPECT_TRUE(refused(source, PathStyle::Windows)) << source;
    }
    EXPECT_EQ(output, "unchanged");
}

TEST(OutputName, WindowsNamesKeepTheirFoldersAndDrive)
{
    struct Case {
        const char* source;
        const char* output;
        const char* folder;
    };
    // The folder keeps its closing separator or drive colon, so a file name can be appended
    // directly. Both slashes may be mixed in one name.
    const Case cases[] = {
        {"dir.x\\prog.bin", "dir.x\\prog.hex", "dir.x\\"},
        {"C:\\work.d\\prog.HEX", "C:\\work.d\\prog.hx", "C:\\work.d\\"},
        {"C:prog.bin", "C:prog.hex", "C:"},
        {"..\\up/sub\\prog.bin", "..\\up/sub\\prog.hex", "..\\up/sub\\"},
        {"\\\\server\\share\\p.bin", "\\\\server\\share\\p.hex", "\\\\server\\share\\"},
    };
    for (const Case& c : cases) {
        std::string output;
        std::string extension;
        ASSERT_TRUE(build_output_name(ConversionTarget::PjHex, false, c.source, output, extension,
                                      PathStyle::Windows))
            << c.source;
        EXPECT_EQ(output, c.output);
        EXPECT_EQ(folder_of(c.source, PathStyle::Windows), c.folder);
    }
    // On POSIX a '\\' or ':' is part of the name.
    EXPECT_EQ(folder_of("C:dir\\p.bin", PathStyle::Posix), "");
    // The '/' still separates, but the search does not stop at the later '\\' or ':'.
    EXPECT_EQ(folder_of("a/C:dir\\p.bin", PathStyle::Posix), "a/");
}

}  // namespace

namespace {

// A leading '/' is rooted in both styles; a leading '\\' or a drive is rooted under Windows rules
// alone.
TEST(PathStyleRules, RootedNamesDoNotStartFromTheCurrentFolder)
{
    for (const char* name : {"/abs/x.inc", "/"}) {
        EXPECT_TRUE(is_rooted(name, PathStyle::Posix)) << name;
        EXPECT_TRUE(is_rooted(name, PathStyle::Windows)) << name;
    }
    // "c:x.inc" counts as rooted although no separator follows the drive, since it starts from
    // that drive's folder.
    for (const char* name : {"\\x.inc", "C:\\x.inc", "c:x.inc", "\\\\server\\share\\x"}) {
        EXPECT_FALSE(is_rooted(name, PathStyle::Posix)) << name;
        EXPECT_TRUE(is_rooted(name, PathStyle::Windows)) << name;
    }
    // A drive must be a letter, so "1:x" is an ordinary name, and an empty name is not rooted.
    for (const char* name : {"", "x.inc", "sub/x.inc", "sub\\x.inc", "1:x"}) {
        EXPECT_FALSE(is_rooted(name, PathStyle::Posix)) << name;
        EXPECT_FALSE(is_rooted(name, PathStyle::Windows)) << name;
    }
}

}  // namespace
