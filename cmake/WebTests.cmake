# The test program of the browser build (ironmoor_tests.js, run by node: scripts/web-unit), from
# the same test sources as the desktop's on the browser build's libraries. What cannot run there
# is named here, each with its reason, and nothing else is left out. A wasm module under node is
# one process with one thread and no sockets of its own; cpp-httplib, whose servers the network
# tests start, is a library Debian builds for the desktop only.

# Whole files, every test of which needs what node cannot give the module.
set(IRONMOOR_WEB_EXCLUDED_FILES
  # Each test starts the game's executable as a child process.
  tests/app/AdRuns_test.cpp
  tests/app/CommandLine_test.cpp
  tests/app/HeadlessRun_test.cpp
  tests/app/Record_test.cpp
  tests/app/Seed_test.cpp
  tests/app/SettingsRun_test.cpp
  tests/app/StageEditorRun_test.cpp
  tests/app/StartUpLibraries_test.cpp
  tests/app/WindowedRun_test.cpp
  # Each test starts the game's executable, against a cpp-httplib server on its own thread.
  tests/app/StartUpRun_test.cpp
  # Every test's fixture serves from a cpp-httplib server on its own thread (the browser's client
  # fetches in the browser test instead: the page's remote configuration).
  tests/platform/Http_test.cpp
  tests/frontend/RemoteDiagnostics_test.cpp
  tests/platform/services/HttpRemoteConfig_test.cpp
  # The fixture serves pictures from a cpp-httplib server on its own thread (reading the
  # catalogue's document is CatalogueParse_test, which runs).
  tests/promotion/Catalogue_test.cpp
  # Every test's fixture starts the maker's service (tools/makerservice), a cpp-httplib server on
  # its own thread.
  tests/promotion/MoreGame_test.cpp
  tests/promotion/PromotionPanel_test.cpp
  tests/scenes/StatePromotion_test.cpp
  tests/frontend/RemoteDiagnostics_test.cpp
  # The desktop store's database file (SQLite): a killed child, damaged, read-only and locked files.
  # The browser's store keeps no file; what both promise is in Prefs_test, which runs.
  tests/platform/PrefsFile_test.cpp
  # Runs scripts/check-includes through a pipe to a shell.
  tests/tools/IncludeCheck_test.cpp
  # Configures and builds a scratch CMake project through a pipe to a shell.
  tests/tools/LayerLinks_test.cpp
  # Runs the report program, which starts a stand-in game (a shell script) as child processes.
  tests/tools/ReportSoak_test.cpp
)

# Single tests (GoogleTest patterns); the rest of their files runs.
set(IRONMOOR_WEB_EXCLUDED_TESTS
  # Forks a child process and kills it.
  "DataManagerFileTest.ValuesAreOnDiskEvenWhenTheAppIsKilledRightAfterTheWrite"
  # Forks a child process that may not write its folder (the desktop's notifications file).
  "FileNotificationsTest.AReadOnlyFolderLogsOneLineAStartAndKeepsTheScheduleInMemory"
  # Start the desktop's opener program as a child process (the browser opens a tab instead).
  "DesktopOsBridgeOpen.*"
  # Make a named pipe (a file that is no regular file), which emscripten's file system has not.
  "InputFile.ReadsARegularFileWithinItsLimitAndRefusesTheRest"
  "ScriptLoad.OnlyARegularFileOfBoundedSizeIsRead"
  # SDL's dummy audio driver mixes on a thread of its own, which the browser's SDL is built
  # without; in the page SDL plays through the browser's audio, which node has not.
  "SdlAudioDeviceTest.PlaysOnTheDummyDriverAndGrowsItsChannels"
)

list(TRANSFORM IRONMOOR_WEB_EXCLUDED_FILES PREPEND "${CMAKE_SOURCE_DIR}/")
list(REMOVE_ITEM TEST_SOURCES ${IRONMOOR_WEB_EXCLUDED_FILES})
list(JOIN IRONMOOR_WEB_EXCLUDED_TESTS ":" IRONMOOR_WEB_EXCLUDED_FILTER)

# The test code is compiled once; two programs are linked from it.
add_library(ironmoor_test_objects OBJECT ${TEST_SOURCES})
target_include_directories(ironmoor_test_objects PRIVATE tests)
get_property(tool_libs GLOBAL PROPERTY IRONMOOR_TOOL_LIBS)
target_link_libraries(ironmoor_test_objects PUBLIC ironmoor_app GTest::gtest GTest::gmock ${tool_libs})
target_compile_definitions(ironmoor_test_objects PRIVATE
  IRONMOOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  IRONMOOR_BINARY_DIR="${CMAKE_BINARY_DIR}"
  IRONMOOR_EXCLUDED_TESTS="${IRONMOOR_WEB_EXCLUDED_FILTER}")
# The libraries are the game's, optimised as the page has them; the tests' own code, the
# maintenance programs' libraries and the link are optimised lightly, at a fraction of the cost
# (the link's -O3 alone outlasts the whole run).
target_compile_options(ironmoor_test_objects PRIVATE -O1)
# node: the source tree, the assets and the fonts through node's file system, the process's
# environment, what node lacks of a page (tests/web/node-pre.js.in); the exit code is main's.
configure_file(tests/web/node-pre.js.in "${CMAKE_BINARY_DIR}/node-pre.js" @ONLY)
function(ironmoor_node_tests target)
  add_executable(${target} $<TARGET_OBJECTS:ironmoor_test_objects>)
  target_link_libraries(${target} PRIVATE ironmoor_test_objects)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -O1 -lnodefs.js "--pre-js=${CMAKE_BINARY_DIR}/node-pre.js" ${ARGN})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_BINARY_DIR}/node-pre.js")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()
ironmoor_node_tests(ironmoor_tests)
# The same tests with every load and store checked (a null or misaligned pointer, which wasm
# itself does not trap), emscripten's run-time assertions and stack checks: scripts/web-unit
# --checked. Some five times slower, so not part of scripts/test. (Fetch's IndexedDB is left out:
# node has none, and the assertions stop on its absence.)
ironmoor_node_tests(ironmoor_tests_checked
  -sSAFE_HEAP=1 -sASSERTIONS=2 -sSTACK_OVERFLOW_CHECK=2 -sFETCH_SUPPORT_INDEXEDDB=0)
set_target_properties(ironmoor_tests_checked PROPERTIES EXCLUDE_FROM_ALL ON)
