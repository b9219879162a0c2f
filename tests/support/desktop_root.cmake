# The KWin and GNOME Shell end-to-end tests run a second time against
# newer desktops: each compositor from a root of a newer Debian
# (tools/desktop-root.sh), the program and the tests outside it. Each root
# is a CTest fixture, made unless it is up to date; `make check` starts
# making them while the project compiles.
set(QUILLMERE_DESKTOP_ROOTS "${CMAKE_BINARY_DIR}/roots" CACHE PATH
    "Where tools/desktop-root.sh keeps the roots of newer desktops")
# Not under the sanitizers by default: the compositor is the same, and the
# program's half runs there against this machine's desktops already.
if(QUILLMERE_SANITIZE)
    set(_newer_by_default OFF)
else()
    set(_newer_by_default ON)
endif()
option(QUILLMERE_NEWER_DESKTOP_TESTS
    "Run the KWin and GNOME Shell tests also against Debian 13's (roots made with mmdebstrap)"
    ${_newer_by_default})
option(QUILLMERE_UNSTABLE_DESKTOP_TESTS
    "Run them also against Debian unstable's newest (make test-unstable)" OFF)

# The desktops, each a test label, a kind (a list in tools/roots/) and the
# root it runs from; and the roots, each a name, a Debian suite and the
# kinds it holds. Debian 13's two desktops share one root, made in about
# two thirds of the time that two take; unstable's are apart, so that a day
# on which one of them does not install still runs the other.
set(QUILLMERE_DESKTOPS "")
set(QUILLMERE_DESKTOP_ROOT_TABLE "")
if(QUILLMERE_NEWER_DESKTOP_TESTS)
    list(APPEND QUILLMERE_DESKTOPS kwin6:kwin:trixie gnome48:gnome:trixie)
    list(APPEND QUILLMERE_DESKTOP_ROOT_TABLE trixie:trixie:kwin,gnome)
endif()
if(QUILLMERE_UNSTABLE_DESKTOP_TESTS)
    list(APPEND QUILLMERE_DESKTOPS
        kwin-unstable:kwin:kwin-unstable gnome-unstable:gnome:gnome-unstable)
    list(APPEND QUILLMERE_DESKTOP_ROOT_TABLE
        kwin-unstable:unstable:kwin gnome-unstable:unstable:gnome)
endif()

add_library(quillmere_desktop_root STATIC ${CMAKE_CURRENT_LIST_DIR}/desktop_root.cpp)
target_include_directories(quillmere_desktop_root PUBLIC ${CMAKE_CURRENT_LIST_DIR})

# The desktops of one kind to run tests against, as label:root pairs; each
# root is made by a CTest fixture named <root>.root, unless it is up to date.
function(quillmere_desktops kind out)
    set(found "")
    foreach(desktop ${QUILLMERE_DESKTOPS})
        string(REPLACE ":" ";" fields ${desktop})
        list(GET fields 0 label)
        list(GET fields 1 desktop_kind)
        list(GET fields 2 root)
        if(desktop_kind STREQUAL kind)
            list(APPEND found ${label}:${root})
            quillmere_desktop_root_fixture(${root})
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(quillmere_desktop_root_fixture root)
    # Once in the whole project: if(TEST) sees one folder's tests.
    get_property(made GLOBAL PROPERTY QUILLMERE_DESKTOP_ROOT_FIXTURES)
    if(root IN_LIST made)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY QUILLMERE_DESKTOP_ROOT_FIXTURES ${root})
    foreach(entry ${QUILLMERE_DESKTOP_ROOT_TABLE})
        string(REPLACE ":" ";" fields ${entry})
        list(GET fields 0 name)
        list(GET fields 1 suite)
        list(GET fields 2 kinds)
        if(name STREQUAL root)
            string(REPLACE "," ";" kinds ${kinds})
            add_test(NAME ${root}.root
                COMMAND ${PROJECT_SOURCE_DIR}/tools/desktop-root.sh ${suite}
                        ${QUILLMERE_DESKTOP_ROOTS}/${root} ${kinds})
            set_tests_properties(${root}.root PROPERTIES
                FIXTURES_SETUP ${root}.root LABELS ${root} TIMEOUT 3600)
        endif()
    endforeach()
endfunction()

# The tests of a GoogleTest target once more against each desktop of the
# kind, named <label>.<suite>.<test> and labelled with the desktop's label.
function(quillmere_discover_tests_in_roots target kind timeout)
    quillmere_desktops(${kind} desktops)
    # GoogleTest's discovery flattens the properties into one list: every
    # value must be a single, non-empty word.
    set(environment "")
    if(QUILLMERE_LSAN_ENVIRONMENT)
        set(environment ENVIRONMENT "${QUILLMERE_LSAN_ENVIRONMENT}")
    endif()
    foreach(desktop ${desktops})
        string(REPLACE ":" ";" fields ${desktop})
        list(GET fields 0 label)
        list(GET fields 1 root)
        gtest_discover_tests(${target}
            DISCOVERY_MODE PRE_TEST
            TEST_PREFIX "${label}."
            PROPERTIES LABELS ${label} TIMEOUT ${timeout} FIXTURES_REQUIRED ${root}.root
                ${environment}
                ENVIRONMENT_MODIFICATION
                    "QUILLMERE_DESKTOP_ROOT=set:${QUILLMERE_DESKTOP_ROOTS}/${root}")
    endforeach()
endfunction()
