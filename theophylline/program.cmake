# What the suite needs of theodose (the fields are described in cmake/programs.cmake).
set(PROGRAM_TITLE "THEOPHYLLINE DOSING")
set(PROGRAM_MAN_PURPOSE "aminophylline and Theo-Dur (theophylline) dosing")
set(PROGRAM_MAN_LEAVES "Its last main-menu entry ends the program; the suite's menu comes back.")
# theodose prints as soon as the patient's details are confirmed and asks its own reprint question.
set(PROGRAM_MAN_REPRINT "DO YOU WANT A REPRINT (Y OR N)?")
# An infusion adjusted from two levels by Chiou, printed; the program goes back to its main menu
# after the report by itself.
set(PROGRAM_CONSULTATION
  [[2\nm\n154\n70\n40\ny\n]]
  [[1\n40\n8\n10\n6\ny\n\n62\n]]
  [[2\nDOE\nJOHN\n12345\n401\nSMITH\ny\nn\n]])
set(PROGRAM_AGAIN "")
set(PROGRAM_LEAVE [[5\n]])
set(PROGRAM_CASES
  qualification/theodose-initial-iv-dose.case
  qualification/theodose-infusion-by-chiou.case
  qualification/theodose-conversion-to-theo-dur.case
  qualification/theodose-oral-adjustment.case)
set(PROGRAM_FUZZ_SEEDS fuzz-seeds/paths)
