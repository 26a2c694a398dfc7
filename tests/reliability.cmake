# The monkey (model-based random input, RapidCheck) and the soak.
find_package(rapidcheck CONFIG REQUIRED)

qt_add_executable(test_monkey test_monkey.cpp)
target_link_libraries(test_monkey PRIVATE quilox_test_support quilox_options quilox_sanitize
    rapidcheck)
# Fixed seeds keep a green run green for the same code; a seed that once
# found a fault joins this list. One fresh seed per run explores further and
# prints the line that replays it.
set(monkey_seeds 1 2 3)
set(monkey_tests)
foreach(seed IN LISTS monkey_seeds)
    add_test(NAME test_monkey_seed_${seed} COMMAND test_monkey)
    set_tests_properties(test_monkey_seed_${seed} PROPERTIES
        ENVIRONMENT "QUILOX_MONKEY_SEED=${seed}")
    list(APPEND monkey_tests test_monkey_seed_${seed})
endforeach()
add_test(NAME test_monkey_fresh_seed COMMAND test_monkey)
list(APPEND monkey_tests test_monkey_fresh_seed)

qt_add_executable(soak soak.cpp)
target_link_libraries(soak PRIVATE quilox_test_support quilox_options quilox_sanitize)
add_test(NAME soak COMMAND soak)

# Each takes a minute or so.
foreach(test IN LISTS monkey_tests ITEMS soak)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen"
        "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp")
    set_tests_properties(${test} PROPERTIES LABELS reliability TIMEOUT 600)
endforeach()
