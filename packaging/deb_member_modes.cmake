# Run by CPack after it has made the .deb. CPack gives the three members of
# the .deb's ar archive the modes that the umask gave its files, so a build
# under umask 002 differed from one under 022; dpkg-deb always writes 100644,
# and so does this, in the 8-byte mode field of each member's header.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    file(SIZE "${deb}" deb_size)
    set(mode_file "${deb}.mode")
    file(WRITE "${mode_file}" "100644  ")
    set(header_at 8) # after the archive's "!<arch>\n"
    while(header_at LESS deb_size)
        file(READ "${deb}" header OFFSET ${header_at} LIMIT 60)
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        if(NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${deb}: no ar member header at byte ${header_at}")
        endif()
        math(EXPR mode_at "${header_at} + 40")
        execute_process(
            COMMAND dd "of=${deb}" bs=1 seek=${mode_at} count=8 conv=notrunc status=none
            INPUT_FILE "${mode_file}"
            COMMAND_ERROR_IS_FATAL ANY)
        # Members start at even offsets.
        math(EXPR header_at "${header_at} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
    file(REMOVE "${mode_file}")
endforeach()
