# kelvot fit as a script runs it: no display, the exit status, standard output and error.
# Arguments: -DKELVOT=<program> -DWORK_DIR=<scratch directory>
include(${CMAKE_CURRENT_LIST_DIR}/nodisplay.cmake)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures "")

# A circle of radius 5 about (3, 4), and files with a letter in them.
file(WRITE "${WORK_DIR}/hole.txt" "8 \t4\r\n3 \t9\r\n-2 \t4\r\n3 \t-1\r\n---- \t4\r\n")
file(WRITE "${WORK_DIR}/letter.txt" "8 \t4\r\nX \t9\r\n")
file(WRITE "${WORK_DIR}/exponent.txt" "8 \t4\r\n3 \t9\r\n1e308 \t4\r\n")
file(WRITE "${WORK_DIR}/infinity.txt" "inf \t4\r\n")
file(WRITE "${WORK_DIR}/nan.csv" "8 ,4\r\n3 ,nan\r\n")
# Four points of a circle of diameter 20 about (0, 0) and a blank line: the
# blank line is left out, no point at (0, 0).
file(WRITE "${WORK_DIR}/blank.txt" "10 \t0\r\n0 \t10\r\n\r\n-10 \t0\r\n0 \t-10\r\n")

set(number "-?[0-9][0-9.e+-]*")
run_without_display(run ${KELVOT} fit circle "${WORK_DIR}/hole.txt" --method minimum-zone)
set(expected "^{\"feature\":\"circle\",\"method\":\"minimum-zone\",\"points\":4,\"left_out\":1,\
\"center\":\\[${number},${number}\\],\"radius\":${number},\"diameter\":${number},\
\"form\":${number},\"radius_outer\":${number},\"radius_inner\":${number}}\n$")
if(NOT run_RESULT EQUAL 0 OR NOT run_OUT MATCHES "${expected}" OR run_ERR)
    string(APPEND failures "\nfit circle: exit ${run_RESULT}\n${run_OUT}${run_ERR}")
endif()

run_without_display(run ${KELVOT} fit circle "${WORK_DIR}/blank.txt")
set(twenty "(20|19\\.99999999999999[0-9]*|20\\.00000000000000[0-9]*)")
set(expected "^{\"feature\":\"circle\",\"method\":\"least-squares\",\"points\":4,\"left_out\":1,\
\"center\":\\[${number},${number}\\],\"radius\":${number},\"diameter\":${twenty},\"form\":${number}}\n$")
if(NOT run_RESULT EQUAL 0 OR NOT run_OUT MATCHES "${expected}" OR run_ERR)
    string(APPEND failures "\nfit circle with a blank line: exit ${run_RESULT}\n${run_OUT}${run_ERR}")
endif()

run_without_display(run ${KELVOT} fit line "${WORK_DIR}/hole.txt" --axes Y,X)
set(expected "^{\"feature\":\"line\",\"method\":\"least-squares\",\"points\":4,\"left_out\":1,\
\"point\":\\[${number},${number}\\],\"direction\":\\[${number},${number}\\],\
\"angle\":${number},\"form\":${number}}\n$")
if(NOT run_RESULT EQUAL 0 OR NOT run_OUT MATCHES "${expected}" OR run_ERR)
    string(APPEND failures "\nfit line: exit ${run_RESULT}\n${run_OUT}${run_ERR}")
endif()

# Refusals: status 2, nothing on standard output, one line on standard error.
function(expect_refusal why_pattern)
    run_without_display(run ${KELVOT} fit ${ARGN})
    if(NOT run_RESULT EQUAL 2 OR run_OUT OR NOT run_ERR MATCHES "^kelvot fit: [^\n]*${why_pattern}[^\n]*\n$")
        set(failures "${failures}\nkelvot fit ${ARGN}: exit ${run_RESULT}\n${run_OUT}${run_ERR}"
            PARENT_SCOPE)
    endif()
endfunction()
expect_refusal("letter.txt is no point file: line 2: X holds a letter" circle "${WORK_DIR}/letter.txt")
expect_refusal("line 3: 1e308 is a number with an exponent; a point file holds plain decimals"
               circle "${WORK_DIR}/exponent.txt")
expect_refusal("line 1: inf stands for infinity, which is no measured value"
               circle "${WORK_DIR}/infinity.txt")
expect_refusal("line 2: nan stands for \"not a number\", which is no measured value"
               line "${WORK_DIR}/nan.csv")
expect_refusal("cannot open" circle "${WORK_DIR}/missing.txt")
# A pipe or a device is refused before it is opened: nothing waits on it or reads it.
execute_process(COMMAND mkfifo "${WORK_DIR}/pipe.txt")
expect_refusal("not a regular file" circle "${WORK_DIR}/pipe.txt")
expect_refusal("not a regular file" circle /dev/zero)
expect_refusal("unknown method 'minimum-circumscribed' for a line"
               line "${WORK_DIR}/hole.txt" --method minimum-circumscribed)
expect_refusal("Unknown option 'radius'" circle "${WORK_DIR}/hole.txt" --radius 5)

run_without_display(run ${KELVOT} --help)
if(NOT run_RESULT EQUAL 0 OR NOT run_OUT MATCHES "\nkelvot fit line FILE [^\n]*\nkelvot fit circle FILE ")
    string(APPEND failures "\n--help does not list kelvot fit:\n${run_OUT}")
endif()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
