# What the suite needs of vancodose (the fields are described in cmake/programs.cmake).
set(PROGRAM_TITLE "VANCOMYCIN DOSING")
set(PROGRAM_MAN_PURPOSE "vancomycin dosing")
set(PROGRAM_MAN_LEAVES "Its last main-menu entry starts TRIAGE, the suite's menu, in its place.")
set(PROGRAM_MAN_REPRINT "DO YOU WANT TO REPRINT (Y OR N)?")
# The initial dose for the worked patient: loading 1750 mg, then 1000 mg every 12 hours, printed.
set(PROGRAM_CONSULTATION
  [[1\nm\n154\n70\n40\n1\ny\n]]
  [[ 1750\n1000\n12\n]]
  [[2\nDOE\nJOHN\n12345\n401\nSMITH\ny\n n\n]])
set(PROGRAM_AGAIN [[3\n]])
set(PROGRAM_LEAVE [[3\n]])
set(PROGRAM_CASES
  qualification/vancodose-initial-dose.case
  qualification/vancodose-daily-dose-caution.case
  qualification/vancodose-adjustment-from-levels.case)
set(PROGRAM_FUZZ_SEEDS fuzz-seeds/paths)
