#!/usr/bin/env bash
# Screenshots of the windows under Xvfb, each in a Wine virtual desktop so that the frame
# shows. Writes PNG files into docs/screenshots/.
# Usage: scripts/screenshots.sh [build folder of the windows preset]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/windows}"
out=docs/screenshots
mkdir -p "$out"
source scripts/wine-env.sh
karvelo_wine_start
trap karvelo_wine_stop EXIT

shot() {  # name seconds-to-wait command...
    local name=$1 wait=$2
    shift 2
    KARVELO_SHOW_SECONDS=$((wait + 4)) wine explorer /desktop=KarveloShot,1024x768 "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$wait"
    import -window root "$out/$name.png"
    wait "$pid" || true
    echo "wrote $out/$name.png"
}

shot main-window 6 "$build/viewer/app/main_window_wintest.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='*ShowForScreenshot*'
shot search-dialog 7 "$build/viewer/app/viewer_gui_wintest.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='*SearchDialogForScreenshot*'
shot alarm-texts 6 "$build/viewer/app/viewer_gui_wintest.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='*AlarmTextsForScreenshot*'
shot statistics-window 7 "$build/viewer/app/statistics_wintest.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='*StatisticsForScreenshot*'
shot compare-window 8 "$build/viewer/app/compare_wintest.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='*CompareForScreenshot*'
shot go-to 7 "$build/viewer/app/conveniences_wintest.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='*GoToForScreenshot*'
shot hits-only-view 6 "$build/viewer/app/statistics_wintest.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='*HitsOnlyForScreenshot*'
shot about-window 7 "$build/viewer/app/info_windows_wintest.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='*AboutForScreenshot*'
shot copyright-window 8 "$build/viewer/app/info_windows_wintest.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='*CopyrightForScreenshot*'
shot change-log 7 "$build/viewer/app/info_windows_wintest.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='*ChangeLogForScreenshot*'
shot print-preview 8 "$build/viewer/app/print_wintest.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='*PreviewForScreenshot*'
shot todo-window 7 "$build/viewer/app/todo_window_wintest.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='*ToDoForScreenshot*'
shot setup-updater-notice 3 "$build/setup/win32/updater_notice_wintest.exe" \
    --gtest_filter='*StaysAboutFiveSeconds*'
update="$build/viewer/update/update_windows_wintest.exe"
shot update-search 6 "$update" --gtest_also_run_disabled_tests --gtest_filter='*SearchWindowForScreenshot*'
shot update-result 6 "$update" --gtest_also_run_disabled_tests --gtest_filter='*ResultWindowForScreenshot*'
progress="$build/viewer/update/progress_window_wintest.exe"
shot progress-transfer 6 "$progress" --gtest_also_run_disabled_tests --gtest_filter='*TransferForScreenshot*'
shot progress-completion 6 "$progress" --gtest_also_run_disabled_tests --gtest_filter='*CompletionForScreenshot*'
shot progress-still 6 "$progress" --gtest_also_run_disabled_tests --gtest_filter='*StillPictureForScreenshot*'
setup="$build/setup/win32/setup_windows_wintest.exe"
shot setup-intro 10 "$setup" --gtest_also_run_disabled_tests --gtest_filter='*IntroForScreenshot*'
shot setup-options 6 "$setup" --gtest_also_run_disabled_tests --gtest_filter='*.DISABLED_OptionsForScreenshot'
shot setup-refusal 6 "$setup" --gtest_also_run_disabled_tests --gtest_filter='*RefusalForScreenshot*'
shot setup-licence 7 "$setup" --gtest_also_run_disabled_tests --gtest_filter='*LicenceForScreenshot*'
shot setup-path 6 "$setup" --gtest_also_run_disabled_tests --gtest_filter='*PathForScreenshot*'
shot setup-progress 6 "$setup" --gtest_also_run_disabled_tests --gtest_filter='*ProgressForScreenshot*'
shot setup-question 6 "$setup" --gtest_also_run_disabled_tests --gtest_filter='*QuestionForScreenshot*'
