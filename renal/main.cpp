/*
 * Runs the renal flow and exits with RunProgram's result.
 */
#include "core/frame/program.h"
#include "renal/flow.h"

int main() { return dosing::RunProgram(renal::Run); }
