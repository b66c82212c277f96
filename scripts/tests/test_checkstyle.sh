#!/usr/bin/env bash
# The tree checks of check-style.sh (layout, messages, catches, grids): each case is a scratch tree
# the check must refuse or pass; the real tree passes each. The layers check: each case a
# library graph it must refuse or pass.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
script=$top/scripts/check-style.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
n=0

# tree_case CHECK pass|fail WHAT PATH CONTENT [PATH CONTENT...]: a tree of those files (CONTENT
# with \n escapes), and what the check must say of it.
tree_case() {
  local check=$1 expect=$2 what=$3 tree got out
  shift 3
  n=$((n + 1))
  tree=$scratch/case$n
  mkdir -p "$tree"
  while (($# >= 2)); do
    mkdir -p "$(dirname "$tree/$1")"
    printf '%b' "$2" >"$tree/$1"
    shift 2
  done
  if out=$("$script" --check "$check" "$tree" 2>&1); then got=pass; else got=fail; fi
  if [[ "$got" == "$expect" ]]; then
    echo "ok    $check: $what ($got)"
  else
    echo "FAIL  $check: $what: expected $expect, got $got"
    printf '%s\n' "$out" | sed 's/^/      /'
    failures=$((failures + 1))
  fi
}

lib='add_library(x STATIC x.cpp)\n'

# ---- layout: every CMake folder has its line in docs/layout.md ----
tree_case layout pass "listed by its path in backticks" \
  docs/layout.md '## desk/\n\n- `desk/quick`: the quick desk.\n' desk/quick/CMakeLists.txt "$lib"
tree_case layout pass "listed with a trailing slash" \
  docs/layout.md '- `desk/quick/`: the quick desk.\n' desk/quick/CMakeLists.txt "$lib"
tree_case layout pass "listed by a heading of two folders" \
  docs/layout.md '## bench/, fuzz/\n' bench/CMakeLists.txt 'tarn_bench(bench_x SOURCES x.cpp)\n' \
  fuzz/CMakeLists.txt 'add_custom_target(fuzz_targets)\n'
tree_case layout pass "covered by its parent's <area> line" \
  docs/layout.md '- `office/services/<area>`: handlers by area.\n' office/services/login/CMakeLists.txt "$lib"
tree_case layout pass "a folder that only adds others needs no line" \
  docs/layout.md '- `desk/quick`: q.\n' desk/CMakeLists.txt 'add_subdirectory(quick)\n' desk/quick/CMakeLists.txt "$lib"
tree_case layout pass "build and third-party folders are not the tree's" \
  docs/layout.md '# Where the code lives\n' build-test/gen/CMakeLists.txt "$lib" desk/third_party/z/CMakeLists.txt "$lib"
tree_case layout fail "a folder with a target and no line" \
  docs/layout.md '- `desk/quick`: q.\n' desk/quick/CMakeLists.txt "$lib" desk/spread/CMakeLists.txt "$lib"
tree_case layout fail "a test recipe is a target too" \
  docs/layout.md '# Where the code lives\n' desk/quick/CMakeLists.txt '  tarn_test(test_quick SOURCES t.cpp)\n'
tree_case layout fail "named in plain text only" \
  docs/layout.md 'The quick desk is in desk/quick.\n' desk/quick/CMakeLists.txt "$lib"
tree_case layout fail "a longer path is not its line" \
  docs/layout.md '- `desk/quick/tiles`: tiles.\n' desk/quick/CMakeLists.txt "$lib"
tree_case layout fail "<area> covers only the folders right below" \
  docs/layout.md '- `office/<area>`: areas.\n' office/services/login/CMakeLists.txt "$lib"
tree_case layout fail "a commented target does not hide a real one" \
  docs/layout.md '# Where the code lives\n' desk/quick/CMakeLists.txt '# add_library(old)\nadd_executable(q q.cpp)\n'

# ---- messages: window-message numbers only in windowmessages.h ----
header=framework/ui/forms/windowmessages.h
tree_case messages pass "numbers in windowmessages.h, names elsewhere" \
  $header 'constexpr int WM_COMBI_STEP = 1166;\nnamespace gridmsg { constexpr int PostTick = 2053; }\n' \
  desk/grid.cpp 'constexpr int kWmPostTick = gridmsg::PostTick;\npostEvent(w, new QEvent(WindowMessageType(kWmPostTick)));\n'
tree_case messages pass "numbers in the other words of a message" \
  desk/a.cpp 'postEvent(w, new TWindowMessageEvent(spreadmsg::RowsReady, 0, 1));\nRunTotalRiskAndNotify(this, WindowMessageType(kRisk), 4, r, l, h, 2, 1);\n'
tree_case messages pass "a number in a comment, a count named like messages" \
  desk/a.cpp '// Posted as WM_USER + 192 by the workers.\nconstexpr int kBurstMessages = 5;\nif (e->type() >= QEvent::User) {}\n'
tree_case messages fail "WM_USER + n" desk/a.cpp '#define WM_TICK (WM_USER + 5)\n'
tree_case messages fail "QEvent::User + a number" desk/a.h 'inline const QEvent::Type kEv = QEvent::Type(QEvent::User + 192);\n'
tree_case messages fail "QEvent::User + a name" desk/a.cpp 'new QEvent(QEvent::Type(QEvent::User + Message));\n'
tree_case messages fail "a Qt type from a number" desk/a.cpp 'if (e->type() == QEvent::Type(1166)) {}\n'
tree_case messages fail "a number to WindowMessageType" desk/a.cpp 'constexpr QEvent::Type kSetUp = WindowMessageType(1156);\n'
tree_case messages fail "a number to TWindowMessageEvent" desk/a.cpp 'postEvent(this, new TWindowMessageEvent(0x7f31, 0, 0));\n'
tree_case messages fail "a number to the risk trial" desk/a.cpp 'RunTotalRiskAndNotify(this, 1166, 4, r, l, h, 2, 2);\n'
tree_case messages fail "a message constant given a number" desk/a.cpp 'constexpr int kWmRecalc = 0x806;\n'
tree_case messages fail "an enum of messages given numbers" desk/a.h 'enum : int { WM_HIST_READY = 1144 };\n'
tree_case messages fail "a ...Message constant given a number" desk/a.cpp 'constexpr int kRiskMessage = 1166;  // the trial\n'
tree_case messages fail "a header of the same name elsewhere" \
  desk/windowmessages.h 'constexpr int WM_X = 1200;\n'

# ---- catches: no empty catch without a reason ----
tree_case catches pass "an empty body with its reason" \
  a.cpp 'void f() {\n    try {\n        g();\n    } catch (const KwError&) {\n        // No cache: the code shows as it is.\n    }\n}\n'
tree_case catches pass "a body that handles the fault" a.cpp 'try { g(); } catch (...) { failed = true; }\n'
tree_case catches pass "a catch in a comment is prose" a.cpp '// never catch (...) {} here\n'
tree_case catches fail "catch (...) {}" a.cpp 'try { g(); } catch (...) {}\n'
tree_case catches fail "an empty body over two lines" \
  a.cpp 'void f() {\n    try {\n        g();\n    } catch (const KwError&) {\n    }\n}\n'
tree_case catches fail "a type with parentheses of its own" a.h 'try { g(); } catch (const decltype(e)&) { }\n'
tree_case catches fail "the second of two catches" \
  a.cpp 'try { g(); } catch (const KwError& e) { Log(e); } catch (...) {\n}\n'

# ---- layers: no cycle among the static libraries (a dot file as cmake --graphviz writes it) ----
# dot_case pass|fail WHAT SAYS NODES EDGES: NODES "name:shape" words, EDGES "from>to" words; SAYS
# is a text the check must print (empty: anything).
dot_case() {
  local expect=$1 what=$2 says=$3 nodes=$4 edges=$5 dot got out i=0 node e
  n=$((n + 1))
  dot=$scratch/case$n.dot
  declare -A id=()
  {
    echo 'digraph "GG" {'
    echo 'node ['
    echo '  fontsize = "12"'
    echo '];'
    for node in $nodes; do
      id[${node%%:*}]=node$i
      echo "    \"node$i\" [ label = \"${node%%:*}\", shape = ${node#*:} ];"
      i=$((i + 1))
    done
    for e in $edges; do
      echo "    \"${id[${e%%>*}]}\" -> \"${id[${e#*>}]}\" [ style = dotted ] // ${e%%>*} -> ${e#*>}"
    done
    echo '}'
  } >"$dot"
  if out=$("$script" --layers "$dot" 2>&1); then got=pass; else got=fail; fi
  if [[ "$got" == "$expect" && "$out" == *"$says"* ]]; then
    echo "ok    layers: $what ($got)"
  else
    echo "FAIL  layers: $what: expected $expect${says:+ saying \"$says\"}, got $got"
    printf '%s\n' "$out" | sed 's/^/      /'
    failures=$((failures + 1))
  fi
}

dot_case pass "a chain" "passed (3 static libraries, no cycle)" \
  "desk:octagon data:octagon base:octagon" "desk>data data>base desk>base"
dot_case pass "a loop through a shared library is no static cycle" "no cycle" \
  "desk:octagon plugin:doubleoctagon data:octagon" "desk>plugin plugin>desk desk>data"
dot_case pass "a program linking both ways is no library" "no cycle" \
  "app:egg desk:octagon data:octagon" "app>desk app>data data>desk"
dot_case fail "two libraries that need each other" "static libraries that need each other: data desk (desk -> data -> desk)" \
  "desk:octagon data:octagon base:octagon" "desk>data data>desk data>base"
dot_case fail "a cycle through three, shown by its shortest way" "a b c (a -> b -> c -> a)" \
  "a:octagon b:octagon c:octagon d:octagon" "a>b b>c c>a c>d"
dot_case fail "no static library at all" "no static library" "app:egg plugin:doubleoctagon" "app>plugin"

# ---- grids: every grid outside framework/ on the recipe, or listed with its reason ----
model='class TMyModel : public TKwDataSetModel {\n};\n'
tree_case grids pass "the framework's own model" framework/ui/m.h "$model"
tree_case grids pass "a model listed with its reason" desk/m.cpp "$model" \
  scripts/grids-left.txt 'desk/m.cpp\tmodel\tTMyModel\tdraws its rows as a chart\n'
tree_case grids fail "a model of its own" desk/m.cpp "$model"
tree_case grids fail "a column struct of its own" desk/c.cpp 'struct TColumn {\n    const char* field;\n};\n'
tree_case grids fail "a field and title struct of its own" desk/t.cpp \
  'struct Caption {\n    const char* field;\n    const char* text;\n};\nconst Caption kTitles[] = {{"L_DATE", "日期"}};\n'
tree_case grids fail "an unnamed field and title struct" desk/t.cpp \
  '    const struct {\n        const char* Field;\n        const char* Title;\n    } titles[] = {{"L_DATE", "日期"}};\n'
tree_case grids pass "a test's table of cases with a field and its text" desk/tests/t.cpp \
  'const struct {\n    const char* field;\n    const char* text;\n} cases[] = {{"l_date", "合计: "}};\n'
tree_case grids pass "a struct with more than a field and its title" desk/t.cpp \
  'struct TFieldText {\n    const char* field;\n    const char* title;\n    TShown shown;\n};\n'
tree_case grids fail "a tick delegate of its own" desk/d.cpp 'class TTick final : public QStyledItemDelegate {\n};\n'
tree_case grids fail "listed without a reason" desk/m.cpp "$model" scripts/grids-left.txt 'desk/m.cpp\tmodel\tTMyModel\n'
tree_case grids fail "listed but gone: the list only shrinks" desk/m.cpp '// on the recipe now\n' \
  scripts/grids-left.txt 'desk/m.cpp\tmodel\tTMyModel\tdraws its rows as a chart\n'

# ---- the real tree passes every check ----
for check in layout messages catches grids; do
  n=$((n + 1))
  if out=$("$script" --check "$check" "$top" 2>&1); then
    echo "ok    $check: the tree"
  else
    echo "FAIL  $check: the tree"
    printf '%s\n' "$out" | sed 's/^/      /'
    failures=$((failures + 1))
  fi
done

echo "$((n - failures)) of $n cases as expected"
((failures == 0))
