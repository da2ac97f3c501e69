#!/usr/bin/env bash
# inisetting.sh FILE SECTION KEY          prints the value (nothing when the file, section or key is missing)
# inisetting.sh FILE SECTION KEY VALUE    writes it, keeping every other line and the file's line ends
# Sections and keys match in any case, as the programs read them.
set -euo pipefail
source "$(dirname "$0")/messages.sh"
message_prefix=inisetting
export LC_ALL=C
[ $# -eq 3 ] || [ $# -eq 4 ] || fail "usage: inisetting.sh FILE SECTION KEY [VALUE]"
file=$1 section=$2 key=$3
if [ $# -eq 3 ]; then
    [ -f "$file" ] || exit 0
    awk -v section="$section" -v key="$key" '
        { sub(/\r$/, "") }
        /^[ \t]*\[/ { name = $0; gsub(/^[ \t]*\[|\][ \t]*$/, "", name); inside = tolower(name) == tolower(section); next }
        inside && index($0, "=") {
            name = substr($0, 1, index($0, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", name)
            if (tolower(name) == tolower(key)) {
                value = substr($0, index($0, "=") + 1); gsub(/^[ \t]+|[ \t]+$/, "", value); print value; exit
            }
        }' "$file"
    exit 0
fi
value=$4
[ -f "$file" ] || : >"$file"
temp=$(mktemp "$file.XXXXXX")
trap 'rm -f "$temp"' EXIT
awk -v section="$section" -v key="$key" -v value="$value" '
    NR == 1 { eol = /\r$/ ? "\r" : "" }
    function put() { if (!written) print key "=" value eol; written = 1 }
    {
        line = $0; sub(/\r$/, "", line)
        if (line ~ /^[ \t]*\[/) {
            if (inside) put()
            name = line; gsub(/^[ \t]*\[|\][ \t]*$/, "", name); inside = tolower(name) == tolower(section)
            if (inside) seen = 1
            print; next
        }
        if (inside && index(line, "=")) {
            name = substr(line, 1, index(line, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", name)
            if (tolower(name) == tolower(key)) { put(); next }
        }
        print
    }
    END {
        if (inside) put()
        if (!seen) { if (NR) print eol; print "[" section "]" eol; put() }
    }' "$file" >"$temp"
cat "$temp" >"$file"
