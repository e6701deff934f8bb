#!/usr/bin/env bash
# kdm export, import and takeover: in-process copies that a folder name
# cannot turn into a command, and failures that leave the old data.
set -u
source "$(dirname "$0")/check_lib.sh"
export KDM_TODAY=2005-06-15

count() { sqlite3 "$1/kdm.db" "SELECT count(*) FROM $2 NOT INDEXED"; }

d="$work/data"
"$KDM" --data "$d" init >/dev/null
printf 'REDBROJ,NAZIV,ADRESA,KONTAKT,VRSTOBVEZNIKA,MB01,MB02,JMBG\n1,Poduzeće d.o.o.,Ilica 1,Ana,01,12345679,0000,0000000000000\n2,Obrt Šimić,Split,Ivo,02,00000000,0000,1234567890125\n' >"$work/ob.csv"
"$KDM" --data "$d" obligor save "$work/ob.csv" >/dev/null
printf 'slog\r\n' >"$d/TBVALTA.TXT"

# A folder name that a shell would run.
x="$work/izvoz; touch \$HOME/pwned \$(touch $work/pwned2) \`touch $work/pwned3\` 'č'"
(cd "$work" && "$KDM" --data "$d" export "$x" >"$work/out" 2>"$work/err")
check "export exit" 0 $?
check "export message" "Export je završen. Provjerite" "$(cat "$work/err")"
check "export copied the store" 2 "$(count "$x" TBPOSLOD)"
check "export copied the text files" "slog" "$(tr -d '\r' <"$x/TBVALTA.TXT")"
check "nothing was run" "" "$(ls "$work" | grep pwned)"

# Import: refused without a terminal and without --yes, from a folder
# without a store, and when it fails midway; then done.
printf '3,Treća d.o.o.,Zagreb,Eva,01,31234569,0000,0000000000000\n' | cat <(head -1 "$work/ob.csv") - >"$work/ob3.csv"
"$KDM" --data "$d" obligor save "$work/ob3.csv" >/dev/null
"$KDM" --data "$d" import "$x" </dev/null >"$work/out" 2>"$work/err"
check "import without --yes and no terminal exit" 1 $?
check "import without --yes and no terminal" "Da li želite postojeće podatke zamijeniti ? Bez terminala odgovorite opcijom --yes." "$(cat "$work/err")"
mkdir "$work/prazno"
"$KDM" --data "$d" import "$work/prazno" --yes >"$work/out" 2>"$work/err"
check "import from a folder without a store exit" 1 $?
check "import from a folder without a store" "Greška. Pogrešan pretinac!" "$(cat "$work/err")"
KDM_FAULT=import.store:nospace "$KDM" --data "$d" import "$x" --yes >"$work/out" 2>"$work/err"
check "failed import exit" 1 $?
check "failed import message" "Greška kod importa podataka !" "$(tail -1 "$work/err")"
check "failed import keeps the data" 3 "$(count "$d" TBPOSLOD)"
check "failed import leaves no temporary" "" "$(ls "$d" | grep kdmtmp)"
KDM_FAULT=import.store "$KDM" --data "$d" import "$x" --yes >/dev/null 2>&1
check "killed import" 70 $?
check "killed import keeps the data" 3 "$(count "$d" TBPOSLOD)"
# The store replaced, but no text file could be put in place: named, each
# keeps its old content, and the old store stays beside.
printf 'staro\r\n' >"$d/TBVALTA.TXT"
KDM_FAULT=import.texts:nospace "$KDM" --data "$d" import "$x" --yes >"$work/out" 2>"$work/err"
check "import without its text files exit" 1 $?
check "import without its text files message" "Greška kod importa podataka !" "$(tail -1 "$work/err")"
said='^Baza podataka je zamijenjena, ali datoteke TBVALTA.TXT nisu prenesene (.*); prijašnja baza je u kdm-prije-importa.db$'
check "import without its text files names them" 1 "$(grep -c "$said" "$work/out")"
check "import without its text files: the store replaced" 2 "$(count "$d" TBPOSLOD)"
check "import without its text files: the text file as it was" "staro" "$(tr -d '\r' <"$d/TBVALTA.TXT")"
kept=$(sqlite3 "$d/kdm-prije-importa.db" 'SELECT count(*) FROM TBPOSLOD')
check "import without its text files: the old store kept" 3 "$kept"
check "import without its text files leaves no temporary" "" "$(ls "$d" | grep kdmtmp)"
"$KDM" --data "$d" import "$x" --yes >"$work/out" 2>"$work/err"
check "import exit" 0 $?
check "import message" "Podaci su importirani !" "$(cat "$work/err")"
check "imported data" 2 "$(count "$d" TBPOSLOD)"
check "imported text file" "slog" "$(tr -d '\r' <"$d/TBVALTA.TXT")"
check "import success drops the old store" "" "$(ls "$d" | grep prije-importa)"
"$KDM" --data "$d" db check >/dev/null 2>&1
check "imported store checks out" 0 $?

# Take-over of the previous year: twice, a failure, and a year without employees.
last="$work/obrazac 2004"
"$KDM" --data "$last" init >/dev/null
"$KDM" --data "$last" obligor save "$work/ob3.csv" >/dev/null
printf 'REDBROJ,JMBG,PREZIME,OPCINA,VRSTAUPLA,CLANDN,OSNOVA1,GODOBRA,MJEOBRA,ODDANA,DODANA,IZNOS7,IZNOS8,IZNOS11\n3,0101980000002,Anić Ana,1333,01,D,11,2005,5,1,31,1500.00,1000.00,1000.00\n3,0101980000010,Babić Ivo,1333,01,N,12,2005,5,1,31,800.00,800.00,600.00\n' >"$work/emp.csv"
"$KDM" --data "$last" employee save "$work/emp.csv" >/dev/null
"$KDM" --data "$d" takeover "$last" >"$work/out" 2>"$work/err"
check "takeover exit" 0 $?
check "takeover counts" "Procitano:2 upisano:2" "$(cat "$work/err")"
check "takeover replaced the register" "3" "$(sqlite3 "$d/kdm.db" 'SELECT group_concat(REDBROJ) FROM TBPOSLOD')"
check "takeover cleared the rows" "0 0 1 31 0" "$(sqlite3 -separator ' ' "$d/kdm.db" 'SELECT DISTINCT GODOBRA, MJEOBRA, ODDANA, DODANA, IZNOS7 FROM TBZAPOSL')"
"$KDM" --data "$d" takeover "$last" >/dev/null 2>&1
check "second takeover adds again" 4 "$(count "$d" TBZAPOSL)"
KDM_FAULT=takeover.commit:nospace "$KDM" --data "$d" takeover "$last" >/dev/null 2>&1
check "failed takeover exit" 1 $?
check "failed takeover changes nothing" 4 "$(count "$d" TBZAPOSL)"
none="$work/bez zaposlenih"
"$KDM" --data "$none" init >/dev/null
"$KDM" --data "$none" obligor save "$work/ob.csv" >/dev/null
"$KDM" --data "$d" takeover "$none" >"$work/out" 2>"$work/err"
check "takeover without employees exit" 0 $?
check "takeover without employees says so" "Preuzeto je 2 obveznika; u $none nema zaposlenih, pa nijedan nije preuzet." "$(cat "$work/out")"
check "takeover without employees: no message" "" "$(cat "$work/err")"
check "takeover without employees: register replaced" 2 "$(count "$d" TBPOSLOD)"

finish
