# The Windows installer, Quillbeck-<version>-x64.msi, built with wixl from msitools, and the
# README.txt that it and the zip carry. What wixl cannot say (the PATH entry for
# quillbeck-cli.exe, the .cbr default only where there is none, a repair when installed
# again), msibuild of the same tools puts in afterwards (FinishInstaller.cmake).
set(QUILLBECK_WINDOWS_README ${CMAKE_BINARY_DIR}/README.txt)
# Windows' Notepad before 2018 shows a text with LF alone as one long line.
file(READ ${PROJECT_SOURCE_DIR}/packaging/README-Windows.txt readme)
string(CONFIGURE "${readme}" readme @ONLY)
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE ${QUILLBECK_WINDOWS_README} "${readme}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/packaging/README-Windows.txt)

find_program(QUILLBECK_WIXL wixl)
find_program(QUILLBECK_MSIBUILD msibuild)
if(NOT QUILLBECK_WIXL OR NOT QUILLBECK_MSIBUILD)
  message(STATUS "No wixl or msibuild (Debian's wixl and msitools): no installer")
  return()
endif()

include(${PROJECT_SOURCE_DIR}/cmake/InstallerVersion.cmake)
set(wxs ${PROJECT_SOURCE_DIR}/packaging/Quillbeck.wxs)
# The installer of the programs as built, calling itself version.
function(quillbeck_msi target msi version)
  quillbeck_installer_version(installer_version ${version})
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/${target}-stage)
  add_custom_command(
    OUTPUT ${msi}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_STRIP} -o ${stage}/Quillbeck.exe $<TARGET_FILE:Quillbeck>
    COMMAND ${CMAKE_STRIP} -o ${stage}/quillbeck-cli.exe $<TARGET_FILE:quillbeck-cli>
    COMMAND ${CMAKE_COMMAND} -E copy ${QUILLBECK_WINDOWS_README} ${stage}/README.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/ui/icons/Quillbeck.ico ${stage}/
    # wixl takes its sources by names relative to where it runs.
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${QUILLBECK_WIXL} -a x64 -D Version=${installer_version}
            -D ProductVersion=${version} -o ${msi} ${wxs}
    COMMAND ${CMAKE_COMMAND} -DMSIBUILD=${QUILLBECK_MSIBUILD} -DMSI=${msi} -DWXS=${wxs}
            -DVERSION=${installer_version} -DPRODUCT_VERSION=${version}
            -P ${PROJECT_SOURCE_DIR}/cmake/FinishInstaller.cmake
    DEPENDS Quillbeck quillbeck-cli ${wxs} ${QUILLBECK_WINDOWS_README}
            ${PROJECT_SOURCE_DIR}/cmake/FinishInstaller.cmake
            ${PROJECT_SOURCE_DIR}/cmake/InstallerDialogs.cmake
            ${PROJECT_SOURCE_DIR}/cmake/InstallerVersion.cmake
            ${PROJECT_SOURCE_DIR}/ui/icons/Quillbeck.ico
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${msi})
endfunction()

set(QUILLBECK_MSI ${CMAKE_BINARY_DIR}/Quillbeck-${PROJECT_VERSION}-x64.msi)
quillbeck_msi(msi ${QUILLBECK_MSI} ${PROJECT_VERSION})
if(QUILLBECK_BUILD_TESTS)
  # The same programs as the next version, for the tests that an upgrade replaces this one
  # and that this one is refused over it. Only the fourth number grows, as this project's
  # versions do.
  set(QUILLBECK_LATER_MSI ${CMAKE_BINARY_DIR}/installer-test/Quillbeck-later-x64.msi)
  math(EXPR later_tweak "${PROJECT_VERSION_TWEAK} + 1")
  set(QUILLBECK_LATER_VERSION
      ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${later_tweak})
  quillbeck_msi(msi-later ${QUILLBECK_LATER_MSI} ${QUILLBECK_LATER_VERSION})
endif()
