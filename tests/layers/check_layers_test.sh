#!/usr/bin/env bash
# The layer check passes on a tree whose includes and library links point down and fails, naming
# the file, on each kind of upward or sideways include or link, and on a circle of includes
# among the units (x.h with x.cpp) of the box store.
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

make_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/app/shell/startup" "$work/tree/app/platform" "$work/tree/app/theme" \
           "$work/tree/app/data/store" "$work/tree/app/ui/widgets" "$work/tree/app/boards" \
           "$work/tree/app/core" "$work/tree/app/data/records" "$work/tree/app/model/boards" \
           "$work/tree/app/sync" "$work/tree/app/canvas/screen" "$work/tree/app/gadgets" \
           "$work/tree/engine" "$work/tree/app/canvas/nodes"
  echo '#include "app/platform/log_file.h"' > "$work/tree/app/data/store/box_file.cpp"
  printf '#include "app/data/store/box.h"\n#include "app/data/store/box_file.h"\n' > "$work/tree/app/data/store/box.cpp"
  echo '#include "app/platform/log_file.h"' > "$work/tree/app/theme/color_rules.cpp"
  echo '#include "app/theme/color_rules.h"' > "$work/tree/app/ui/widgets/avatar.cpp"
  echo '#include "app/ui/widgets/avatar.h"' > "$work/tree/app/shell/startup/app_main.cpp"
  echo '#include "app/shell/startup/app_main.h"' > "$work/tree/app/shell/app_library.cpp"
  echo '#include "app/platform/log_file.h"' > "$work/tree/app/core/notifier.h"
  printf '#include "app/core/notifier.h"\n#include "app/data/store/box.h"\n' > "$work/tree/app/data/records/task.h"
  printf '#include "app/data/records/task.h"\n#include "app/theme/color_rules.h"\n' > "$work/tree/app/model/boards/task_list_notifier.h"
  echo '#include "app/model/boards/task_list_notifier.h"' >> "$work/tree/app/ui/widgets/avatar.cpp"
  printf '#include "app/model/boards/task_list_notifier.h"\n#include "app/ui/widgets/avatar.h"\n#include "app/sync/sync_state.h"\n' \
    > "$work/tree/app/sync/sync_controller.cpp"
  echo '#include "app/canvas/screen/canvas_state.h"' > "$work/tree/app/canvas/screen/views.cpp"
  echo '#include "app/boards/board_layout.h"' > "$work/tree/app/shell/startup/root.cpp"
  echo '#include "engine/method_channel.h"' > "$work/tree/engine/engine.cpp"
  echo '#include "engine/engine.h"' >> "$work/tree/app/ui/widgets/avatar.cpp"
  echo '#include "engine/engine.h"' > "$work/tree/app/canvas/screen/clipboard.cpp"
  printf 'velmora_library(canvas_nodes\n  LIBS velmora_records Qt6::Core)\n' > "$work/tree/app/canvas/nodes/CMakeLists.txt"
  printf 'velmora_library(records LIBS velmora_core)\n' > "$work/tree/app/data/records/CMakeLists.txt"
  printf 'velmora_library(core)\n' > "$work/tree/app/core/CMakeLists.txt"
  printf 'velmora_library(widgets LIBS velmora_records)\n' > "$work/tree/app/ui/widgets/CMakeLists.txt"
  printf '# links velmora_widgets_views in a comment only\nvelmora_library(sync\n  LIBS velmora_records\n  VIEW_LIBS velmora_widgets_views)\n' \
    > "$work/tree/app/sync/CMakeLists.txt"
}

expect() {  # expect <exit code> <text the output must hold, or empty> <case name>
  output=$("$check" "$work/tree" 2>&1)
  code=$?
  if [ "$code" != "$1" ] || { [ -n "$2" ] && [[ "$output" != *"$2"* ]]; }; then
    echo "FAIL $3: exit $code, output: $output"
    failed=1
  fi
}

make_tree
expect 0 "" "includes that point down"

cases=(
  'app/ui/widgets/avatar.cpp|#include "app/shell/startup/app_main.h"'
  'app/boards/board.h|  #  include "app/shell/x.h"'
  'app/platform/log_file.cpp|#include "app/data/store/box.h"'
  'app/theme/color_rules.cpp|#include "app/ui/widgets/avatar.h"'
  'app/data/store/box_file.cpp|#include "app/data/records/task.h"'
  'app/data/store/box_file.cpp|#include "app/data/store/box.h"'
  'app/sync/sync_controller.cpp|#include "app/boards/board_layout.h"'
  'app/canvas/screen/views.cpp|#include "app/library/tree/library_tree.h"'
  'app/data/records/task.h|#include "app/account/password/password_hash.h"'
  'app/data/records/task.h|#include "app/model/boards/task_list_notifier.h"'
  'app/ui/widgets/avatar.cpp|#include "app/sync/sync_controller.h"'
  'app/model/boards/task_list_notifier.h|#include "app/canvas/nodes/node_geometry.h"'
  'app/model/boards/task_list_notifier.h|#include "app/ui/widgets/avatar.h"'
  'app/core/notifier.h|#include "app/data/records/task.h"'
  'app/theme/color_rules.cpp|#include "app/core/notifier.h"'
  'app/gadgets/gadget.cpp|#include "app/core/notifier.h"'
  'app/data/records/task.h|#include "engine/engine.h"'
  'app/model/boards/task_list_notifier.h|#include "engine/engine.h"'
  'engine/engine.cpp|#include "app/ui/widgets/avatar.h"'
  'app/sync/CMakeLists.txt|velmora_library(sync_views VIEW_LIBS velmora_canvas_nodes)'
  'app/data/records/CMakeLists.txt|velmora_library(records_more LIBS Qt6::Core
  velmora_widgets_views)'
  'app/core/CMakeLists.txt|velmora_library(core_more LIBS velmora_records)'
)
for entry in "${cases[@]}"; do
  make_tree
  file=${entry%%|*}
  printf '%b\n' "${entry#*|}" >> "$work/tree/$file"
  expect 1 "$file" "$file"
done

exit $failed
