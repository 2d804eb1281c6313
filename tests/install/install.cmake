# Installs into a fresh prefix and checks what a user finds there: the files and nothing
# else, programs that run, a desktop entry and AppStream metainfo that validate, an icon
# for the entry at each size, a manual page, and the licence and changelog as Debian has them.
# Arguments: -DBUILD_DIR -DPREFIX -DSOURCE_DIR -DVERSION, and the install directories
# -DBINDIR -DLIBEXECDIR -DDATADIR -DMANDIR as GNUInstallDirs set them.
include(${CMAKE_CURRENT_LIST_DIR}/nodisplay.cmake)

# check(<message> <condition>...): fails with the message unless the condition holds.
function(check message)
    if(NOT (${ARGN}))
        message(FATAL_ERROR "${message}")
    endif()
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
check("cmake --install failed: ${result}" result EQUAL 0)

set(desktop ${DATADIR}/applications/kelvot.desktop)
set(metainfo ${DATADIR}/metainfo/org.kelvot.kelvot.metainfo.xml)
set(icon ${DATADIR}/icons/hicolor/scalable/apps/kelvot.svg)
set(iconSizes 16 24 32 48 256)
set(pngs "")
foreach(size ${iconSizes})
    list(APPEND pngs ${DATADIR}/icons/hicolor/${size}x${size}/apps/kelvot.png)
endforeach()
set(manual ${MANDIR}/man1/kelvot.1.gz)
set(copyright ${DATADIR}/doc/kelvot/copyright)
set(changelog ${DATADIR}/doc/kelvot/changelog.Debian.gz)
set(expected ${BINDIR}/kelvot ${LIBEXECDIR}/kelvot/vexa-sim ${desktop} ${metainfo} ${icon}
    ${pngs} ${manual} ${copyright} ${changelog} ${DATADIR}/lintian/overrides/kelvot)
list(SORT expected)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
check("installed: ${installed}\nexpected: ${expected}" installed STREQUAL expected)

run_without_display(kelvot "${PREFIX}/${BINDIR}/kelvot" --version)
check("installed kelvot --version: exit ${kelvot_RESULT}\n${kelvot_OUT}${kelvot_ERR}"
      kelvot_RESULT EQUAL 0 AND kelvot_OUT STREQUAL "Kelvot ${VERSION}\n")
run_without_display(sim "${PREFIX}/${LIBEXECDIR}/kelvot/vexa-sim" --help)
check("installed vexa-sim --help: exit ${sim_RESULT}\n${sim_OUT}${sim_ERR}"
      sim_RESULT EQUAL 0 AND sim_OUT MATCHES "^Usage: ")

execute_process(COMMAND desktop-file-validate "${PREFIX}/${desktop}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
check("desktop-file-validate: ${result}\n${out}" result EQUAL 0 AND NOT out)
execute_process(COMMAND appstreamcli validate --no-net "${PREFIX}/${metainfo}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
check("appstreamcli validate: ${result}\n${out}" result EQUAL 0)
# The tree check also finds the desktop entry that the metainfo names.
execute_process(COMMAND appstreamcli validate-tree --no-net "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
check("appstreamcli validate-tree: ${result}\n${out}" result EQUAL 0)

# The entry starts the installed program and shows the installed icon, which is ours.
file(STRINGS "${PREFIX}/${desktop}" exec REGEX "^Exec=")
check("desktop entry: ${exec}" exec STREQUAL "Exec=kelvot")
file(STRINGS "${PREFIX}/${desktop}" iconName REGEX "^Icon=")
check("desktop entry: ${iconName}" iconName STREQUAL "Icon=kelvot")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${PREFIX}/${icon}"
                        "${SOURCE_DIR}/resources/icons/program.svg" RESULT_VARIABLE result)
check("the installed icon is not resources/icons/program.svg" result EQUAL 0)

# Each PNG is as large as the folder it lies in says (width and height in its header).
foreach(size ${iconSizes})
    set(png ${PREFIX}/${DATADIR}/icons/hicolor/${size}x${size}/apps/kelvot.png)
    file(READ "${png}" header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 width)
    string(SUBSTRING "${header}" 8 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    check("${png} is ${width}x${height}" width EQUAL size AND height EQUAL size)
endforeach()

# The copyright file is machine-readable and carries the licence of LICENSE word for word.
file(READ "${PREFIX}/${copyright}" text)
check("copyright: not in the machine-readable format\n${text}" text MATCHES
      "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
check("copyright: no MIT licence for all files\n${text}" text MATCHES
      "\nFiles: \\*\nCopyright: [0-9]+ Kelvot developers\nLicense: MIT\n\nLicense: MIT\n ")
string(REGEX REPLACE "^.*\nLicense: MIT\n" "" text "${text}")
string(REPLACE "\n .\n" "\n\n" text "${text}")
string(REPLACE "\n " "\n" text "\n${text}")
file(READ "${SOURCE_DIR}/LICENSE" licence)
string(FIND "${licence}" "${text}" found)
check("copyright: the licence differs from LICENSE:\n${text}" NOT found EQUAL -1)
string(LENGTH "${text}" length)
check("copyright: the licence is cut short:\n${text}" length GREATER 1000)

# The changelog is compressed and its newest entry is this version's, with a contact address.
set(unpacked ${PREFIX}/changelog.Debian)
execute_process(COMMAND gzip -dc "${PREFIX}/${changelog}" OUTPUT_FILE "${unpacked}"
                RESULT_VARIABLE result)
check("gzip -dc ${changelog}: ${result}" result EQUAL 0)
file(READ "${unpacked}" text)
string(REPLACE "." "\\." version "${VERSION}")
# Matched outside check(): the entry's first line holds a semicolon, which would split it.
set(entry "^kelvot \\(${version}-[0-9]+\\) unstable; urgency=[a-z]+\n\n  \\* [^\n]+\n")
set(trailer "\n -- [^<\n]+ <[^@>]+@[^>]+>  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ ")
string(REGEX MATCH "${entry}" entryFound "${text}")
string(REGEX MATCH "${trailer}" trailerFound "${text}")
check("changelog: not an entry for ${VERSION} with a contact address:\n${text}"
      entryFound AND trailerFound)
file(REMOVE "${unpacked}")

# The manual page renders without a complaint from groff, where man is installed.
find_program(MAN man)
if(MAN)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C.UTF-8
                            ${MAN} --warnings -E UTF-8 -l "${PREFIX}/${manual}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE page ERROR_VARIABLE err)
    check("man ${manual}: ${result}\n${err}" result EQUAL 0 AND NOT err)
    check("man ${manual} does not show the options:\n${page}" page MATCHES "--version"
          AND page MATCHES "kelvot fit circle" AND page MATCHES "dialout"
          AND page MATCHES "KELVOT_COM1")
endif()
