// The equalizer's frame loop in two builds of the same code: for the x86-64 baseline, two
// lanes to an instruction, and for AVX2, four. Equalize takes the AVX2 build when the
// processor has it. Both give the same bits; the tests run each against a reference.
#pragma once

#include <cstdint>

#include "audio/equalizer.h"

void EqualizeBaseline(int16_t* Block, int32_t Frames, const TEqGains& Gains);
// Only where HasAvx2() is true.
void EqualizeAvx2(int16_t* Block, int32_t Frames, const TEqGains& Gains);
bool HasAvx2();
