#pragma once

namespace aminoglycoside {
// The whole program: main menu, the three calculations, the report; leaves for TRIAGE.
void Run();
}  // namespace aminoglycoside
