# verinto_subsystem(NAME <name> [DEPS ...] [UI_DEPS ...])
#
# Every folder under src/ is a subsystem.  Its sources are split in two libraries:
#   verinto_<name>     - everything outside ui/ ; QtCore + QtSql only, so its rules run headless
#   verinto_<name>_ui  - everything under ui/   ; widgets, dialogs and screens
# Sources are collected by glob, so adding a unit needs no edit here.
function(verinto_subsystem)
  cmake_parse_arguments(V "" "NAME" "DEPS;UI_DEPS;LIBS;UI_LIBS" ${ARGN})
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(_logic)
  set(_ui)
  foreach(f IN LISTS _all)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${f})
    if(rel MATCHES "^ui/")
      list(APPEND _ui ${f})
    else()
      list(APPEND _logic ${f})
    endif()
  endforeach()

  if(_logic)
    add_library(verinto_${V_NAME} STATIC)
    verinto_target_sources(verinto_${V_NAME} PRECOMPILED logic FILES ${_logic})
    target_include_directories(verinto_${V_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(verinto_${V_NAME} PUBLIC Qt6::Core Qt6::Sql ${V_DEPS} ${V_LIBS})
  else()
    add_library(verinto_${V_NAME} INTERFACE)
    target_include_directories(verinto_${V_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(verinto_${V_NAME} INTERFACE Qt6::Core Qt6::Sql ${V_DEPS} ${V_LIBS})
  endif()

  if(_ui)
    add_library(verinto_${V_NAME}_ui STATIC)
    verinto_target_sources(verinto_${V_NAME}_ui PRECOMPILED ui FILES ${_ui})
    target_link_libraries(verinto_${V_NAME}_ui PUBLIC verinto_${V_NAME}
        Qt6::Gui Qt6::Widgets Qt6::PrintSupport ${V_UI_DEPS} ${V_UI_LIBS})
  else()
    # No screens yet: the _ui name still stands, so dependants need not know.
    add_library(verinto_${V_NAME}_ui INTERFACE)
    target_link_libraries(verinto_${V_NAME}_ui INTERFACE verinto_${V_NAME}
        Qt6::Gui Qt6::Widgets Qt6::PrintSupport ${V_UI_DEPS} ${V_UI_LIBS})
  endif()
endfunction()
