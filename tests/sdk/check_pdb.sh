#!/bin/sh
# A Windows module ships its debug information as MODULE.pdb beside it, as
# Visual Studio and WinDbg read it: the PDB holds the debug information of
# the module, SOURCE (a path below the source tree) among its lines; the
# module holds no DWARF, and its debug directory names the PDB by its file
# name alone, with the PDB's own GUID and age, which debuggers match:
# check_pdb.sh PDBUTIL READOBJ MODULE SOURCE
set -eu
pdbutil=$1
readobj=$2
module=$3
source=$4
pdb=${module%.*}.pdb
fail() {
    echo "$*"
    exit 1
}
[ -f "$module" ] || fail "$module is not installed"
[ -f "$pdb" ] || fail "$pdb is not installed"
[ ! -e "$module.debug" ] || fail "$module.debug is installed beside its PDB"
! "$readobj" --sections "$module" | grep -q 'Name: \.debug_' || fail "$module holds DWARF debug information"

summary=$("$pdbutil" dump --summary "$pdb") || fail "llvm-pdbutil cannot read $pdb"
printf '%s\n' "$summary" | grep -qx ' *Has Debug Info: true' || fail "$pdb holds no debug information"
"$pdbutil" dump --files "$pdb" | grep -q "/$source\$" || fail "$pdb has no lines of $source"

directory=$("$readobj" --coff-debug-directory "$module")
name=$(printf '%s\n' "$directory" | sed -n 's/^ *PDBFileName: //p')
[ "$name" = "$(basename "$pdb")" ] || fail "$module names its PDB '$name', not $(basename "$pdb")"
# The directory's bytes (05 CC 32 9D 12 04 71 FA 4C ...) are the GUID
# {9D32CC05-0412-FA71-4C...}: its first three fields little-endian.
guid=$(printf '%s\n' "$directory" | sed -n 's/^ *PDBGUID: (\(.*\))$/\1/p' | awk 'NF == 16 {
    printf "{%s%s%s%s-%s%s-%s%s-%s%s-%s%s%s%s%s%s}\n", $4, $3, $2, $1, $6, $5, $8, $7, $9, $10, $11, $12, $13, $14, $15, $16
}')
[ -n "$guid" ] || fail "$module has no PDB GUID in its debug directory"
age=$(printf '%s\n' "$directory" | sed -n 's/^ *PDBAge: //p')
printf '%s\n' "$summary" | grep -qxF "  GUID: $guid" || fail "$module names the PDB $guid, not $pdb"
printf '%s\n' "$summary" | grep -qx " *Age: $age" || fail "$module names the PDB's age $age, not $pdb's"
echo "$(basename "$module"): $(basename "$pdb") ok"
