#!/usr/bin/env bash
# The README's shell commands, run in the order it gives them on a fresh
# copy of the source tree (what a clone holds), with the tools its own
# scripts/run.sh builds there. The commands are read from README.md itself:
# every line of an indented code block (a line ending in "\" joined to the
# next), and the commands in backquotes of the walkthrough's steps. Each
# section has a rule for where its commands run; a section with commands
# and no rule fails the test, so a new command cannot go untried.
#   readme_commands_test.sh SOURCE_DIR
source_dir="$(realpath "$1")"
source "$source_dir/tests/e2e/e2e_support.sh" /bin/true
unset QUILLMOR_COM1 QUILLMOR_DRIVE_A
# Builds share the machine with other tests.
export CMAKE_BUILD_PARALLEL_LEVEL=4

readme="$source_dir/README.md"
clone="$work_dir/clone"
mkdir -p "$clone"
# A fresh clone: the files git tracks (and new ones it would track); out of
# git, the tree without its build folders.
if files=$(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard 2>/dev/null |
    tr '\0' '\n'); then
    (cd "$source_dir" && while IFS= read -r file; do
        if [ -e "$file" ]; then cp --parents -t "$clone" "$file"; fi
    done <<<"$files")
else
    tar -C "$source_dir" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$clone" -xf -
fi
[ -x "$clone/scripts/run.sh" ] && [ -f "$clone/examples/SEGMENT.SRC" ] ||
    fail "the copy of the source tree is incomplete"

# "SECTION<TAB>COMMAND" for each command, in the README's order.
readme_commands() {
    awk '
        function flush() { if (pending != "") { print section "\t" pending; pending = "" } }
        /^#+ / { flush(); section = $0; sub(/^#+ /, "", section); in_code = 0; blank = 0; next }
        /^$/ { blank = 1; next }
        /^    / && (blank || in_code) {
            line = $0; sub(/^ +/, "", line); in_code = 1; blank = 0
            if (pending != "") { pending = pending " " line } else if (line !~ /^#/) { pending = line }
            if (pending ~ /\\$/) { sub(/ *\\$/, "", pending) } else { flush() }
            next
        }
        { in_code = 0; blank = 0 }
        section ~ /^A first hour/ {
            text = $0
            while (match(text, /`(cd |\.\.\/scripts\/run\.sh)[^`]*`/)) {
                print section "\t" substr(text, RSTART + 1, RLENGTH - 2)
                text = substr(text, RSTART + RLENGTH)
            }
        }' "$readme"
}

# Starts a command in tmux (80 x 25) in a directory, like a user at a terminal.
start_in_terminal() {
    local dir="$1" command="$2"
    rm -f "$work_dir/.exit_status"
    tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 25 \
        "cd '$dir' && TERM=xterm-256color $command; echo \$? > '$work_dir/.exit_status'; sleep 30"
}

# Like wait_for, with a limit of 30 s (the execution script on a loaded machine).
wait_long() { wait_for "$1" 600; }

# Waits until the main menu stands on the screen with its prompt.
wait_for_menu() { wait_for "[O] OTHERS"; wait_for ">:"; }

# How many register lines the unit has shown.
register_lines() { screen_text | grep -c '^\[P\]=' || true; }

# Ctrl-B, and the wait until the unit has shown its registers once more and
# its prompt below them on the last row.
stop_the_unit() {
    local before last
    before=$(register_lines)
    send C-b
    for _ in $(seq 1 400); do
        last=$(screen_text | awk 'NF { row = $0 } END { print row }' | sed 's/ *$//')
        [ "$(register_lines)" -gt "$before" ] && [ "$last" = ":" ] && break
        sleep 0.05
    done
    [ "$last" = ":" ] || fail "Ctrl-B: no registers and prompt"
    sleep 0.3
}

# Leaves the unit's terminal as step 9 says, then QUIT.
leave_terminal_and_quit() {
    stop_the_unit
    send Escape
    wait_for_menu
    send q
    wait_for_exit 0
    end_session
}

building="building quillmor quillmor-asm quillmor-unit quillmor-dis in $clone/build"
version=$(sed -nE 's/.*quillmor_version = "([^"]+)".*/\1/p' "$source_dir/src/base/version.h")

# The run command, on the fresh copy: the first start builds the four
# commands with one line saying so; a second start is quiet. --version
# answers without the terminal, so its output can be read.
run_setup_command() {
    local dir="$1" command="$2"
    case "$command" in
    scripts/run.sh)
        (cd "$dir" && scripts/run.sh --version) >"$work_dir/out" 2>"$work_dir/err" ||
            fail "first start: $(cat "$work_dir/err")"
        [ "$(cat "$work_dir/err")" = "$building" ] || fail "first start said: $(cat "$work_dir/err")"
        [ "$(cat "$work_dir/out")" = "quillmor $version" ] || fail "first start: $(cat "$work_dir/out")"
        for tool in quillmor quillmor-asm quillmor-unit quillmor-dis; do
            [ -x "$clone/build/$tool" ] || fail "the run command did not build $tool"
        done
        local started=$(date +%s%N)
        (cd "$dir" && scripts/run.sh --version) >"$work_dir/out" 2>"$work_dir/err"
        echo "second start of the run command: $((($(date +%s%N) - started) / 1000000)) ms"
        [ ! -s "$work_dir/err" ] || fail "second start said: $(cat "$work_dir/err")"
        start_in_terminal "$dir" "$command"
        wait_for_menu
        send q
        wait_for_exit 0
        end_session
        ;;
    scripts/test.sh)
        # It is the command that runs this test.
        [ -x "$dir/$command" ] || fail "$command is not there"
        ;;
    *) fail "no rule for the set-up command: $command" ;;
    esac
}

# The walkthrough, where `cd DIR && ...` moves on to DIR.
examples_dir="$clone"
run_first_hour_command() {
    local command="$2"
    if [[ "$command" == "cd "*" && "* ]]; then
        local target="${command#cd }"
        target="${target%% && *}"
        examples_dir="$examples_dir/$target"
        command="${command#* && }"
    fi
    case "$command" in
    ../scripts/run.sh)
        # Steps 2 to 9: LOAD, ASSEMBLE, EXEC; once a key has gone to the
        # unit ESC goes to it too, and Ctrl-B, then ESC, leaves.
        start_in_terminal "$examples_dir" "$command"
        wait_for_menu
        send L S E G M E N T Enter
        wait_for " SEGMENT.SRC LOADED"
        send A
        wait_for " TOTAL ERRORS 0"
        send X
        wait_long "RUNNING FROM 080"
        stop_the_unit
        send H
        wait_for "UPLOAD MEMORY AS S1 RECORDS"
        sleep 0.3
        send Escape
        sleep 1
        local screen_now
        screen_now=$(screen_text)
        ! grep -q "OTHERS" <<<"$(tail -6 <<<"$screen_now")" ||
            fail "ESC after a key to the unit left the terminal:"$'\n'"$screen_now"
        leave_terminal_and_quit
        ;;
    "../scripts/run.sh "*)
        # The batch run: the unit runs the program; Ctrl-B stops it, ESC and Q leave.
        start_in_terminal "$examples_dir" "$command"
        wait_long "RUNNING FROM 080"
        leave_terminal_and_quit
        ;;
    ../build/*)
        (cd "$examples_dir" && bash -c "$command") </dev/null >"$work_dir/out" 2>&1 ||
            fail "$command failed: $(cat "$work_dir/out")"
        # The README quotes a line of the trace: it is one the unit prints.
        if [[ "$command" == *"--trace"* ]]; then
            local quoted
            quoted=$(grep -oE '\(`[0-9A-F]{4}  [^`]+`\)' "$readme" | sed -n '1s/^(`//; 1s/`)$//p')
            [ -n "$quoted" ] || fail "the README quotes no trace line"
            grep -qxF -- "$quoted" "$work_dir/out" || fail "the trace holds no line '$quoted'"
        fi
        ;;
    *) fail "no rule for the walkthrough's command: $command" ;;
    esac
}

# The record recipes, in a folder of their own with a binary image and an
# ELF file of it. Each file a recipe writes is either one that a later
# recipe reads or a record file that LOAD takes by its name and that the
# translation reads.
records_dir="$clone/records"
run_records_command() {
    local command="$2" index="$3"
    if [ ! -d "$records_dir" ]; then
        mkdir -p "$records_dir"
        printf '\x9d\xa6\x01\x00\x20\xfe' >"$records_dir/prog.bin"
        objcopy -I binary -O elf32-little --change-section-address .data=0x100 \
            "$records_dir/prog.bin" "$records_dir/prog.elf"
    fi
    touch "$work_dir/before" && sleep 0.01
    (cd "$records_dir" && bash -c "$command") </dev/null >"$work_dir/out" 2>&1 ||
        fail "$command failed: $(cat "$work_dir/out")"
    local later="" k file name kind written=0
    for ((k = index + 1; k < ${#commands[@]}; ++k)); do
        [ "${commands[k]%%$'\t'*}" = "${commands[index]%%$'\t'*}" ] && later+=" ${commands[k]#*$'\t'} "
    done
    while IFS= read -r file; do
        written=1
        name=$(basename "$file")
        [[ "$later" == *" $name "* ]] && continue
        [[ "$name" =~ ^[A-Z0-9]{1,8}\.SRC$ ]] || fail "$command: $name is no name LOAD takes"
        name="${name%.SRC}"
        kind=S
        [ "$(head -c 1 "$file")" = ":" ] && kind=I
        start_in_terminal "$records_dir" "'$clone/build/quillmor'"
        wait_for_menu
        send L
        send "$name" Enter
        wait_for " $name.SRC LOADED"
        send O O "$kind"
        wait_for " TRANSLATION OK"
        send q
        wait_for_exit 0
        end_session
    done < <(find "$records_dir" -type f -newer "$work_dir/before")
    [ "$written" = 1 ] || fail "$command wrote no file"
}

# Testing firmware without hardware: in examples/ after `cd examples`, each
# command succeeds (make check, the runs with their expectations, the dump
# and the profile they write), and sigrok-cli decodes the serial example's
# dump into the text it sends.
firmware_dir="$clone"
run_firmware_command() {
    local command="$2"
    case "$command" in
    "cd "*) firmware_dir="$firmware_dir/${command#cd }" ;;
    "make check" | ../build/quillmor-unit*)
        (cd "$firmware_dir" && bash -c "$command") </dev/null >"$work_dir/out" 2>&1 ||
            fail "$command failed: $(cat "$work_dir/out")"
        ;;
    "sigrok-cli "*)
        (cd "$firmware_dir" && bash -c "$command") </dev/null >"$work_dir/out" 2>&1 ||
            fail "$command failed: $(cat "$work_dir/out")"
        [ "$(grep -o '[0-9A-F][0-9A-F]$' "$work_dir/out" | tr -d '\n')" = 4F4B0D0A ] ||
            fail "$command did not decode OK CR LF: $(cat "$work_dir/out")"
        ;;
    *) fail "no rule for the firmware testing command: $command" ;;
    esac
    for written in $(grep -oE -- '--(vcd|profile) [^ ]+' <<<"$command" | cut -d' ' -f2); do
        [ -s "$firmware_dir/$written" ] || fail "$command wrote no $written"
    done
}

# Bringing old firmware in: in examples/ after `cd examples`, each command
# succeeds; each source quillmor-dis writes LOADs in the program and
# assembles there with " TOTAL ERRORS 0".
old_firmware_dir="$clone"
run_old_firmware_command() {
    local command="$2"
    case "$command" in
    "cd "*) old_firmware_dir="$old_firmware_dir/${command#cd }" ;;
    ../build/quillmor-* | "printf "* | "sed "*)
        (cd "$old_firmware_dir" && bash -c "$command") </dev/null >"$work_dir/out" 2>&1 ||
            fail "$command failed: $(cat "$work_dir/out")"
        ;;
    *) fail "no rule for the old firmware command: $command" ;;
    esac
    if [[ "$command" == ../build/quillmor-dis*" -o "* ]]; then
        local name="${command##* -o }"
        name="${name%% *}"
        start_in_terminal "$old_firmware_dir" "'$clone/build/quillmor'"
        wait_for_menu
        send L
        send "${name%.SRC}" Enter
        wait_for " $name LOADED"
        send A
        wait_for " TOTAL ERRORS 0"
        send q
        wait_for_exit 0
        end_session
    fi
}

# Installing: at the top of the copy, with a home of its own for ~/.local.
home="$work_dir/home"
mkdir -p "$home"
run_installing_command() {
    local command="$2"
    case "$command" in
    "sudo apt install "*)
        # Not run (it changes the machine); the package it names is there.
        local named
        mapfile -t named < <(cd "$clone" && bash -c "ls -d ${command#sudo apt install }" 2>/dev/null)
        [ ${#named[@]} = 1 ] && [ -f "$clone/${named[0]}" ] || fail "$command: no such package"
        dpkg-deb -I "$clone/${named[0]}" >/dev/null || fail "$command: not a package"
        ;;
    *)
        (cd "$clone" && HOME="$home" bash -c "$command") </dev/null >"$work_dir/out" 2>&1 ||
            fail "$command failed: $(tail -20 "$work_dir/out")"
        if [[ "$command" == "cmake --install "* ]]; then
            "$home/.local/bin/quillmor-asm" --version >/dev/null ||
                fail "$command: no quillmor-asm in ~/.local/bin"
        fi
        ;;
    esac
}

mapfile -t commands < <(readme_commands)
for index in "${!commands[@]}"; do
    section="${commands[index]%%$'\t'*}"
    command="${commands[index]#*$'\t'}"
    echo "[$section] $command"
    case "$section" in
    "Set-up on a fresh machine") run_setup_command "$clone" "$command" ;;
    "A first hour"*) run_first_hour_command "$clone" "$command" ;;
    "Record files from other tools") run_records_command "$clone" "$command" "$index" ;;
    "Testing firmware without hardware") run_firmware_command "$clone" "$command" ;;
    "Bringing old firmware in") run_old_firmware_command "$clone" "$command" ;;
    Installing) run_installing_command "$clone" "$command" ;;
    *) fail "the section '$section' has a command and no rule here: $command" ;;
    esac
done
[ ${#commands[@]} -gt 10 ] || fail "only ${#commands[@]} commands found in README.md"
echo "ok"
