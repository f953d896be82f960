/*
 * Hands the aminoglycoside Run to RunProgram and returns its result as exit status.
 */
#include "aminoglycoside/flow.h"
#include "core/frame/program.h"

int main() { return dosing::RunProgram(aminoglycoside::Run); }
