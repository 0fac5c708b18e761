# Sourced by the benchmarks that time the player: the build to measure (first argument, default
# build/release) with its demo disc as the emulated drive's image, a virtual display with the
# virtual sound device (tools/xvfb-session), and readings of a process from /proc.
#   source "$(dirname "$0")/player_session.sh" "$@"
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build/release}
cue=$PWD/$build/demo/velora-demo.cue
seconds=20
ticks=$(getconf CLK_TCK)
source tools/xvfb-session
xs_start
export VELORA_DISC_IMAGES=$cue

# cpu_ticks PID: user + system time so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# ratio A B: A / B with two decimals, "-" when B is 0.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
