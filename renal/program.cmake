# What the suite needs of renaldose (the fields are described in cmake/programs.cmake).
set(PROGRAM_TITLE "DOSE ADJUSTMENT IN RENAL FAILURE")
set(PROGRAM_MAN_PURPOSE "dose adjustment of 86 drugs in renal failure")
set(PROGRAM_MAN_LEAVES "Its last main-menu entry ends the program; the suite's menu comes back.")
set(PROGRAM_MAN_REPRINT "DO YOU WANT TO REPRINT (Y OR N)?")
# Drug 12 of list 2 for a man of 60 with a creatinine of 1.0, the regimen and the recommendation
# typed, the report printed with its monograph.
set(PROGRAM_CONSULTATION
  [[2\n12\nm\n154\n70\n60\nn\nn\n1.0\ny\n]]
  [[x500 MG Q8H\nREDUCE TO 250 MG Q12H\ny\n]]
  [[1\nDOE\nJOHN\n12345\n401\nSMITH\ny\nxn\n]])
set(PROGRAM_AGAIN [[4\n]])
set(PROGRAM_LEAVE [[6\n]])
set(PROGRAM_CASES
  qualification/renaldose-worked-patient.case
  qualification/renaldose-rising-creatinine.case)
set(PROGRAM_FUZZ_SEEDS fuzz-seeds/paths fuzz-seeds/refused-creatinine)
