#pragma once

#include "modeltool/common/ModelParams.h"

// The RM3 tool's record of model values.
const ModelParams& RM3Params();
