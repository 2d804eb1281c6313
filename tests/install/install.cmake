# Installs into a fresh prefix and checks what a user finds there: the files and nothing
# else, programs that run, a desktop entry and AppStream metainfo that validate, and an icon
# for the entry.
# Arguments: -DBUILD_DIR -DPREFIX -DSOURCE_DIR -DVERSION, and the install directories
# -DBINDIR -DLIBEXECDIR -DDATADIR as GNUInstallDirs set them.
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
set(expected ${BINDIR}/kelvot ${LIBEXECDIR}/kelvot/vexa-sim ${desktop} ${metainfo} ${icon})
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
