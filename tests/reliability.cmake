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
    quilox_test_run(test_monkey_seed_${seed} COMMAND test_monkey LABEL reliability TIMEOUT 600)
    set_property(TEST test_monkey_seed_${seed} APPEND PROPERTY ENVIRONMENT
        "QUILOX_MONKEY_SEED=${seed}")
endforeach()
quilox_test_run(test_monkey_fresh_seed COMMAND test_monkey LABEL reliability TIMEOUT 600)

# Each takes a minute or so.
qt_add_executable(soak soak.cpp)
target_link_libraries(soak PRIVATE quilox_test_support quilox_options quilox_sanitize)
quilox_test_run(soak COMMAND soak LABEL reliability TIMEOUT 600)
