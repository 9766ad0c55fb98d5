#!/usr/bin/env bash
# 3. The creation form in a shared directory (sticky, 1777), typed into through a terminal:
# a NODE2.CFG link that the hostile user planted is not followed, the SysOp's form ends with
# 75 and its report, and the file the link names stays as it was; the SysOp's own link is
# followed, and the file it names receives the configuration, which only its owner may write
# whatever the umask.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"
# shellcheck source=../tty/lib.sh
source "$(dirname "$0")/../tty/lib.sh" "$program"
# The terminal helpers test each step themselves.
set +e +o pipefail

configs=$(shared_dir configs 1777)
secret="$home/secret.txt"

prompt_alone() {
    tty_screen | grep -x '\$' >/dev/null
}

# Fills in the form as the SysOp in the shared directory: the name typed, every setting left
# empty, and N to finish.
fill_form() {  # name
    tty_fresh_server "shared-form-$1"
    tty_begin
    tty_run "(umask ${form_umask:-022} && cd '$configs' && setpriv --reuid=$sysop_uid --regid=$bbs_group --clear-groups -- '$program' /C)"
    tty_wait_for 'Path\Name .CFG file...:'
    tty_type "$1"
    tty_wait_for "Path\\Name .CFG file...:$1_"
    local field
    for field in 'Activity Log Path\file:' 'BBS Name' "SysOp's Full Name" 'Output Path\filename..:' \
        'Show locals? (Y/N)....:' 'Make Changes? (Y/N)....:'; do
        tty_press Enter
        tty_wait_for "$field"
    done
    tty_press Enter
    # The shell's prompt alone on a row: the form has ended.
    wait_until "$tty_patience" prompt_alone || tty_fail "the form did not end"
    tty_run_and_wait 'echo $? >exit'
    form_status=$(cat "$tty_dir/exit")
}

printf 'keep me\r\n' >"$secret"
give "$sysop_uid" 0600 "$secret"
as_hostile ln -s "$secret" "$configs/NODE2.CFG"
home_before=$(state_of "$home")
configs_before=$(state_of "$configs")
fill_form NODE2
[ "$form_status" = 75 ] || tty_fail "the hostile user's link: exit status $form_status, wanted 75"
tty_screen | grep -F 'The following error has occured!  75' >/dev/null || tty_fail "no report of 75"
tty_screen | grep -F 'PATH / FILE ACCESS ERROR!' >/dev/null || tty_fail "no message of 75"
[ "$(state_of "$home")" = "$home_before" ] || tty_fail "the SysOp's files changed"
[ "$(state_of "$configs")" = "$configs_before" ] || tty_fail "the shared directory changed"

as_sysop ln -s "$home/node3.cfg" "$configs/NODE3.CFG"
# A umask that would let everyone write it: the new configuration file is its owner's to write.
form_umask=000 fill_form NODE3
[ "$form_status" = 0 ] || tty_fail "the SysOp's own link: exit status $form_status"
[ "$(cat "$home/node3.cfg")" = $'\r\n\r\n\r\n\r\n\r' ] || tty_fail "the SysOp's own link: $(od -c "$home/node3.cfg")"
[ -L "$configs/NODE3.CFG" ] || tty_fail "the SysOp's own link is gone"
[ -z "$(temporaries_in "$configs")$(temporaries_in "$home")" ] || tty_fail "temporaries left"
[ "$(stat -c %u "$home/node3.cfg")" = "$sysop_uid" ] || tty_fail "the new file is not the SysOp's"
[ "$(stat -c %a "$home/node3.cfg")" = 644 ] || tty_fail "the new file's mode is $(stat -c %a "$home/node3.cfg"), wanted 644"
echo "PASS: the form follows only the SysOp's own links in a shared directory"
