#!/usr/bin/env bash
# The tray button opens the emulated drive's tray: the labels show what a player without any
# drive shows ("00/00", "00:00"); a second press closes it, the disc is found again and the
# labels are those of the stopped disc once more.
#   tray_button.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start

# A run without drives (this assumes the machine has no CD drive of its own): its message
# that there is no drive comes before the main window and takes Return.
xs_settings_tips_off
VELORA_DISC_IMAGES='' xs_start_player "$velora"
has_window() { xs_player_windows | xs_first >/dev/null; }
xs_wait_for 60 has_window || fail "no window without drives"
xs_window VELORA 1 >/dev/null || xs_keys Return
wid=$(xs_main_window) || fail "no VELORA window without drives"
xs_wait_for 60 xs_labels_settled "$wid" || fail "the labels did not settle"
cp "$XS_WORK/labels-settled.png" "$XS_WORK/no-drive.png"
kill "$XS_PLAYER_PID"
wait "$XS_PLAYER_PID" 2>/dev/null || true

start_stopped
cp "$XS_WORK/labels-settled.png" "$XS_WORK/stopped.png"
xs_same_image "$XS_WORK/stopped.png" "$XS_WORK/no-drive.png" && fail "the disc shows as no drive"
xs_press "$wid" tray
xs_wait_for 30 xs_labels_like "$wid" "$XS_WORK/no-drive.png" || fail "the tray did not open"
xs_press "$wid" tray
xs_wait_for 60 xs_labels_like "$wid" "$XS_WORK/stopped.png" || fail "the disc did not come back"
echo "PASS: tray open shows no disc, closed the disc again"
