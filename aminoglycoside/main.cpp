/*
 * Starts the aminoglycoside program by handing its Run function to RunProgram.
 */
#include "aminoglycoside/flow.h"
#include "core/program.h"

int main() { return dosing::RunProgram(aminoglycoside::Run); }
