#pragma once

#include "modeltool/ModelParams.h"

// The RM3 tool's record of model values.
const ModelParams& RM3Params();
