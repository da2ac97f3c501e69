# Source files per batch in the test programs (see kv_test); 0, the default, compiles all of a folder's test
# sources as one unit, the quickest clean build (a folder of 13 tests: 46 s in one unit, 66 s in batches of 8).
set(KV_TEST_BATCH_SIZE 0 CACHE STRING "Test sources compiled as one unit in a batched build (0: all of a folder's)")

# kv_library(<target> [DEPS <targets>...])
# A static library of every .cpp/.h in the calling folder (not its subfolders).
# Sources include headers by their path from the project root: "platform/dataset/clientdataset.h".
function(kv_library target)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# kv_test(<name> [SOURCES <files>...] [LIBS <targets>...] [LABELS <labels>...] [TIMEOUT <seconds>]
#         [DEFINITIONS <definitions>...] [DEPENDS <targets>...])
# A Qt Test registered with CTest, run headless from the build tree. SOURCES defaults to <name>.cpp, whose
# file registers the test under its base name (tests/runner/testentry.h). The tests of a folder make one
# program, tests_<folder>, that CTest runs as `tests_<folder> <name>` (a folder below tests/ by its path,
# tests/rules/bills making tests_rules_bills): one link and one automatic moc per
# folder, and its sources compile in batches of KV_TEST_BATCH_SIZE (see KV_UNITY_BUILD). LIBS, DEFINITIONS
# (compile definitions) and DEPENDS (targets built first) therefore hold for the whole folder.
function(kv_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;DEFINITIONS;DEPENDS" ${ARGN})
    if(NOT ARG_SOURCES)
        set(ARG_SOURCES ${name}.cpp)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" folder ${folder})
    set(program tests_${folder})
    if(NOT TARGET ${program})
        add_executable(${program})
        set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        target_link_libraries(${program} PRIVATE test_runner Qt6::Test)
        if(KV_UNITY_BUILD)
            set_target_properties(${program} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KV_TEST_BATCH_SIZE})
            kv_batch_moc_output(${program})
        endif()
    endif()
    target_sources(${program} PRIVATE ${ARG_SOURCES})
    # Each list of libraries once: a list that links libraries whole would otherwise add their objects twice.
    string(JOIN " " libraries ${ARG_LIBS})
    get_target_property(linked ${program} KV_LINKED_LISTS)
    if(NOT libraries IN_LIST linked)
        set_property(TARGET ${program} APPEND PROPERTY KV_LINKED_LISTS "${libraries}")
        target_link_libraries(${program} PRIVATE ${ARG_LIBS})
    endif()
    if(ARG_DEFINITIONS)
        target_compile_definitions(${program} PRIVATE ${ARG_DEFINITIONS})
    endif()
    if(ARG_DEPENDS)
        add_dependencies(${program} ${ARG_DEPENDS})
    endif()
    set_property(GLOBAL PROPERTY KV_TEST_PROGRAM_${name} ${program})
    add_test(NAME ${name} COMMAND ${program} ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KV_BIN_DIR=${CMAKE_BINARY_DIR}/bin;KV_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        TIMEOUT ${ARG_TIMEOUT}
        LABELS "${ARG_LABELS}")
endfunction()

# kv_test_postgres_rerun(<test>... [ONLY <function> AS <name>])
# Each <test>, a kv_test of the same folder that works on SQLite, runs once more as the test <test>_pg,
# labelled postgres, with KV_TEST_DATABASE=postgres so that it works on the PostgreSQL test cluster
# (tests/masterdata/masterfixture.h): one build serves both runs. With ONLY, the rerun is the test
# <name> and runs that one test function of <test>.
function(kv_test_postgres_rerun)
    cmake_parse_arguments(ARG "" "ONLY;AS" "" ${ARGN})
    foreach(test IN LISTS ARG_UNPARSED_ARGUMENTS)
        get_property(program GLOBAL PROPERTY KV_TEST_PROGRAM_${test})
        set(rerun ${test}_pg)
        if(ARG_ONLY)
            set(rerun ${ARG_AS})
        endif()
        add_test(NAME ${rerun} COMMAND ${program} ${test} ${ARG_ONLY} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        foreach(property ENVIRONMENT TIMEOUT LABELS)
            get_test_property(${test} ${property} value)
            if(value)
                set_tests_properties(${rerun} PROPERTIES ${property} "${value}")
            endif()
        endforeach()
        set_property(TEST ${rerun} APPEND PROPERTY ENVIRONMENT KV_TEST_DATABASE=postgres)
        set_property(TEST ${rerun} APPEND PROPERTY LABELS postgres)
    endforeach()
endfunction()

# kv_test_fixture(<target> SOURCES <files>... [LIBS <targets>...])
# Fixture code that several tests of a folder share, compiled once into a static library that they link
# (rather than into each test). LIBS are what its own sources include (Qt6::Test among them where they do);
# the tests declare what they include themselves (scripts/checklinks.py).
function(kv_test_fixture target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# kv_benchmark(<name> [SOURCES <files>...] [LIBS <targets>...])
# A benchmark program built into build/bench. scripts/bench.sh runs them all at full length; CTest runs
# each once as <name>_smoke (label benchsmoke: one iteration of everything, KV_BENCH_SMOKE set), so that
# ./test.sh keeps them working without timing anything.
function(kv_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_SOURCES)
        set(ARG_SOURCES ${name}.cpp)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    target_link_libraries(${name} PRIVATE Qt6::Test bench_support ${ARG_LIBS})
    add_dependencies(benchmarks ${name})
    add_test(NAME ${name}_smoke COMMAND ${name} -iterations 1 WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    set_tests_properties(${name}_smoke PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KV_BENCH_SMOKE=1;KV_BIN_DIR=${CMAKE_BINARY_DIR}/bin;KV_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        TIMEOUT 300
        LABELS benchsmoke)
endfunction()

# kv_batch_moc_output(<target>)
# CMake keeps the automatic moc's output (one file per target that includes the target's moc files) out of
# the batches, so it would parse Qt's headers once more for each library. A source of the target's own that
# includes it joins a batch instead, and the file itself is no longer compiled on its own.
function(kv_batch_moc_output target)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
        return()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(moc_output ${target}_autogen/mocs_compilation.cpp)
    set_source_files_properties(${binary_dir}/${moc_output} DIRECTORY ${source_dir} PROPERTIES HEADER_FILE_ONLY ON)
    # The path relative to this file, so that its text is the same in every clone (ccache).
    set(batched ${binary_dir}/${target}_batched_mocs.cpp)
    file(CONFIGURE OUTPUT ${batched} CONTENT "#include \"${moc_output}\"\n")
    target_sources(${target} PRIVATE ${batched})
endfunction()

# kv_unity_build_libraries(<dir>)
# Every static library defined in <dir> and below compiles its sources, its moc output included, in batches
# (see KV_UNITY_BUILD). Programs and tests, mostly one file each, compile as they are.
function(kv_unity_build_libraries dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
            set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
            kv_batch_moc_output(${target})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        kv_unity_build_libraries(${subdir})
    endforeach()
endfunction()

# kv_write_target_manifest(<file>)
# One line per target of the project's own (libraries, programs, tests): its name, type, folder, sources and
# the libraries it declares, tab-separated with the lists ';'-separated. scripts/checklinks.py compares the
# declared libraries with what the sources include.
function(kv_write_target_manifest file)
    set(lines "")
    kv_collect_target_manifest(${PROJECT_SOURCE_DIR} lines)
    get_target_property(qt_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
    file(WRITE ${file} "#qt\t${qt_includes}\n${lines}")
endfunction()

function(kv_collect_target_manifest dir out)
    set(lines "${${out}}")
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|INTERFACE_LIBRARY)$")
            continue()
        endif()
        get_target_property(source_dir ${target} SOURCE_DIR)
        if(type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
            set(sources "")
        else()
            get_target_property(links ${target} LINK_LIBRARIES)
            get_target_property(sources ${target} SOURCES)
        endif()
        if(NOT links)
            set(links "")
        endif()
        if(NOT sources)
            set(sources "")
        endif()
        string(APPEND lines "${target}\t${type}\t${source_dir}\t${sources}\t${links}\n")
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        kv_collect_target_manifest(${subdir} lines)
    endforeach()
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()
