#pragma once
// How the bytes that no path reached are shown: as data areas that the
// data renderers write. A run of at least four characters from 0x20 to
// 0x7E other than the double quote, with no label inside it, is a string;
// every other stretch of data is bytes (DB lines of up to four, a new line
// at each label); a jump table is words.
#include <vector>

#include "formats/work_image.h"
#include "symbols/labels.h"
#include "trace/code_trace.h"

// The areas for the data of result, ascending, none inside an area that
// labels holds already. Labels stand where labels has one, at every entry
// point, and where traced code refers to inside the image.
std::vector<DataArea> plan_data_areas(const WorkImage& image, const LabelStore& labels,
                                      const TraceResult& result);
