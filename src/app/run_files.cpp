/*
 * Keeps a run from writing over one of its sources or writing two outputs to one file, by two
 * tests. The first compares device and inode, which sees through links and other spellings but
 * needs a file that exists. The second compares a text made of the folder's identity and the
 * file's own name, which works before the file is created. Sources have to be noted before outputs
 * are claimed, since note_source does not look back at earlier claims.
 */
#include "app/run_files.h"

#include "app/platform.h"
#include "formats/output_name.h"
#include "formats/text_lines.h"

namespace {

std::pair<uint64_t, uint64_t> key_of(const FileIdentity& identity)
{
    return {identity.device, identity.inode};
}

// Where name would stand: its folder's identity, or the folder's text when
// it leads to nothing, and its own name.
std::string place_of(const std::string& name)
{
    const PathStyle style = host_path_style();
    const std::string folder = folder_of(name, style);
    std::string leaf = name.substr(folder.size());
    if (style == PathStyle::Windows) {
        std::string upper;
        to_upper_copy(upper, leaf);
        leaf.swap(upper);
    }
    FileIdentity identity;
    FileKind kind = FileKind::Other;
    // An empty folder is looked up as ".": with that folder at device 5, inode 77, "t.lst" gives
    // "5:77/t.lst".
    if (identify_path(folder.empty() ? "." : folder, identity, kind) && identity.known) {
        return std::to_string(identity.device) + ":" + std::to_string(identity.inode) + "/" + leaf;
    }
    // The leading "?" keeps this form apart from the identity form, which starts with a digit, and
    // from the "-" of standard output.
    return "?" + folder + "\n" + leaf;
}

// The reason a file of that identity may not be written, or none.
bool identity_is_free(const RunFiles& files, const FileIdentity& identity, std::string& reason)
{
    // Without an identity there is nothing to compare, so the caller's test on output_places has
    // to decide.
    if (!identity.known) {
        return true;
    }
    if (files.sources.count(key_of(identity)) != 0) {
        reason = "it is the source file";
        return false;
    }
    const auto other = files.outputs.find(key_of(identity));
    if (other != files.outputs.end()) {
        reason = "it is also written as " + other->second;
        return false;
    }
    return true;
}

bool claim_standard_output(RunFiles& files, std::string& reason)
{
    if (standard_output_is_stand_in()) {
        reason = "standard output is closed";
        return false;
    }
    // Redirected output has the identity of the file behind it, so "-" is refused when that file
    // is a source.
    const FileIdentity identity = identity_of_descriptor(kStandardOutput);
    if (!identity_is_free(files, identity, reason)) {
        return false;
    }
    // A console has no identity; "-" itself is taken once.
    if (!files.output_places.emplace("-", "standard output").second) {
        reason = "it is also written as standard output";
        return false;
    }
    if (identity.known) {
        files.outputs.emplace(key_of(identity), "standard output");
    }
    return true;
}

}  // namespace

void note_source(RunFiles& files, const std::string& name, const FileIdentity& identity)
{
    if (identity.known) {
        files.sources.emplace(key_of(identity), name);
    }
}

bool claim_output(RunFiles& files, const std::string& name, std::string& reason)
{
    if (name == "-") {
        return claim_standard_output(files, reason);
    }
    if (names_standard_output(name) && standard_output_is_stand_in()) {
        reason = "standard output is closed";
        return false;
    }
    FileIdentity identity;
    FileKind kind = FileKind::Other;
    identify_path(name, identity, kind);
    if (!identity_is_free(files, identity, reason)) {
        return false;
    }
    const std::string place = place_of(name);
    const auto other = files.output_places.find(place);
    if (other != files.output_places.end()) {
        reason = "it is also written as " + other->second;
        return false;
    }
    // Recorded only once both tests have passed, so a refused name leaves files unchanged.
    files.output_places.emplace(place, name);
    if (identity.known) {
        files.outputs.emplace(key_of(identity), name);
    }
    return true;
}
