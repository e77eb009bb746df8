# The end-to-end tests once more, against the Windows build of the tool
# (HD61_WINDOWS_TOOL, hd61dis.exe) under wine. The test program is the
# native one; it starts the tool through HD61_TOOL. Wine runs quietly in a
# prefix of its own in this build folder, made once; then one server is
# kept for all the runs (a server started by a run could hold its pipes
# open) and stopped after them. Stopping the server that made the prefix,
# or one left by an earlier run, saves the prefix's registry. Three shards
# share the work.
find_program(HD61_WINE wine REQUIRED)
find_program(HD61_WINEBOOT wineboot REQUIRED)
find_program(HD61_WINESERVER wineserver REQUIRED)
set(HD61_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(HD61_WINE_ENVIRONMENT
    WINEPREFIX=${HD61_WINEPREFIX}
    WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml=
    "HD61_TOOL=${HD61_WINE} ${HD61_WINDOWS_TOOL}")

# The first program of a server starts wine's own services, which keep the
# descriptors they got (a test's pipes would never reach their end): the
# tool is run once here with none.
add_test(NAME WindowsTool.StartWine
         COMMAND sh -c "{ { test -f \"$WINEPREFIX/system.reg\" || \"$1\" -i; } && { \"$2\" -k; \"$2\" -w; \"$2\" -p60 && \"$3\" \"$4\" --version; }; } </dev/null >/dev/null 2>&1"
                 sh ${HD61_WINEBOOT} ${HD61_WINESERVER} ${HD61_WINE} ${HD61_WINDOWS_TOOL})
add_test(NAME WindowsTool.StopWine COMMAND sh -c "\"$1\" -k; exit 0" sh ${HD61_WINESERVER})
set_tests_properties(WindowsTool.StartWine PROPERTIES FIXTURES_SETUP wine
                     ENVIRONMENT "${HD61_WINE_ENVIRONMENT}")
set_tests_properties(WindowsTool.StopWine PROPERTIES FIXTURES_CLEANUP wine
                     ENVIRONMENT "${HD61_WINE_ENVIRONMENT}")

# Only the test files that can start the tool run again: those that name a
# TempFolder (whose run starts it) or start_tool. A filter of their suites,
# parameterized ones too.
set(HD61_WINE_SUITES "")
foreach(source ${HD61_TEST_SOURCES})
  file(READ ${CMAKE_SOURCE_DIR}/${source} text)
  if(source MATCHES "^tests/support/" OR NOT text MATCHES "TempFolder|start_tool\\(")
    continue()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${source})
  string(REGEX MATCHALL "TEST(_F|_P)?\\([A-Za-z0-9_]+," tests "${text}")
  foreach(test ${tests})
    string(REGEX REPLACE "TEST(_F|_P)?\\(([A-Za-z0-9_]+)," "\\2" suite "${test}")
    list(APPEND HD61_WINE_SUITES "${suite}.*" "*/${suite}.*")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES HD61_WINE_SUITES)
string(JOIN ":" HD61_WINE_FILTER ${HD61_WINE_SUITES})

set(HD61_WINE_SHARDS 3)
math(EXPR last_shard "${HD61_WINE_SHARDS} - 1")
foreach(shard RANGE ${last_shard})
  add_test(NAME WindowsTool.EndToEnd${shard} COMMAND hd61_tests --gtest_filter=${HD61_WINE_FILTER})
  set_tests_properties(WindowsTool.EndToEnd${shard} PROPERTIES
    FIXTURES_REQUIRED wine
    TIMEOUT 300
    ENVIRONMENT "${HD61_WINE_ENVIRONMENT};GTEST_TOTAL_SHARDS=${HD61_WINE_SHARDS};GTEST_SHARD_INDEX=${shard}")
endforeach()
