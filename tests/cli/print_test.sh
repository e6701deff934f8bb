#!/usr/bin/env bash
# kdm print: every printout as a PDF on a machine without a display, read
# back with pdftotext; refusals leave no file.
set -u
source "$(dirname "$0")/check_lib.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

d="$work/data"
"$KDM" --data "$d" init --demo >/dev/null
mkdir -p "$d/izlaz"
"$KDM" --data "$d" params set "IZLAZDIR=$d/izlaz" >/dev/null
"$KDM" --data "$d" form --obligor 1 --type 01 --mode new >/dev/null 2>&1
check "form exit" 0 $?
key=$("$KDM" --data "$d" forms | awk 'NR==1 {print $1}')
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }
text() { pdftotext -layout "$1" - 2>/dev/null; }

"$KDM" --data "$d" print page-a "$key" --pdf "$work/a.pdf" >/dev/null 2>"$work/err"
check "page A exit" 0 $?
check "page A stderr" "" "$(cat "$work/err")"
check "page A sheets" 1 "$(pages "$work/a.pdf")"
hash=$("$KDM" --data "$d" forms | awk 'NR==1 {print $NF}')
check "page A control number" 1 "$(text "$work/a.pdf" | tr -d ' \n' | grep -c "${hash:0:10}${hash:11:10}")"
"$KDM" --data "$d" print page-a "$key" --no-hash --pdf "$work/a2.pdf" >/dev/null 2>&1
check "page A without the control number" 0 "$(text "$work/a2.pdf" | tr -d ' \n' | grep -c "${hash:0:10}")"
"$KDM" --data "$d" print page-a --all --pdf "$work/all.pdf" >/dev/null 2>&1
check "page A of the submission" 1 "$(pages "$work/all.pdf")"
"$KDM" --data "$d" print page-b "$key" --pdf "$work/b.pdf" >/dev/null 2>&1
check "page B exit" 0 $?
check "page B sheets" 2 "$(pages "$work/b.pdf")"
"$KDM" --data "$d" print page-b "$key" --order name --pdf "$work/b2.pdf" >/dev/null 2>&1
check "page B by name" 2 "$(pages "$work/b2.pdf")"

# Page A of the submission without the control numbers.
"$KDM" --data "$d" print page-a --all --no-hash --pdf "$work/all2.pdf" >/dev/null 2>&1
check "page A of the submission without the control number" 0 "$(text "$work/all2.pdf" | tr -d ' \n' | grep -c "${hash:0:10}")"

# An obligor with an MBG: its identifier has a blank, and so has its key.
"$KDM" --data "$d" form --obligor 2 --type 01 --mode add >/dev/null 2>&1
key2=$("$KDM" --data "$d" forms | cut -c1-9 | grep -v "^$key")
check "key with a blank" 1 "$(printf '%s\n' "$key2" | grep -c ' ')"
"$KDM" --data "$d" print page-b "$key2" --pdf "$work/b3.pdf" >/dev/null 2>"$work/err"
check "page B of a key with a blank" 0 $?
check "its MBG in the heading" 1 "$(text "$work/b3.pdf" | tr -d ' ' | grep -m1 -c '1403971331020')"

file=$(ls "$d/izlaz"/F*.TXT | head -1)
"$KDM" --data "$d" print file-a "$file" --pdf "$work/fa.pdf" >/dev/null 2>&1
check "page A from the file" 1 "$(text "$work/fa.pdf" | tr -d ' \n' | grep -c "${hash:0:10}")"
"$KDM" --data "$d" print file-b "$file" --pdf "$work/fb.pdf" >/dev/null 2>&1
check "pages B from the file" 2 "$(pages "$work/fb.pdf")"

"$KDM" --data "$d" print obligors --pdf "$work/o.pdf" >/dev/null 2>&1
check "obligors" 1 "$(text "$work/o.pdf" | grep -c 'POPIS POSLODAVACA')"
"$KDM" --data "$d" print employees 2 --pdf "$work/e.pdf" >/dev/null 2>&1
check "employees" 1 "$(text "$work/e.pdf" | tr -d ' ' | grep -c '^OSIGURANICI$')"
# A municipality added last: first by name, last by number and in the file.
printf 'SIFRA,NAZIV,GRAD,POREZ,PRIREZ\n9993,AAA NOVA OPĆINA,N,10.00,0.00\n' >"$work/opc.csv"
"$KDM" --data "$d" table import TBOPCINE "$work/opc.csv" >/dev/null 2>&1
check "municipality added" 0 $?
for order in number file name; do
  "$KDM" --data "$d" print codes TBOPCINE --order $order --pdf "$work/m-$order.pdf" >/dev/null 2>&1
  check "municipalities by $order" 0 $?
done
first() { text "$1" | grep -m1 -E '^ *[0-9]+ +[0-9]{4} '; }
check "municipalities by name begin with the new one" 1 "$(first "$work/m-name.pdf" | grep -c 'AAA NOVA OPĆINA')"
check "municipalities by number do not" 0 "$(first "$work/m-number.pdf" | grep -c 'AAA NOVA')"
check "municipalities in the file's order do not" 0 "$(first "$work/m-file.pdf" | grep -c 'AAA NOVA')"
"$KDM" --data "$d" print codes tbstope --pdf "$work/r.pdf" >/dev/null 2>&1
check "rates" 1 "$(text "$work/r.pdf" | grep -m1 -c 'OBRAČUNSKI KEFICIJENTI')"
rm -f "$d/TEXTSIF.TXT"
"$KDM" --data "$d" print controls --pdf "$work/c.pdf" >/dev/null 2>&1
check "controls exit" 0 $?
check "controls export" "$(sqlite3 "$d/kdm.db" 'SELECT count(*) FROM VEZNATAB NOT INDEXED')" "$(wc -l <"$d/TEXTSIF.TXT")"
"$KDM" --data "$d" check "$file" >/dev/null 2>&1
"$KDM" --data "$d" print findings --pdf "$work/f.pdf" >/dev/null 2>&1
check "findings" 1 "$(text "$work/f.pdf" | grep -c 'IZVJEŠĆE O GREŠKAMA')"

# Refusals: a message, exit 1 (2 for a usage error), no file.
"$KDM" --data "$d" print page-a 999999901 --pdf "$work/x.pdf" >/dev/null 2>"$work/err"
check "unknown form exit" 1 $?
check "unknown form message" "Nema obrasca 9999 za firmu 999" "$(cat "$work/err")"
"$KDM" --data "$d" print employees 77 --pdf "$work/x.pdf" >/dev/null 2>"$work/err"
check "unknown obligor exit" 1 $?
"$KDM" --data "$d" print codes TBPOSLOD --pdf "$work/x.pdf" >/dev/null 2>&1
check "not a code table" 1 $?
"$KDM" --data "$d" print obligors --pdf "$work/nema/x.pdf" >/dev/null 2>"$work/err"
check "unwritable output exit" 1 $?
check "unwritable output message" 1 "$(grep -c 'Greška kod pisanja' "$work/err")"
printf 'nije obrazac\r\n' >"$work/junk.txt"
"$KDM" --data "$d" print file-b "$work/junk.txt" --pdf "$work/x.pdf" >/dev/null 2>"$work/err"
check "a file without a form exit" 1 $?
check "a file without a form message" "U datoteci $work/junk.txt nema obrasca (sloga tipa 3)" "$(cat "$work/err")"
sqlite3 "$d/kdm.db" 'DELETE FROM TBTMPDAT'
"$KDM" --data "$d" print page-a --all --pdf "$work/x.pdf" >/dev/null 2>&1
check "empty submission exit" 1 $?
check "no file left" "" "$(ls "$work" | grep -E '^x\.pdf|kdmtmp')"

finish
