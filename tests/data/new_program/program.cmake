# What the suite needs of addeddose, the program a test adds to a copy of the suite.
set(PROGRAM_TITLE "ADDED DOSING")
set(PROGRAM_MAN_PURPOSE "an added program's dosing")
set(PROGRAM_MAN_LEAVES "Its last main-menu entry ends the program; the suite's menu comes back.")
set(PROGRAM_MAN_REPRINT "DO YOU WANT TO REPRINT (Y OR N)?")
set(PROGRAM_CONSULTATION [[1\n]] [[\n]])
set(PROGRAM_AGAIN "")
set(PROGRAM_LEAVE [[2\n]])
set(PROGRAM_CASES qualification/addeddose-the-dose.case)
