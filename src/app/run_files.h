#pragma once
// The files one run reads and writes, by what they lead to: no output may
// replace a source of the run or another of its outputs. Every output is
// claimed before anything of it is written; a clash is refused then.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "app/file_identity.h"

struct RunFiles {
    // Device and inode (or volume and file index) of each source and each
    // output that exists, with the name it was given by.
    std::map<std::pair<uint64_t, uint64_t>, std::string> sources;
    std::map<std::pair<uint64_t, uint64_t>, std::string> outputs;
    // Each output by its folder's identity and its own name (upper-cased
    // where names are case-blind), so that "./t.lst", "sub/../t.lst" and
    // "t.lst" are one file before it exists.
    std::map<std::string, std::string> output_places;
};

// Notes a file the run reads; an unknown identity is not noted.
void note_source(RunFiles& files, const std::string& name, const FileIdentity& identity);

// Claims name as an output of the run ("-" is standard output). False with
// the reason when it is a source ("it is the source file"), another output
// ("it is also written as OTHER"), or standard output (by "-" or a name
// such as /dev/stdout) was closed.
bool claim_output(RunFiles& files, const std::string& name, std::string& reason);
