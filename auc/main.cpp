/*
 * Runs the AUC screen loop under the shared program wrapper.
 */
#include "auc/flow.h"
#include "core/program.h"

int main() { return dosing::RunProgram(auc::Run); }
