# Builds the Debian package from this build and judges it as Debian's own tools do: lintian
# finds no error and no warning, no package is named twice among the dependencies, and the
# SQL drivers Qt loads at run time are named.
# Skipped where lintian or dpkg-shlibdeps (which finds the libraries' packages) is missing;
# scripts/deps --package installs both.
# Arguments: -DBUILD_DIR -DOUT (a scratch folder) -DVERSION (the package's version)
cmake_policy(SET CMP0057 NEW) # if(IN_LIST) in a script run with -P
find_program(LINTIAN lintian)
find_program(SHLIBDEPS dpkg-shlibdeps)
if(NOT LINTIAN OR NOT SHLIBDEPS)
    message("lintian or dpkg-shlibdeps is not installed: package check skipped")
    return()
endif()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out
                    ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN}: ${result}\n${out}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${OUT}")
run(${CMAKE_CPACK_COMMAND} -G DEB -B "${OUT}" --config "${BUILD_DIR}/CPackConfig.cmake")
file(GLOB deb "${OUT}/kelvot_*.deb")
list(LENGTH deb count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made no package or several: ${deb}")
endif()

run(dpkg-deb --field "${deb}" Version)
if(NOT out STREQUAL "${VERSION}\n")
    message(FATAL_ERROR "package version ${out}, expected ${VERSION}")
endif()

run(dpkg-deb --field "${deb}" Depends)
string(STRIP "${out}" depends)
string(REGEX REPLACE " *\\([^)]*\\)" "" names "${depends}")
string(REPLACE ", " ";" names "${names}")
set(unique ${names})
list(REMOVE_DUPLICATES unique)
if(NOT names STREQUAL unique)
    message(FATAL_ERROR "a package named twice in Depends: ${depends}")
endif()
# Qt loads its SQL drivers at run time, so no scan of the binaries finds them.
if(NOT "libqt6sql6-sqlite" IN_LIST names)
    message(FATAL_ERROR "the SQLite driver is not in Depends: ${depends}")
endif()
run(dpkg-deb --field "${deb}" Recommends)
if(NOT out MATCHES "libqt6sql6-psql")
    message(FATAL_ERROR "the PostgreSQL driver is not in Recommends: ${out}")
endif()

# Info tags are shown for the record; errors and warnings fail.
run(${LINTIAN} --info --display-info --fail-on error,warning "${deb}")
message("${out}")
