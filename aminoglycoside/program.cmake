# What the suite needs of aminodose (the fields are described in cmake/programs.cmake).
set(PROGRAM_TITLE "AMINOGLYCOSIDE DOSING")
set(PROGRAM_MAN_PURPOSE "gentamicin, tobramycin and amikacin dosing")
set(PROGRAM_MAN_LEAVES "Its last main-menu entry starts TRIAGE, the suite's menu, in its place.")
set(PROGRAM_MAN_REPRINT "DO YOU WANT TO REPRINT (Y OR N)?")
# The gentamicin worked example: the patient, the loading dose, 130 mg every 8 hours, printed.
set(PROGRAM_CONSULTATION
  [[1\nm\n154\n70\n40\nn\nn\n1.0\n2\n1\nn\ny\n]]
  [[n\n140\n \n8\n130\n]]
  [[2\nDOE\nJOHN\n12345\n401\nSMITH\ny\n n\n]])
set(PROGRAM_AGAIN [[3\n]])
set(PROGRAM_LEAVE [[4\n]])
set(PROGRAM_CASES
  qualification/aminodose-gentamicin-initial-dose.case
  qualification/aminodose-tobramycin-initial-dose.case
  qualification/aminodose-levels-from-given-dose.case
  qualification/aminodose-adjustment-from-levels.case)
set(PROGRAM_FUZZ_SEEDS fuzz-seeds/paths)
