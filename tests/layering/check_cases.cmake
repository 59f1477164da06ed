# The layering check over small made-up trees: each case writes a few files into a tree whose shared
# folders are all there, runs the check and compares the faults it names with the case's own.
# Run as: cmake -DCHECK=<check_layers.cmake> -DWORK=<scratch folder> -P check_cases.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")

# The files: pairs of a path below src/ and its text (no semicolons: they part a CMake list); expected: a regular expression the check's output must
# match, or "" for a tree without faults.
function(layer_case name expected)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(folder core data app features/theme features/navigation features/kit features/charts features/budgets)
    file(MAKE_DIRECTORY ${root}/src/${folder})
  endforeach()
  file(WRITE ${root}/src/features/kit/qml/KitButton.qml "import QtQuick\nItem {}\n")
  file(WRITE ${root}/src/features/charts/qml/LineChart.qml "import QtQuick\nItem {}\n")
  file(WRITE ${root}/src/features/budgets/budget_view_model.h
       "#pragma once\nclass BudgetViewModel : public QObject {\n    Q_OBJECT\n    QML_ELEMENT\n};\n")
  file(WRITE ${root}/src/features/navigation/app_services_qml.h
       "#pragma once\nstruct AppServicesForeign {\n    QML_NAMED_ELEMENT(App)\n    QML_SINGLETON\n};\n")
  set(files ${ARGN})
  list(LENGTH files count)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(at RANGE 0 ${last} 2)
      math(EXPR text_at "${at} + 1")
      list(GET files ${at} path)
      list(GET files ${text_at} text)
      file(WRITE ${root}/src/${path} "${text}")
    endforeach()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${root}/src -P ${CHECK} RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(out "${out}${err}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      string(APPEND failures "${name}: faults where there are none:\n${out}\n")
    endif()
  elseif(result EQUAL 0 OR NOT out MATCHES "${expected}")
    string(APPEND failures "${name}: expected a fault matching '${expected}', got:\n${out}\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

layer_case(clean ""
  features/kit/qml/Card.qml "import QtQuick\nimport Elmaro\n// Holds a LineChart once the charts are in.\nItem { visible: App.pages.shown && Theme.dark }\n"
  features/budgets/qml/BudgetsScreen.qml "import Elmaro\nItem { KitButton {} LineChart {} BudgetViewModel {} }\n"
  features/charts/qml/Chart.qml "import Elmaro\nKitButton { text: \"KitButtons\" }\n"
  features/theme/qml/Look.qml "import Elmaro\n// No KitButton here.\nText { text: \"KitButtons\" + x.KitButton }\n")
layer_case(qml_file_above "features/theme/qml/Look.qml: uses KitButton"
  features/theme/qml/Look.qml "import QtQuick\nimport Elmaro\nItem {\n    KitButton { }\n}\n")
layer_case(cpp_type_above "features/kit/qml/Tile.qml: uses BudgetViewModel"
  features/kit/qml/Tile.qml "import Elmaro\nItem { property BudgetViewModel vm }\n")
layer_case(singleton_above "features/theme/qml/Tone.qml: uses App"
  features/theme/qml/Tone.qml "import Elmaro\nItem { visible: App.pages.shown }\n")
layer_case(file_by_url "features/navigation/qml/Host.qml: uses LineChart"
  features/navigation/qml/Host.qml "import QtQuick\nLoader { source: \"qrc:/qt/qml/Elmaro/LineChart.qml\" }\n")
layer_case(folder_import "features/kit/qml/Panel.qml: uses \"../../charts/qml\""
  features/kit/qml/Panel.qml "import QtQuick\nimport \"../../charts/qml\"\nItem {}\n")
layer_case(include_above "features/kit/money.h: #include \"features/budgets/budget_view_model.h\""
  features/kit/money.h "#pragma once\n#include \"features/budgets/budget_view_model.h\"\n")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "Every layering case as expected")
