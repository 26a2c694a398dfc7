# Convention tests of the embedded artwork; included from tests/CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Gui Test)

qt_add_executable(test_artwork ${CMAKE_CURRENT_LIST_DIR}/test_artwork.cpp)
target_link_libraries(test_artwork PRIVATE
    quilox_artwork quilox_definitions Qt6::Gui Qt6::Test quilox_options quilox_sanitize)
add_test(NAME artwork COMMAND test_artwork)
set_tests_properties(artwork PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
