# Fails when a folder includes a header from a folder above it: app/ (start-up
# and navigation) may use screens/ and formkit/; screens/ not app/; formkit/
# neither; resources/ none of them.
# Run as: cmake -DROOT=<source dir> -P include_direction.cmake

set(rules
    "formkit|screens/|app/"
    "screens|app/"
    "resources|app/|screens/|formkit/")

set(violations "")
foreach(rule IN LISTS rules)
    string(REPLACE "|" ";" parts "${rule}")
    list(POP_FRONT parts folder)
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^#include \"")
        foreach(line IN LISTS includes)
            foreach(forbidden IN LISTS parts)
                if(line MATCHES "^#include \"${forbidden}")
                    file(RELATIVE_PATH name "${ROOT}" "${source}")
                    string(APPEND violations "  ${name}: ${line}\n")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "includes that run back up the folders:\n${violations}")
endif()
