# Sourced by the scripts: one-line messages on what a script does and why it stopped.
# Set message_prefix to the script's name before use.
say() { echo "${message_prefix:-kv}: $*"; }
fail() {
    echo "${message_prefix:-kv}: $*" >&2
    exit 1
}
