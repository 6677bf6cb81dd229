# Runs PROGRAM with ARGS (a ;-list) and checks what a user sees:
#   STATUS   the exit status expected
#   STDOUT   a regular expression the standard output must match ("" = empty)
#   STDERR   the same for the standard error
#   ERR_LINES when given, the number of lines the standard error must hold
# cmake -DPROGRAM=... -DARGS=... -DSTATUS=... -DSTDOUT=... -DSTDERR=... -P check_command_line.cmake

execute_process(COMMAND "${PROGRAM}" ${ARGS}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 20)

set(failures "")
if(NOT status STREQUAL "${STATUS}")
  string(APPEND failures "exit status ${status}, expected ${STATUS}\n")
endif()
foreach(stream out err)
  string(TOUPPER "STD${stream}" name)
  set(pattern "${${name}}")
  if(pattern STREQUAL "")
    if(NOT "${${stream}}" STREQUAL "")
      string(APPEND failures "${name} should be empty\n")
    endif()
  elseif(NOT "${${stream}}" MATCHES "${pattern}")
    string(APPEND failures "${name} does not match ${pattern}\n")
  endif()
endforeach()
if(DEFINED ERR_LINES)
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks lines)
  if(NOT lines EQUAL ERR_LINES)
    string(APPEND failures "${lines} lines on the standard error, expected ${ERR_LINES}\n")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "${PROGRAM} ${ARGS}:\n${failures}--- standard output:\n${out}--- standard error:\n${err}")
endif()
