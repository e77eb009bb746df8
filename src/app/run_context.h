#pragma once
// Everything one run works on, created by the entry and passed by reference.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/name_origins.h"
#include "app/run_files.h"
#include "app/run_options.h"
#include "app/run_state.h"
#include "app/output_file.h"
#include "disasm/cross_references.h"
#include "formats/work_image.h"
#include "symbols/labels.h"

struct RunContext {
    // Without a diagnostics stream, warnings and reasons are dropped.
    explicit RunContext(std::ostream& console_stream)
        : console(console_stream), diagnostics(discarded) {}
    RunContext(std::ostream& console_stream, std::ostream& diagnostics_stream)
        : console(console_stream), diagnostics(diagnostics_stream) {}

private:
    std::ostream discarded{nullptr};

public:
    std::ostream& console;      // progress and error messages (standard output)
    std::ostream& diagnostics;  // "hd61dis: ..." lines (standard error)
    RunOptions options;         // read-only once the command line is read
    WorkImage image;
    RunState state;
    LabelStore labels;
    std::vector<NameOrigin> name_origins;  // where the user's labels and areas were given
    CrossReferences cross_references;  // "--xref": filled by the last analysis pass
    std::string output_name;  // the listing, source or conversion file
    FileIdentity source_identity;  // no output may replace the source
    RunFiles files;  // every source and output of the run, for the identity check
    // The "/img" pictures of the final pass, published after the listing,
    // and the upper-case names they use (one file per picture).
    std::vector<PendingOutput> pictures;
    std::set<std::string> picture_names;
    unsigned warnings = 0;  // printed so far; "--strict" fails a run that has any
    std::string start_label = "START";  // the name the source's START line gives
};
