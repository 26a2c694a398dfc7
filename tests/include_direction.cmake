# Fails when a folder includes a header from a folder above it: app/ (start-up
# and navigation) may use screens/ and formkit/; screens/ not app/; formkit/
# neither; resources/ none of them. Within formkit/, only form.cpp includes
# form.h and accessible_form.h.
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

# Inside formkit/ the form is the hub: only form.cpp includes form.h, and
# every other part reaches the form through an interface of its own. The
# screen readers' side sits beside it, above the window: only the form tells
# it of changes.
set(hubs
    "formkit/form.h|formkit/form.cpp"
    "formkit/accessible_form.h|formkit/accessible_form.cpp|formkit/form.cpp")
set(hub_violations "")
file(GLOB_RECURSE sources "${ROOT}/formkit/*.h" "${ROOT}/formkit/*.cpp")
foreach(rule IN LISTS hubs)
    string(REPLACE "|" ";" users "${rule}")
    list(GET users 0 hub)
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH name "${ROOT}" "${source}")
        list(FIND users "${name}" user)
        if(NOT user EQUAL -1)
            continue()
        endif()
        file(STRINGS "${source}" includes REGEX "^#include \"${hub}\"")
        foreach(line IN LISTS includes)
            string(APPEND hub_violations "  ${name}: ${line}\n")
        endforeach()
    endforeach()
endforeach()

set(message "")
if(violations)
    string(APPEND message "includes that run back up the folders:\n${violations}")
endif()
if(hub_violations)
    string(APPEND message "formkit/ files that include a header only the form may "
                          "(reach the form through an interface it implements):\n"
                          "${hub_violations}")
endif()
if(message)
    message(FATAL_ERROR "${message}")
endif()
