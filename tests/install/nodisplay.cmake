# run_without_display(<prefix> <command> <args>...): runs a command with no display and no
# Qt platform chosen, as from a plain terminal or a script. Sets <prefix>_RESULT,
# <prefix>_OUT and <prefix>_ERR.
function(run_without_display prefix)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                --unset=QT_QPA_PLATFORM ${ARGN}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
    set(${prefix}_RESULT "${result}" PARENT_SCOPE)
    set(${prefix}_OUT "${out}" PARENT_SCOPE)
    set(${prefix}_ERR "${err}" PARENT_SCOPE)
endfunction()
