# The race tests under ThreadSanitizer (preset "tsan"): one small program
# holding the tests whose point is two threads on shared state, built from
# their own files and the test helpers they use, so the build compiles only
# the libraries those tests link. The same test files also run in their
# libraries' test programs in the dev and ASan builds.
#   - model expansion on the download queue racing the game thread's loads
#     and rebloats of the same file id;
#   - the sound decode thread: whole decodes and streams refilling a ring
#     buffer that the test plays from its own thread.
find_package(GTest REQUIRED)
include(GoogleTest)
enable_testing()
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)

add_executable(hm_tsan_tests
  Engine/Model/MdlExpandRaceTest.cpp
  Engine/Sound/SndThreadTest.cpp
  # Test helpers: a temporary default archive and log capture, the model
  # fixtures written by the content kit's model writer, MP3 test streams.
  Base/Os/Posix/TempFolderTestUtil.cpp
  Base/Rtl/Exe/FileTestUtil.cpp
  Base/Rtl/LogTestUtil.cpp
  Base/Rtl/StrTestUtil.cpp
  Engine/Model/MdlTestUtil.cpp
  Tools/Content/ContentModel.cpp
  Tools/Content/ContentModelCodec.cpp
  Tools/Content/ContentModelParse.cpp
  Tools/Content/ContentFolder.cpp
  Engine/Sound/Mp3/Mp3TestUtil.cpp
  Engine/Sound/Mp3/Mp3WriterTestUtil.cpp)
target_link_libraries(hm_tsan_tests PRIVATE hm_model hm_sound PkgConfig::MPG123
  GTest::gmock GTest::gtest GTest::gtest_main)
gtest_discover_tests(hm_tsan_tests DISCOVERY_MODE PRE_TEST
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/testrun
  PROPERTIES ENVIRONMENT "HM_TEST_DATA=${PROJECT_SOURCE_DIR}")
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/testrun)
