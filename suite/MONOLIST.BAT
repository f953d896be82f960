#!/bin/sh
# Prints the dosing monograph of one catalogue drug in the middle of the renaldose report, which runs
# this file with the drug number, exactly as the pharmacist typed it, as its one argument; what this
# file writes goes to the printer at that point of the report. Only a drug number from 1 to 86 is
# taken (leading zeros allowed); the monograph is read whole from N.txt of the monograph folder.
LC_ALL=C
export LC_ALL
number=$1
case $number in
  '' | *[!0-9]*) number=none ;;
esac
while [ "${number#0}" != "$number" ]; do number=${number#0}; done
case $number in
  [1-9] | [1-7][0-9] | 8[0-6]) ;;
  *)
    echo "NO MONOGRAPH EXISTS FOR THIS ENTRY: DRUG NUMBERS ARE 1 TO 86"
    exit 0
    ;;
esac
# The folder this file is in, without starting another program to find it.
case $0 in
  */*) folder=${0%/*} ;;
  *) folder=. ;;
esac
# The monograph folder of the site settings, which the program passes on; else monographs/ here.
file="${DOSING_MONOGRAPHS:-$folder/monographs}/$number.txt"
if [ ! -r "$file" ]; then
  # The drug's name from the catalogue beside this file, read by the shell itself.
  name=
  if [ -r "$folder/catalogue.txt" ]; then
    while read -r entry rest; do
      if [ "$entry" = "$number" ]; then name=$rest; break; fi
    done <"$folder/catalogue.txt"
  fi
  echo "NO MONOGRAPH IS ON FILE FOR DRUG $number${name:+, $name}"
  exit 0
fi
awk '{ sub(/\r$/, ""); print }' "$file"
