# Builds TARGET in BUILD_DIR and passes only when the build fails for the
# reason expected: its output matches EXPECTED. A probe that fails for any
# other reason (a typo, a missing file) fails the test, so the probe keeps
# checking what it was written for.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} built, but it must not")
endif()
if(NOT output MATCHES "${EXPECTED}")
    message(FATAL_ERROR "${TARGET} failed, but not with \"${EXPECTED}\":\n${output}")
endif()
message(STATUS "${TARGET} fails as it must: ${EXPECTED}")
