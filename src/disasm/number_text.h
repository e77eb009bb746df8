#pragma once
// The number formatter lives with the formats at the bottom of the layers;
// this name stays until every caller includes it from there.
#include "formats/number_text.h"
