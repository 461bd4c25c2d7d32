# quillbeck_installer_version(OUT VERSION): the version that the Windows installer calls
# itself, from the product's four numbers. Windows Installer compares only the first three
# numbers of a version, and this project's releases move the fourth, so 1.0.0.2 and 1.0.0.3
# would be one version to it: a newer one could not tell an older one apart, and the older
# would replace it quietly. The third number therefore carries the last two: major.minor.
# (patch * 1000 + tweak), so 1.0.0.2 is 1.0.2 and 1.0.1.0 is 1.0.1000. The programs' own file
# versions keep all four numbers.
function(quillbeck_installer_version out version)
  if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "${version} is not a version of four numbers")
  endif()
  set(major ${CMAKE_MATCH_1})
  set(minor ${CMAKE_MATCH_2})
  set(patch ${CMAKE_MATCH_3})
  set(tweak ${CMAKE_MATCH_4})
  # The installer's limits: 255, 255 and 65535.
  if(major GREATER 255 OR minor GREATER 255 OR patch GREATER 64 OR tweak GREATER 999)
    message(FATAL_ERROR "${version} does not fit the installer's version")
  endif()
  math(EXPR build "${patch} * 1000 + ${tweak}")
  set(${out} "${major}.${minor}.${build}" PARENT_SCOPE)
endfunction()
