#pragma once

// The program-wide state of a model tool, kept where each part belongs (Globals, MyCommon, the font engine's
// objects, the installed model values, port factory and firmware sequences, the handlers' error reporter), put
// back to its start in one call: tests call it between cases, so their order never matters.
class ProgramState {
public:
    static void Reset();
};
