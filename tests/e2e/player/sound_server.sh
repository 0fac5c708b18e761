#!/usr/bin/env bash
# The player with no device named plays through the desktop's sound server (a private PipeWire
# with pipewire-pulse): the stream names the player and the role "music"; while stopped the
# player has no stream playing and the sink idles. The server killed while playing and started 2 s later:
# a notice says so at once and the player goes on by itself, the capture resumes within 5 s of
# the restart and continues the disc where the sound stopped; PlaybackStatus stays "Playing"
# through it and is "Stopped" after Stop. Stop also answers while the server is gone.
#   sound_server.sh VELORA IMAGE.cue
source "$(dirname "$0")/private_bus.sh" "$@"
source "$(dirname "$0")/xsession.sh" "$@"
source "$(dirname "$0")/../support/sound_server.sh"
here=$(dirname "$0")/..
ss_start
xs_start
trap 'xs_cleanup; ss_cleanup' EXIT
export DBUS_SESSION_BUS_ADDRESS=$bus
unset VELORA_AUDIO_DEVICE VELORA_AUDIO_CAPTURE
export "${SS_PLAYER_ENV[@]}"
second=176400
idle() { case "$(ss_sink_state)" in IDLE | SUSPENDED) return 0 ;; *) return 1 ;; esac; }
# No stream of the player plays: none at all, or one corked.
resting() { ! ss_pactl list sink-inputs | grep -q "Corked: no"; }
sound_bytes() { tr -d '\0' <"$1" | wc -c; }
has_sound() { [ "$(sound_bytes "$1")" -ge "$2" ]; }

start_stopped
xs_wait_for 10 resting || fail "a stream of the player plays while it is stopped"
xs_wait_for 15 idle || fail "the sink is $(ss_sink_state) while the player is stopped"

xs_press "$wid" play
xs_wait_for 10 has_sound "$SS_CAPTURE" $((2 * second)) || fail "no sound reached the sink"
[ "$(ss_stream_property application.name)" = Velora ] || fail "the stream does not name Velora"
[ "$(ss_stream_property media.role)" = music ] || fail "the stream's role is not music"
first=$SS_CAPTURE

ss_kill
xs_window Velora 10 >/dev/null || fail "no notice that the sound stopped"
grep -q "plays on by itself" "$XS_WORK/player.out" || fail "the notice does not say it goes on"
is status Playing || fail "PlaybackStatus is $(ctl status) while the server is gone"
# The outage the user sees: the server is back after 2 s.
sleep 2
ss_restart
restarted=$(date +%s%N)
xs_wait_for 5 has_sound "$SS_CAPTURE" 4 || fail "no sound within 5 s of the restart"
echo "restart to sound: $((($(date +%s%N) - restarted) / 1000000)) ms"
xs_wait_for 10 has_sound "$SS_CAPTURE" $((2 * second)) || fail "the sound stopped again"
notice_gone() { ! xs_window Velora 1 >/dev/null; }
xs_wait_for 10 notice_gone || fail "the notice stayed after the sound came back"
is status Playing || fail "PlaybackStatus is $(ctl status) after the restart"

xs_press "$wid" play
xs_wait_for 10 is status Stopped || fail "PlaybackStatus is $(ctl status) after Stop"
xs_wait_for 10 resting || fail "the player's stream still plays after Stop"
xs_wait_for 15 idle || fail "the sink is $(ss_sink_state) after Stop"

read -r a0 a1 < <(python3 "$here/support/disc_stretch.py" "$bin" "$first") || fail "before the gap"
read -r b0 b1 < <(python3 "$here/support/disc_stretch.py" "$bin" "$SS_CAPTURE") || fail "after the gap"
[ "$a0" -eq 0 ] || fail "the sound before the gap starts at byte $a0 of the disc, not 0"
[ "$b0" -le "$a1" ] || fail "frames lost: the sound stopped at byte $a1, went on at $b0"
[ $((a1 - b0)) -le "$second" ] || fail "the sound went on at byte $b0, long before $a1"

# Once more, and Stop while the server is gone: the player does not wait for it.
heard=$(sound_bytes "$SS_CAPTURE")
xs_press "$wid" play
xs_wait_for 10 has_sound "$SS_CAPTURE" $((heard + second)) || fail "Play gave no sound"
ss_kill
told_twice() { [ "$(grep -c "plays on by itself" "$XS_WORK/player.out")" -ge 2 ]; }
xs_wait_for 10 told_twice || fail "no notice of the second outage"
xs_press "$wid" play
xs_wait_for 5 is status Stopped || fail "PlaybackStatus is $(ctl status) after Stop"
# A player still inside the stop keeps the user's clicks for later: Play plays again only once
# the stop is done.
xs_press "$wid" play
xs_wait_for 5 is status Playing || fail "the player did not answer after Stop without the server"
echo "PASS: the sound stopped at byte $a1 and went on at byte $b0 ($(((a1 - b0) / 4)) frames" \
  "heard twice), to byte $b1; stopped, the sink idled; Stop answers without the server"
