# Sourced by the scripts: one-line messages on what a script does and why it stopped.
# Set message_prefix to the script's name before use.
say() { echo "${message_prefix:-kv}: $*"; }
fail() {
    echo "${message_prefix:-kv}: $*" >&2
    exit 1
}
# A failing command that no `|| fail "..."` answers ends the script (set -e) with a line naming it, never
# silently; -E carries this into functions and subshells.
set -E
trap 'fail "stopped unexpectedly at line $LINENO: $BASH_COMMAND"' ERR
