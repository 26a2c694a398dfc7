# The monkey (model-based random input, RapidCheck) and the soak.
find_package(rapidcheck CONFIG REQUIRED)

quilox_add_test(test_monkey)
target_link_libraries(test_monkey PRIVATE rapidcheck)

qt_add_executable(soak soak.cpp)
target_link_libraries(soak PRIVATE quilox_test_support quilox_options quilox_sanitize)
add_test(NAME soak COMMAND soak)

# Both run alone in a build and take a minute or two each.
set_tests_properties(test_monkey soak PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp"
    LABELS reliability TIMEOUT 600)
