# The hardening Debian builds its packages with: the flags dpkg-buildflags
# gives with every hardening feature on (fortified functions, the stack
# protector, read-only relocations bound at start, position-independent
# code), for every target. The optimisation and debugging flags are left to
# the build type, and a Debug build gets none: fortified functions need the
# optimiser, and the sanitizers check more without them; nor do the fuzzing
# builds.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
set(default OFF)
if(DPKG_BUILDFLAGS AND NOT CMAKE_CROSSCOMPILING AND NOT FRACTION_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(default ON)
endif()
option(FRACTION_DEBIAN_BUILD_FLAGS "Harden the build as Debian's packages are (dpkg-buildflags)" ${default})
unset(default)

# Whether this build is hardened so; the package test checks it where it is.
set(FRACTION_HARDENED OFF)
if(FRACTION_DEBIAN_BUILD_FLAGS AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(FRACTION_HARDENED ON)
  if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "FRACTION_DEBIAN_BUILD_FLAGS needs dpkg-buildflags (Debian package dpkg-dev)")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O|g)")
    set(debian_${kind} ${flags})
  endforeach()
  add_compile_options(${debian_CPPFLAGS} ${debian_CXXFLAGS})
  add_link_options(${debian_LDFLAGS})
  message(STATUS "Debian's hardening flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} ${debian_LDFLAGS}")
endif()
