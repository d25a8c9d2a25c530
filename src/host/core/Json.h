#pragma once
// The JSON library itself, for code that reads or builds JSON values (loaders, reports, the
// schema, codecs written by hand). Headers included by components only declare it (Codec.h).

#include <nlohmann/json.hpp>

#include "host/core/Codec.h"
