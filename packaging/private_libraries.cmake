# Run by CPack on each package it has written: CPack gives every package with a shared object
# under /usr/lib maintainer scripts that call ldconfig. Korvex's libraries lie in its private
# folder /usr/lib/korvex, which no linker path names and nothing links against, so the package is
# packed again without those scripts; everything else in it stays as CPack made it.
find_program(KORVEX_DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND ${KORVEX_DPKG_DEB} --raw-extract "${deb}" "${tree}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "private_libraries.cmake: cannot unpack ${deb}")
  endif()
  foreach(script postinst postrm)
    set(f "${tree}/DEBIAN/${script}")
    if(EXISTS "${f}")
      # Only CPack's own script, which does nothing but call ldconfig, is dropped.
      file(STRINGS "${f}" lines REGEX "[^ \t]")
      list(FILTER lines EXCLUDE REGEX "^#|^set -e$|ldconfig|^fi$|^if |^then$|^exit 0$")
      if(lines)
        message(FATAL_ERROR "private_libraries.cmake: ${script} does more than call ldconfig: ${lines}")
      endif()
      file(REMOVE "${f}")
    endif()
  endforeach()
  execute_process(COMMAND ${KORVEX_DPKG_DEB} --root-owner-group --build "${tree}" "${deb}"
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  file(REMOVE_RECURSE "${tree}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "private_libraries.cmake: cannot pack ${deb} again")
  endif()
endforeach()
