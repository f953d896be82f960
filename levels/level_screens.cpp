#include "levels/level_screens.h"

#include "core/dialogs.h"

namespace dosing {

int AskOption() {
  PrintLineAt(18, 5, "CHOOSE OPTION ");
  PrintLineAt(19, 10, "1.  SELECT DIFFERENT DOSE FOR SAME PATIENT");
  PrintLineAt(20, 10, "2.  PRINT-OUT CALCULATIONS");
  PrintLineAt(21, 10, "3.  RETURN TO MENU");
  return AskChoice(18, 20, "", true, 1, 3);
}

}  // namespace dosing
