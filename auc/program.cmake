# What the suite needs of aucdose (the fields are described in cmake/programs.cmake).
set(PROGRAM_TITLE "VANCOMYCIN AUC DOSING")
set(PROGRAM_MAN_PURPOSE "vancomycin dosing to a target AUC24 (area under the curve over 24 hours)")
set(PROGRAM_MAN_LEAVES "Its last main-menu entry starts TRIAGE, the suite's menu, in its place.")
set(PROGRAM_MAN_REPRINT "DO YOU WANT TO REPRINT (Y OR N)?")
# The worked man from population kinetics: loading 2000 mg, then 1000 mg every 12 hours, printed.
set(PROGRAM_CONSULTATION
  [[1\nM\n176\n70\n60\n1.0\nY\n]]
  [[ 2000\nN\n1000\n12\n\n\n]]
  [[2\nDOE\nJOHN\n12345\n401\nSMITH\nY\n N\n]])
set(PROGRAM_AGAIN [[4\n]])
set(PROGRAM_LEAVE [[4\n]])
set(PROGRAM_CASES
  qualification/aucdose-population-initial-regimen.case
  qualification/aucdose-adjustment-from-two-levels.case
  qualification/aucdose-adjusted-weight-daily-dose-caution.case
  qualification/aucdose-bayesian-trough-at-steady-state.case
  qualification/aucdose-bayesian-two-levels-after-the-first-dose.case
  qualification/aucdose-bayesian-haemodialysis.case
  qualification/aucdose-bayesian-no-level-yet.case)
set(PROGRAM_FUZZ_SEEDS fuzz-seeds/paths fuzz-seeds/bayesian)
set(PROGRAM_MAN_SCREENS screens.man)
