# Fails when a program the project builds is not installed or has no manual
# page (the lists come from cmake/Install.cmake at configure time).
# cmake -DNOT_INSTALLED=... -DWITHOUT_MANUAL=... -P check_programs.cmake
set(failures "")
if(NOT "${NOT_INSTALLED}" STREQUAL "")
  string(APPEND failures "not in KALVENOR_PROGRAMS (cmake/Install.cmake): ${NOT_INSTALLED}\n")
endif()
if(NOT "${WITHOUT_MANUAL}" STREQUAL "")
  string(APPEND failures "no manual page data/man/<program>.<section>: ${WITHOUT_MANUAL}\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
