# kelvot's answers to --version and --help, without a display.
# Arguments: -DKELVOT=<program> -DVERSION=<project version>
include(${CMAKE_CURRENT_LIST_DIR}/nodisplay.cmake)

set(failures "")
function(expect_answer expected_pattern)
    run_without_display(run ${KELVOT} ${ARGN})
    if(NOT run_RESULT EQUAL 0 OR NOT run_OUT MATCHES "${expected_pattern}" OR run_ERR)
        set(failures "${failures}\nkelvot ${ARGN}: exit ${run_RESULT}\n${run_OUT}${run_ERR}"
            PARENT_SCOPE)
    endif()
endfunction()

string(REPLACE "." "\\." version "${VERSION}")
foreach(option --version -v -version)
    expect_answer("^Kelvot ${version}\n$" ${option})
endforeach()
# Qt's own options beside it change nothing.
expect_answer("^Kelvot ${version}\n$" -platform xcb --version)
foreach(option --help -h -?)
    expect_answer("^Usage: [^\n]*kelvot \\[options\\]\n.*Kelvot\\.cfg.*-v, --version" ${option})
endforeach()

# A Qt option is not read as a bundle of letters: -reverse holds a 'v', but goes on to the
# window system, which is missing here.
run_without_display(run ${KELVOT} -reverse)
if(run_RESULT EQUAL 0 OR run_OUT)
    set(failures "${failures}\nkelvot -reverse answered: exit ${run_RESULT}\n${run_OUT}")
endif()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
