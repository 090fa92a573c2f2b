#!/usr/bin/env bash
# The layer check on small trees: one include per case, and whether it passes.
set -uo pipefail
check=$1
failures=0

# file | the header it includes | expected exit status (0 passes, 1 refused)
cases=(
  "data/a.cpp|platform/storage/table.h|0"
  "data/a.cpp|data/b.h|0"
  "data/a.cpp|reports/formatter.h|0"
  "reports/a.cpp|data/globals.h|1"
  "browse/a.h|shell/main_frame.h|1"
  "documents/a.cpp|printing/run.h|0"
  "shell/a.cpp|app/main.h|1"
  "platform/picture/a.cpp|platform/values/value.h|0"
  "platform/values/a.cpp|platform/picture/picture.h|1"
  "platform/ui/a.cpp|platform/storage/table.h|0"
  "platform/storage/a.cpp|platform/ui/window.h|1"
  "platform/text/a.cpp|data/globals.h|1"
  "platform/ui/a.cpp|ui_Main.h|0"
  "platform/stray/a.cpp|platform/text/text.h|1"
  "reports/engine/a.cpp|reports/model/report_formatter.h|0"
  "reports/editing/a.cpp|reports/file/template_file.h|0"
  "reports/model/a.cpp|reports/engine/engine.h|1"
  "reports/file/a.h|reports/editing/frame_editing.h|1"
  "reports/stray/a.cpp|reports/model/report_band.h|1"
  "reports/model/a.cpp|platform/ui/window.h|0"
  "designer/a.cpp|reports/engine/engine.h|0"
)

for c in "${cases[@]}"; do
  IFS='|' read -r file header expected <<<"$c"
  tree=$(mktemp -d)
  mkdir -p "$tree/platform" "$tree/reports" "$tree/$(dirname "$file")"
  for f in text values picture storage ui; do echo "add_subdirectory($f)"; done \
    >"$tree/platform/CMakeLists.txt"
  for f in model file editing preview engine; do echo "add_subdirectory($f)"; done \
    >"$tree/reports/CMakeLists.txt"
  printf '#pragma once\n#include <QString>\n  #include "%s"\n' "$header" >"$tree/$file"
  "$check" "$tree" >/dev/null 2>&1
  got=$?
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $file including $header: exit $got, expected $expected"
    failures=$((failures + 1))
  fi
  rm -rf "$tree"
done

# The report names the file, the line and the header.
tree=$(mktemp -d)
mkdir -p "$tree/platform" "$tree/reports/engine"
echo 'add_subdirectory(text)' >"$tree/platform/CMakeLists.txt"
echo 'add_subdirectory(engine)' >"$tree/reports/CMakeLists.txt"
printf '// engine\n#include "data/globals.h"\n' >"$tree/reports/engine/engine.cpp"
said=$("$check" "$tree" 2>&1)
if [[ $said != *"reports/engine/engine.cpp:2: includes data/globals.h"* ]]; then
  echo "FAIL: the report reads: $said"
  failures=$((failures + 1))
fi
rm -rf "$tree"

[ $failures -eq 0 ] && echo "all ${#cases[@]} cases pass"
exit $(( failures > 0 ))
