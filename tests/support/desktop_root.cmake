# The KWin and GNOME Shell end-to-end tests run a second time against
# newer desktops: each compositor from a root of a newer Debian
# (tools/desktop-root.sh), the program and the tests outside it. Each root
# is a CTest fixture, made unless it is up to date; `make check` starts
# making them while the project compiles.
set(QUILLMERE_DESKTOP_ROOTS "${CMAKE_BINARY_DIR}/roots" CACHE PATH
    "Where tools/desktop-root.sh keeps the roots of newer desktops")
option(QUILLMERE_NEWER_DESKTOP_TESTS
    "Run the KWin and GNOME Shell tests also against Debian 13's (roots made with mmdebstrap)" ON)
option(QUILLMERE_UNSTABLE_DESKTOP_TESTS
    "Run them also against Debian unstable's newest (make test-unstable)" OFF)

# name, the tools/roots/ list it is made from, the Debian suite.
set(QUILLMERE_DESKTOP_ROOT_LIST "")
if(QUILLMERE_NEWER_DESKTOP_TESTS)
    list(APPEND QUILLMERE_DESKTOP_ROOT_LIST kwin6 kwin trixie gnome48 gnome trixie)
endif()
if(QUILLMERE_UNSTABLE_DESKTOP_TESTS)
    list(APPEND QUILLMERE_DESKTOP_ROOT_LIST
        kwin-unstable kwin unstable gnome-unstable gnome unstable)
endif()

add_library(quillmere_desktop_root STATIC ${CMAKE_CURRENT_LIST_DIR}/desktop_root.cpp)
target_include_directories(quillmere_desktop_root PUBLIC ${CMAKE_CURRENT_LIST_DIR})

# The roots of one kind of desktop (kwin, gnome) to run tests against.
function(quillmere_desktop_roots kind out)
    set(names "")
    set(list ${QUILLMERE_DESKTOP_ROOT_LIST})
    while(list)
        list(POP_FRONT list name root_kind suite)
        if(root_kind STREQUAL kind)
            list(APPEND names ${name})
            if(NOT TEST ${name}.root)
                add_test(NAME ${name}.root
                    COMMAND ${PROJECT_SOURCE_DIR}/tools/desktop-root.sh ${kind} ${suite}
                            ${QUILLMERE_DESKTOP_ROOTS}/${name})
                set_tests_properties(${name}.root PROPERTIES
                    FIXTURES_SETUP ${name}.root LABELS ${name} TIMEOUT 3600)
            endif()
        endif()
    endwhile()
    set(${out} ${names} PARENT_SCOPE)
endfunction()

# The tests of a GoogleTest target once more against each root of the kind,
# named <root>.<suite>.<test> and labelled with the root's name.
function(quillmere_discover_tests_in_roots target kind timeout)
    quillmere_desktop_roots(${kind} roots)
    # GoogleTest's discovery flattens the properties into one list: every
    # value must be a single, non-empty word.
    set(environment "")
    if(QUILLMERE_LSAN_ENVIRONMENT)
        set(environment ENVIRONMENT "${QUILLMERE_LSAN_ENVIRONMENT}")
    endif()
    foreach(root ${roots})
        gtest_discover_tests(${target}
            DISCOVERY_MODE PRE_TEST
            TEST_PREFIX "${root}."
            PROPERTIES LABELS ${root} TIMEOUT ${timeout} FIXTURES_REQUIRED ${root}.root
                ${environment}
                ENVIRONMENT_MODIFICATION
                    "QUILLMERE_DESKTOP_ROOT=set:${QUILLMERE_DESKTOP_ROOTS}/${root}")
    endforeach()
endfunction()
