# Build conventions shared by every folder.
#
# velmaro_library(<name> [WINDOWS_ONLY <files>...] [DEPS <targets>...]
#                 [SYSTEM_LIBS <libs>...] [WINDOWS])
#   Compiles every *.cpp in the calling folder into a static library.
#   Files named in WINDOWS_ONLY are left out of the host build; WINDOWS
#   marks a library that exists only in the Windows builds.
#
# velmaro_test(<name> [SOURCES <files>...] [WINDOWS_ONLY <files>...]
#              [LIBS <targets>...] [WINDOWS] [FIXTURES <fixture>...])
#   Compiles SOURCES (default: every *.cpp in the calling folder) into one
#   GoogleTest program and registers it as one CTest entry (a Wine start
#   costs more than a test case). FIXTURES testdata makes the sox-written
#   test data available (see tools/testdata/).

set(VELMARO_WINDOWS ${WIN32})

function(_velmaro_sources out)
    cmake_parse_arguments(S "" "" "WINDOWS_ONLY" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    if(NOT VELMARO_WINDOWS)
        foreach(f IN LISTS S_WINDOWS_ONLY)
            list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${f})
        endforeach()
    endif()
    set(${out} ${srcs} PARENT_SCOPE)
endfunction()

function(velmaro_library name)
    cmake_parse_arguments(L "WINDOWS" "" "WINDOWS_ONLY;DEPS;SYSTEM_LIBS" ${ARGN})
    if(L_WINDOWS AND NOT VELMARO_WINDOWS)
        return()
    endif()
    _velmaro_sources(srcs WINDOWS_ONLY ${L_WINDOWS_ONLY})
    if(NOT srcs)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${L_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
    if(VELMARO_WINDOWS AND L_SYSTEM_LIBS)
        target_link_libraries(${name} PUBLIC ${L_SYSTEM_LIBS})
    endif()
endfunction()

function(velmaro_test name)
    cmake_parse_arguments(T "WINDOWS" "" "SOURCES;WINDOWS_ONLY;LIBS;FIXTURES" ${ARGN})
    if(NOT VELMARO_BUILD_TESTS OR (T_WINDOWS AND NOT VELMARO_WINDOWS))
        return()
    endif()
    if(T_SOURCES)
        set(srcs ${T_SOURCES})
        if(NOT VELMARO_WINDOWS)
            list(REMOVE_ITEM srcs ${T_WINDOWS_ONLY})
        endif()
    else()
        _velmaro_sources(srcs WINDOWS_ONLY ${T_WINDOWS_ONLY})
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${T_LIBS} velmaro_test_support GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "VELMARO_TEST_DATA=${CMAKE_BINARY_DIR}/testdata;VELMARO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${name}>
        TIMEOUT 600)
    if(T_FIXTURES)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${T_FIXTURES}")
    endif()
    # A program with the studio's resources waits for their drawn art.
    if(VELMARO_WINDOWS AND "${srcs}" MATCHES "app/VelmaroLimited\\.rc")
        add_dependencies(${name} studio_art)
        set_source_files_properties(${PROJECT_SOURCE_DIR}/app/VelmaroLimited.rc TARGET_DIRECTORY ${name}
                                    PROPERTIES OBJECT_DEPENDS "${VELMARO_STUDIO_RC_DEPENDS}")
    endif()
    # The studio's shell imports the RealAudio engine at load time and binds
    # the Windows Media runtime at its first export: both lie beside every
    # Windows test program, as they lie beside the studio.
    if(VELMARO_WINDOWS)
        add_dependencies(${name} rmbe3260 WMVCore)
        add_custom_command(TARGET ${name} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:rmbe3260> $<TARGET_FILE:WMVCore>
                    $<TARGET_FILE_DIR:${name}>/)
    endif()
endfunction()

# velmaro_test_drivers(<target>)
#   Puts the stand-in controller driver into Drivers\ beside a Windows test
#   program: the utilities' controller bridge loads it at start-up and shows a
#   box (which would wait for a click) when it is missing.
function(velmaro_test_drivers target)
    if(NOT VELMARO_WINDOWS OR NOT TARGET ${target})
        return()
    endif()
    add_dependencies(${target} KorvelUSBController)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/Drivers
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:KorvelUSBController>
                $<TARGET_FILE_DIR:${target}>/Drivers/KorvelUSBController.dll)
endfunction()
