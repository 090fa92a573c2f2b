#!/usr/bin/env bash
# The control-name check on small trees: one window, one use per case, and
# whether it passes.
set -uo pipefail
check=$1
failures=0

# the line of code | expected exit status (0 passes, 1 refused)
cases=(
  'if (e.is(Event::Accepted, QStringLiteral("close"))) break;|0'
  'if (e.is(Event::Accepted, QStringLiteral("clsoe"))) break;|1'
  'w.setText(QStringLiteral("caption"), text);|0'
  'window_->control<QLineEdit>(QStringLiteral("captoin"));|1'
  'controls.insert = QStringLiteral("save");|0'
  'controls.restore = QStringLiteral("restoreFormat");|1'
  'w.setText(QStringLiteral("actionHelp"), text);|0'
  'Window other(Ui::Missing{}, name); w.setText(QStringLiteral("caption"), {});|1'
)

for c in "${cases[@]}"; do
  code=${c%|*}
  expected=${c##*|}
  tree=$(mktemp -d)
  mkdir -p "$tree/src/a" "$tree/resources/ui/a"
  cat >"$tree/resources/ui/a/Win.ui" <<'UI'
<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Win</class>
 <widget class="QDialog" name="Win">
  <layout class="QVBoxLayout" name="column">
   <item><widget class="QLineEdit" name="caption"/></item>
   <item><widget class="QPushButton" name="save"/></item>
   <item><widget class="QPushButton" name="close"/></item>
  </layout>
  <action name="actionHelp"/>
 </widget>
</ui>
UI
  printf 'void run() {\n    Window w(Ui::Win{}, name);\n    %s\n}\n' "$code" >"$tree/src/a/win.cpp"
  "$check" "$tree" >/dev/null 2>&1
  status=$?
  rm -rf "$tree"
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL: '$code' exited $status, expected $expected"
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
