#pragma once

struct ModelParams;

// The values of a model tool that is none of the four, for tests of the shared code: its side files are
// "VornTest.txt" and "VIDPIDTest.txt", its language key "NudoTest".
const ModelParams& TestModelParams();
