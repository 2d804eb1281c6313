# kelvot's answers to --version and --help, and its refusals, without a display.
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
    expect_answer("^Usage: [^\n]*kelvot \\[options\\]\n.*Kelvot\\.cfg.*kelvot results list.*-v, --version" ${option})
endforeach()

# An unknown option or command, and a results command that cannot be served, are refused
# with exit code 2, the reason and the usage on standard error, and nothing on standard
# output; no window is opened.
function(expect_refusal expected_pattern)
    run_without_display(run ${KELVOT} ${ARGN})
    if(NOT run_RESULT EQUAL 2 OR run_OUT OR NOT run_ERR MATCHES "${expected_pattern}")
        set(failures "${failures}\nkelvot ${ARGN}: exit ${run_RESULT}\n${run_OUT}${run_ERR}"
            PARENT_SCOPE)
    endif()
endfunction()
expect_refusal("^kelvot: Unknown option 'bogus'.*\nUsage: kelvot \\[options\\]" --bogus)
expect_refusal("^kelvot: unknown command 'measure'.*kelvot results list" measure)
expect_refusal("^kelvot results: expects list, export.*Usage:\nkelvot results" results)
expect_refusal("^kelvot results: report expects one part" results report)
expect_refusal("^kelvot results: Unknown option 'bogus'" results list --bogus)

# A Qt option is not read as a bundle of letters, nor refused: -reverse holds a 'v', but goes
# on to the window system, which is missing here.
run_without_display(run ${KELVOT} -reverse)
if(run_RESULT EQUAL 0 OR run_OUT OR run_ERR MATCHES "Usage:")
    set(failures "${failures}\nkelvot -reverse answered: exit ${run_RESULT}\n${run_OUT}")
endif()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
