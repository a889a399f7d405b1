// The RM3 configuration tool: the shared model tool with the RM3 values and the shared main window.
#include "RM3/RM3Params.h"
#include "modeltool/window/FrmFntDown.h"
#include "modeltool/window/ModelTool.h"

int main(int argc, char** argv)
{
    return runModelTool(argc, argv, RM3Params(), [] { return std::make_unique<FrmFntDown>(); });
}
